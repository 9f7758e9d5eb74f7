#pragma once
// The credits: the makers' names and links to their pages. While it accepts input it also reads
// a few keys, in this order each frame: Escape (released) closes it and ends the frame; S and K
// held together end the frame; Q logs "Log out"; M deletes every stored setting (progress,
// credits, upgrades, options, tutorial step, pause time) while the values in memory stay, so
// each is written again by its next save. It exits at once and gives no click feedback.
#include <string>

#include "game/screens/ScreenBase.h"

namespace game {

class CreditsScreen : public ScreenBase {
 public:
  ENG_COMPONENT(CreditsScreen)

  static CreditsScreen* Instance();

  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen() override {
    ScreenBase::InitScreen(false);
    OnScreenLoadComplete();
  }
  void UpdateLoop() override;
  void ButtonClick(const eng::GameObject& button) override;

  // The maker's web site (a build setting).
  std::string makerSite;
};

}  // namespace game

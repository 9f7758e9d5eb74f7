#pragma once
// The promotion screen: "Install" (logs "Install Selected"), "Exit" (logs "Exit Selected" and
// quits the application the way closing the window does), "Back", and links to the maker's
// pages. The fetched promotion itself is shown by the cross-promotion client's own panel, which
// this screen's layout holds and opens with a button of its own; the screen does not use it.
// It exits at once and gives no click feedback.
#include <string>

#include "game/screens/ScreenBase.h"

namespace game {

class CrossPromotionScreen : public ScreenBase {
 public:
  ENG_COMPONENT(CrossPromotionScreen)

  static CrossPromotionScreen* Instance();

  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen() override {
    ScreenBase::InitScreen(false);
    OnScreenLoadComplete();
  }
  void ButtonClick(const eng::GameObject& button) override;

  // The maker's web site (a build setting).
  std::string makerSite;
};

}  // namespace game

#pragma once
// The settings popup, opened over the menu or the game-over screen, which stay open beneath it.
// While it is open the popup flag holds touch interpretation back. This form opens, settles and
// closes ("Back", or the Escape key once it accepts input); its switches come later.
#include "game/screens/ScreenBase.h"

namespace game {

class SettingsScreen : public ScreenBase {
 public:
  ENG_COMPONENT(SettingsScreen)

  static SettingsScreen* Instance();

  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void UpdateLoop() override;
  void ButtonClick(const eng::GameObject& button) override;
};

}  // namespace game

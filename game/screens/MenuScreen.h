#pragma once
// The title screen. A level is always loading or waiting behind it: "Play" starts that level,
// "Settings" opens the settings over it, and "LoadLevel" loads the level whose number (1-based)
// is typed in the level field, without starting it.
#include <optional>
#include <string>

#include "eng/core/Transform.h"
#include "game/screens/ScreenBase.h"

namespace eng {
class InputField;
}

namespace game {

class MenuScreen : public ScreenBase {
 public:
  ENG_COMPONENT(MenuScreen)

  static MenuScreen* Instance();

  // A whole number with optional blanks around it (and an optional plus sign) within the
  // 32-bit range; nothing for anything else.
  static std::optional<int> ParseWholeNumber(const std::string& text);

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void ButtonClick(const eng::GameObject& button) override;

  eng::Ref<eng::Transform> menuCamPos;
  eng::Ref<eng::InputField> levelInput;

 private:
  void OnLoadLevel();
};

// The boot has reached the menu: it accepts input, with the stored level's scene ready behind
// it. What the programs, the tests and the benchmarks wait for after a start.
bool BootedToMenu();

}  // namespace game

#pragma once
// The title screen: "Play" starts the level loaded behind it; "LoadLevel" loads a typed level.
#include <string>

#include "engine/core/Transform.h"
#include "game/screens/ScreenBase.h"

namespace game {

class MenuScreen : public ScreenBase {
 public:
  ENG_COMPONENT(MenuScreen)

  static MenuScreen* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override {
    ScreenBase::RemapRefs(r);
    r(menuCamPos);
  }
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void ButtonClick(const eng::GameObject& button) override;

  eng::Ref<eng::Transform> menuCamPos;
  std::string levelInput;  // the typed level number, 1-based
};

}  // namespace game

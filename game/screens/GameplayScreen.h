#pragma once
// The screen during a run. This first form opens and closes; the caption, the distance bar and the
// continue offer come with the screens of a run.
#include "game/screens/ScreenBase.h"

namespace game {

class GameplayScreen : public ScreenBase {
 public:
  ENG_COMPONENT(GameplayScreen)
  static GameplayScreen* Instance();
  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen() override {
    ScreenBase::InitScreen(false);
    OnScreenLoadComplete();
  }
  void ExitScreen() override { DelayedExit(); }
};

}  // namespace game

#pragma once
// Shown when a run ends: the win or fail panel, the level caption, and "Retry", "Next", "Home".
#include <string>

#include "game/screens/ScreenBase.h"

namespace game {

class GameOverScreen : public ScreenBase {
 public:
  ENG_COMPONENT(GameOverScreen)

  static GameOverScreen* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override {
    ScreenBase::RemapRefs(r);
    r(levelWinBase);
    r(levelFailBase);
  }
  using ScreenBase::InitScreen;
  void InitScreen() override {
    ScreenBase::InitScreen(false);
    OnScreenLoadComplete();
  }
  void InitGameoverValues(bool isWin);
  void ButtonClick(const eng::GameObject& button) override;
  void OnNextRetry();
  void ExitScreen() override { DelayedExit(); }

  eng::Ref<eng::GameObject> levelWinBase;
  eng::Ref<eng::GameObject> levelFailBase;
  std::string levelNo;
  int currLevel = 0;
  float lastDisplayTime = 0;
};

}  // namespace game

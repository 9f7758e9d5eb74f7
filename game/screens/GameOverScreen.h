#pragma once
// Shown when a run ends: the win or the fail panel, whose two highlight elements pop in one
// after the other, the level caption, and "Retry", "Next", "Home" and "Settings". Each filling-in
// may show an interstitial, at most once every 30 s of game time.
#include <vector>

#include "game/screens/ScreenBase.h"

namespace eng {
class Text;
}

namespace game {

class GameOverScreen : public ScreenBase {
 public:
  ENG_COMPONENT(GameOverScreen)

  static constexpr float kInterstitialInterval = 30.f;  // seconds of game time
  static constexpr float kPunchSeconds = 0.5f;
  static constexpr int kPunchVibrato = 5;

  static GameOverScreen* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;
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
  eng::Ref<eng::Text> levelNo;
  // The lost card's line, naming what ended the run.
  eng::Ref<eng::Text> failCaption;
  // "They caught you. Try again!", "You ran into a cone. Try again!", "You fell off the road. ..."
  static std::string FailCaption(bool fell, const std::string& crashedInto);
  std::vector<eng::Ref<eng::Transform>> winGO;
  std::vector<eng::Ref<eng::Transform>> failGO;
  int currLevel = 0;
  float lastDisplayTime = 0;

 private:
  void PlayHighlights(const std::vector<eng::Ref<eng::Transform>>& set);
};

}  // namespace game

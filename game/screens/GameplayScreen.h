#pragma once
// The heads-up screen of a run: the level caption; once she is grabbed, the distance bar that
// fills towards the helicopter with its run-icon cue; after the first crash of a run, the
// continue offer, whose "Reward" button asks for a rewarded video ("Retry") while its time-out
// image drains in 334 steps of real time; a "Retry" button that reloads the level; and a tuning
// slider for the runner's turn speed.
//
// The player reaches it through PlayerControl::hooks, which the screen points at itself when it
// is created and empties when it goes (a player without the screen then ends his runs at once).
#include "eng/core/Math.h"
#include "game/screens/ScreenBase.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

namespace game {

class GameplayScreen : public ScreenBase {
 public:
  ENG_COMPONENT(GameplayScreen)

  static constexpr float kRewardStep = 0.003f;        // fill lost per step of the offer
  static constexpr float kRewardStepSeconds = 0.01f;  // real seconds at least between steps
  static constexpr float kCuePunchSeconds = 0.5f;
  static constexpr int kCuePunchVibrato = 5;
  static constexpr float kCueFadeSeconds = 2.f;

  static GameplayScreen* Instance();

  void Awake() override;
  void OnDestroy() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void ButtonClick(const eng::GameObject& button) override;

  void ShowDistBar();
  void UpdateDist(float distPercent);
  void ShowRewardVideoScreen();
  void OnSliderMove(const eng::Slider& slider);

  eng::Ref<eng::GameObject> distBarBase;
  eng::Ref<eng::GameObject> rewardVideoGO;
  eng::Ref<eng::Transform> runImageTrans;
  eng::Ref<eng::Image> distBar;
  eng::Ref<eng::Text> levelNo;
  eng::Ref<eng::Text> sliderValue;
  eng::Ref<eng::Image> rewardTimeoutButton;
  bool isRewardDuration = false;
  eng::Ref<eng::Image> runImage;
  eng::Color initColor;

 private:
  eng::Routine RewardTimer();
  void OnRewardPressed();

  eng::Vector3 runIconRestScale_ = eng::Vector3::One();
};

}  // namespace game

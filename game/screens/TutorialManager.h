#pragma once
// The first-level tutorial's step number and the rules for moving on. Step 1 comes 1 s after
// level index 0 starts and step 2 0.75 s after step 1 ends; step 3 comes when the player has
// picked up the girl, and 0.75 s after it ends the tutorial switches itself off. Every start of
// level index 0 runs it from step 1; other levels never do. Delayed calls run on scaled game
// time and are never cancelled.
#include "eng/core/Component.h"

namespace game {

class TutorialManager : public eng::Component {
 public:
  ENG_COMPONENT(TutorialManager)
  ENG_METHODS()

  static constexpr const char* kSetCurrTutorials = "SetCurrTutorials";
  static constexpr const char* kWaitBeforeTurorial = "WaitBeforeTurorial";
  static constexpr float kFirstStepDelay = 1.f;
  static constexpr float kBetweenStepsDelay = 0.75f;
  // Steps 1 to 3 run; any higher number means the tutorial is over.
  static constexpr int kStepCount = 3;

  static TutorialManager* Instance();
  void Awake() override;

  void InitTutorialManager(int currLevel);
  // Shows the current step, or ends the tutorial once past the last one.
  void SetCurrTutorials();
  // Reports and stores the end of the current step.
  void SetNextTutorials();
  void WaitBeforeTurorial() { SetCurrTutorials(); }

  int currState = 0;
};

}  // namespace game

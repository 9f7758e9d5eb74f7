#pragma once
// The tutorial's screen: one panel a step, the current one shown, with a full-screen input
// blocker while that step waits for its button. A step with a time-out ends itself when it
// runs out; the time-out is never withdrawn, so a step ended earlier is advanced once more when
// it fires. "Back" hides the screen and leaves the tutorial running: the next step shown opens
// it again. The cards belong to the run: once the heads-up screen has gone (the run ended, the
// menu is back) the screen closes the same way, and the tutorial's next step opens it again.
#include <vector>

#include "game/screens/ScreenBase.h"
#include "game/screens/TutorialState.h"

namespace game {

class TutorialScreen : public ScreenBase {
 public:
  ENG_COMPONENT(TutorialScreen)
  ENG_METHODS()

  static constexpr const char* kOnTutTimeOut = "OnTutTimeOut";

  static TutorialScreen* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override;
  void Update() override;
  void ButtonClick(const eng::GameObject& button) override;

  // Shows step `currStateId` (1-based), opening the screen when it is not accepting input.
  void SetTutorialState(int currStateId);
  void OnTutTimeOut();
  // Destroys the screen's object at once.
  void DestroyTutorials();

  eng::Ref<eng::GameObject> inputBlocker;
  std::vector<eng::Ref<TutorialState>> states;
  eng::Ref<TutorialState> currState;

 private:
  bool exitPending_ = false;
  bool stepAsideForOffer_ = false;  // the current step is hidden while the continue offer shows
};

}  // namespace game

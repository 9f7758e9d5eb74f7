/*
 * Shows the tutorial's cards one at a time and reports the end of a step to TutorialManager. The
 * manager calls SetTutorialState; a press on the step's button or its time-out answers with
 * SetNextTutorials, and the manager decides when the next card comes. Awake has to collect the
 * cards before a step can be shown. In between, Update hides the card during a continue offer and
 * closes the screen once the gameplay screen's content is gone.
 */
#include "game/screens/TutorialScreen.h"

#include <cassert>

#include "game/Instance.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/TutorialManager.h"

namespace game {
namespace {
eng::Ref<TutorialScreen> g_instance;
}

ENG_METHOD_TABLE(TutorialScreen, ScreenBase, eng::Bind(TutorialScreen::kOnTutTimeOut, &TutorialScreen::OnTutTimeOut))

TutorialScreen* TutorialScreen::Instance() { return FindInstance(g_instance); }

void TutorialScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<TutorialScreen>(this);
  states.clear();
  // The search order fixes the numbering: the first card found becomes step 1. Passing true
  // includes inactive cards.
  for (TutorialState* s : gameObject().GetComponentsInChildren<TutorialState>(true)) states.emplace_back(*s);
  for (size_t k = 0; k < states.size(); ++k) {
    states[k]->InitState(static_cast<int>(k) + 1);
    states[k]->DisableAll();
  }
}

void TutorialScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(inputBlocker);
  r(states);
  r(currState);
}

void TutorialScreen::InitScreen() {
  exitPending_ = false;
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
}

void TutorialScreen::ExitScreen() {
  // Keeps Update from asking for the exit again each frame while the delayed one is pending;
  // InitScreen clears it.
  exitPending_ = true;
  DelayedExit();
}

void TutorialScreen::Update() {
  ScreenBase::Update();
  if (!isContentShown() || exitPending_) return;
  // The continue offer stands over the run: the step's card steps aside while it shows, so none of
  // it sticks out around the offer, and comes back after a continue.
  const GameplayScreen* play = GameplayScreen::Instance();
  const bool offer = play && play->rewardVideoGO && play->rewardVideoGO->activeInHierarchy();
  if (TutorialState* step = currState.get(); step && step->tutObject) {
    // Only a card that was showing is marked, so one already hidden by its own button does not
    // return after the offer.
    if (offer && step->tutObject->activeSelf()) {
      step->DisableAll();
      stepAsideForOffer_ = true;
    } else if (!offer && stepAsideForOffer_) {
      step->ShowAll();
      stepAsideForOffer_ = false;
    }
  }
  const GameplayScreen* run = GameplayScreen::Instance();
  if (run && !run->isContentShown()) ExitScreen();
}

void TutorialScreen::SetTutorialState(int currStateId) {
  assert(currStateId >= 1 && currStateId <= static_cast<int>(states.size()) && "the tutorial has no such step");
  // The assert vanishes in builds with NDEBUG, so this check still guards the index below.
  if (currStateId < 1 || currStateId > static_cast<int>(states.size())) return;
  if (!isUpdateInput) InitScreen();
  for (auto& s : states)
    if (TutorialState* st = s.get()) st->DisableAll();
  // A mark left from the previous step would make Update show this card on its own account.
  stepAsideForOffer_ = false;
  currState = states[static_cast<size_t>(currStateId - 1)];
  TutorialState* step = currState.get();
  if (!step) return;
  step->ShowAll();
  // Steps without a button leave the blocker off, so input still reaches the game.
  if (eng::GameObject* blocker = inputBlocker.get()) blocker->SetActive(step->buttonObj.get() != nullptr);
  if (step->tutTime != 0) Invoke(kOnTutTimeOut, step->tutTime);
}

// Leaves the card visible; the next SetTutorialState or the exit takes it away.
void TutorialScreen::OnTutTimeOut() {
  if (TutorialManager* tut = TutorialManager::Instance()) tut->SetNextTutorials();
}

void TutorialScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  if (button.name() == "Back") {
    ExitScreen();
    return;
  }
  TutorialState* step = currState.get();
  if (!step || !step->buttonObj || &step->buttonObj->gameObject() != &button) return;
  // The last step ends only by its time-out or by the run's outcome.
  if (step->tutIndex != 1 && step->tutIndex != 2) return;
  // Hidden here because SetNextTutorials only advances the step and may show nothing for a while.
  step->DisableAll();
  if (TutorialManager* tut = TutorialManager::Instance()) tut->SetNextTutorials();
}

void TutorialScreen::DestroyTutorials() { eng::DestroyImmediate(&gameObject()); }

}  // namespace game

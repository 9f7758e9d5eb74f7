/*
 * Holds the step counter and schedules the screen updates that follow from it. Starting level
 * index 0 sets step 1 and queues its display; SetNextTutorials reports the finished step, advances
 * and saves, then either queues the next update or leaves it to a caller. SetCurrTutorials turns
 * the counter into a shown step or the end.
 */
#include "game/screens/TutorialManager.h"

#include <string>

#include "game/Instance.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/TutorialScreen.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {
eng::Ref<TutorialManager> g_instance;
}

ENG_METHOD_TABLE(TutorialManager, eng::Component,
                 eng::Bind(TutorialManager::kSetCurrTutorials, &TutorialManager::SetCurrTutorials),
                 eng::Bind(TutorialManager::kWaitBeforeTurorial, &TutorialManager::WaitBeforeTurorial))

TutorialManager* TutorialManager::Instance() { return FindInstance(g_instance); }

void TutorialManager::Awake() { g_instance = eng::Ref<TutorialManager>(this); }

void TutorialManager::InitTutorialManager(int currLevel) {
  GlobalClass::isTutorialActive = false;
  if (currLevel == 0) {
    GlobalClass::isTutorialActive = true;
    currState = 1;
  }
  if (GlobalClass::isTutorialActive) Invoke(kSetCurrTutorials, kFirstStepDelay);
}

void TutorialManager::SetCurrTutorials() {
  TutorialScreen* screen = TutorialScreen::Instance();
  // The active flag is cleared even when there is no screen to close.
  if (currState > kStepCount) {
    GlobalClass::isTutorialActive = false;
    if (screen) screen->ExitScreen();
  } else if (screen) {
    screen->SetTutorialState(currState);
  }
}

void TutorialManager::SetNextTutorials() {
  // Reports the step just finished, so it must precede the increment; the save below stores the
  // next number.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TutorialComplete(std::to_string(currState));
  ++currState;
  if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveTutorialState(currState);
  // Ending step 1 gives 2 and ending step 3 gives 4, and both queue an update. Ending step 2 gives
  // 3, which queues nothing, so step 3 needs an outside call to SetCurrTutorials.
  if (currState == 2 || currState == kStepCount + 1) Invoke(kWaitBeforeTurorial, kBetweenStepsDelay);
}

}  // namespace game

#include "game/screens/TutorialManager.h"

#include <string>

#include "game/Instance.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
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
  if (currState > kStepCount) {
    GlobalClass::isTutorialActive = false;
    if (screen) screen->ExitScreen();
    return;
  }
  // A runner who has her already (the first card went by itself while he ran to her) has no use
  // for the grab card: it counts as done, and the run card comes now, or when the lift is over.
  const LevelManager* level = LevelManager::Instance();
  const PlayerControl* player = level ? level->playerControl.get() : nullptr;
  if (currState == 2 && player && player->isPickedUp) {
    SetNextTutorials();
    if (!player->isLiftComplete()) return;
  }
  if (screen) screen->SetTutorialState(currState);
}

void TutorialManager::SetNextTutorials() {
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TutorialComplete(std::to_string(currState));
  ++currState;
  if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveTutorialState(currState);
  if (currState == 2 || currState == kStepCount + 1) Invoke(kWaitBeforeTurorial, kBetweenStepsDelay);
}

}  // namespace game

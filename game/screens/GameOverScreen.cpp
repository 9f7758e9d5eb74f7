#include "game/screens/GameOverScreen.h"

#include "engine/core/Engine.h"
#include "game/Instance.h"
#include "game/characters/CameraManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {
eng::Ref<GameOverScreen> g_instance;
}

GameOverScreen* GameOverScreen::Instance() { return FindInstance(g_instance); }

void GameOverScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<GameOverScreen>(this);
  lastDisplayTime = eng::Time::time();
}

void GameOverScreen::InitGameoverValues(bool isWin) {
  if (levelWinBase) levelWinBase->SetActive(isWin);
  if (levelFailBase) levelFailBase->SetActive(!isWin);
  if (LocalDataManager* data = LocalDataManager::Instance()) currLevel = data->PlayerLevel();
  levelNo = "Level : " + std::to_string(GlobalClass::currLevelIndex + 1);
}

void GameOverScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  GamePlayManager* gm = GamePlayManager::Instance();
  const std::string& name = button.name();
  if (name == "Retry") {
    OnNextRetry();
    if (gm) gm->InitializeLevel(true, currLevel);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Retry(GlobalClass::currLevelIndex);
  } else if (name == "Next") {
    OnNextRetry();
    if (gm) gm->InitializeLevel(true);
  } else if (name == "Home") {
    OnNextRetry();
    if (MenuScreen* menu = MenuScreen::Instance()) menu->InitScreen();
    if (gm) gm->InitializeLevel(false);
  }
}

void GameOverScreen::OnNextRetry() {
  if (CameraManager* cam = CameraManager::Instance()) cam->ResetCamera();
  if (LoadingScreen* loading = LoadingScreen::Instance()) loading->InitScreen();
  ExitScreen();
}

}  // namespace game

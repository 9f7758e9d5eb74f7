/*
 * Sequences the game's main phases: boot, menu and end of a run. Once the player's record is
 * loaded, OnDataLoadComplete prepares the level manager, removes the preloader and opens the menu,
 * which also requests a level without auto-start. When a run ends, OnGameOver switches the audio,
 * closes the gameplay screen and passes the result on to the game-over screen. The other managers
 * and screens are looked up at each step and skipped when absent, so a partly built scene still
 * gets through the sequence.
 */
#include "game/flow/MainDirector.h"

#include "eng/core/Engine.h"
#include "game/Instance.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "game/screens/ScreenFade.h"

namespace game {
namespace {
eng::Ref<MainDirector> g_instance;
eng::Ref<ScreenBase> g_currentScreen;
}  // namespace

// `OnGameOver` is reached by name as a delayed call from the player.
ENG_METHOD_TABLE(MainDirector, eng::Component)

MainDirector* MainDirector::instance() { return FindInstance(g_instance); }
ScreenBase* MainDirector::GetCurrentScreen() { return g_currentScreen.get(); }
void MainDirector::SetCurrentScreen(ScreenBase* screen) { g_currentScreen = eng::Ref<ScreenBase>(screen); }

void MainDirector::Awake() {
  g_instance = eng::Ref<MainDirector>(this);
  eng::Engine& e = eng::Engine::Get();
  // Every active root present now survives the level scenes, with all its children.
  for (eng::GameObject* root : e.ActiveRootObjects()) e.DontDestroyOnLoad(*root);
  float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  // Height over width below 1.5 counts as wide: 1536 by 2048 gives 1.33 and is wide, 1080 by 1920
  // gives 1.78 and is not. The test of w comes first to keep a zero width out of the division.
  GlobalClass::isWide = w > 0 && h / w < 1.5f;
}

void MainDirector::RemapRefs(eng::RefRemap& r) { r(screenFade); }

void MainDirector::LoadData() {
  if (LocalDataManager* data = LocalDataManager::Instance()) data->InitLocalDataManager();
}

void MainDirector::OnDataLoadComplete() {
  // InitManager has to come before LoadMenuScreen, which asks the same manager for a level.
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->InitManager();
  if (PreloaderScreen* pre = PreloaderScreen::Instance()) eng::Destroy(&pre->gameObject());
  if (ScreenFade* fade = screenFade.get()) fade->ShowFadeOutEffect();
  LoadMenuScreen();
}

void MainDirector::LoadMenuScreen() {
  if (MenuScreen* menu = MenuScreen::Instance()) menu->InitScreen();
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->InitializeLevel(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->OnMenuLoad();
}

void MainDirector::OnGameOver(bool isWin) {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->OnMenuLoad();
    // The jingle is started after OnMenuLoad, so the switch to the menu's audio comes before it
    // and not on top of it.
    audio->PlayGameOverJingle(isWin);
  }
  if (GameplayScreen* play = GameplayScreen::Instance()) play->ExitScreen();
  WaitForGameOverEffect(isWin);
}

void MainDirector::WaitForGameOverEffect(bool isWin) {
  RemoveUnUsedAssets();
  GameOverScreen* over = GameOverScreen::Instance();
  if (over) {
    over->InitScreen();
    over->InitGameoverValues(isWin);
  }
  // The level-up comes after the game-over screen has been given its values, so those are set
  // before the record moves on. A win counts even when there is no game-over screen.
  if (isWin)
    if (LocalDataManager* data = LocalDataManager::Instance()) data->OnLevelUp();
}

void MainDirector::RemoveUnUsedAssets() {
  // Assets here are made in code and owned by the objects that use them: nothing is left
  // unreferenced, so the sweep only counts.
  ++assetSweeps;
}

}  // namespace game

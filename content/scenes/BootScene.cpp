// The boot scene: managers, screens, the camera and the pools. Its root objects survive every
// level load.
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CameraManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/UpgradeCost.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/TutorialManager.h"
#include "game/services/AnalyticsManager.h"

namespace content {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::Log::Error("Content: cannot read " + path.string());
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A screen object with its content object as first child.
template <class S>
S& MakeScreen(eng::Transform& ui, const char* name) {
  eng::GameObject& go = eng::GameObject::Create(name, ui);
  eng::GameObject::Create("Content", go.transform());
  return go.AddComponent<S>();
}

void BuildBoot(eng::Scene&, const std::filesystem::path& contentDir) {
  using eng::GameObject;
  const eng::BuildSettings& build = eng::Engine::Get().app().build();
  game::GlobalClass::moreGamesAndroid = build.Get("moreGamesAndroid");
  game::GlobalClass::privacyPolicy = build.Get("privacyPolicy");

  GameObject& director = GameObject::Create("MainDirector");
  game::MainDirector& mainDirector = director.AddComponent<game::MainDirector>();
  director.AddComponent<game::LocalDataManager>();

  GameObject& gm = GameObject::Create("GamePlayManager");
  gm.AddComponent<game::UpgradeCost>();
  gm.AddComponent<game::LevelMaker>();
  gm.AddComponent<game::ScoreManager>();
  game::GamePlayManager& gameplay = gm.AddComponent<game::GamePlayManager>();
  for (int i = 0; i < kLevelCount; ++i) gameplay.levelDefArray.push_back(ReadText(LevelDefinitionPath(contentDir, i)));
  GameObject& gameCamPos = GameObject::Create("GameCamPos", gm.transform());
  gameCamPos.transform().SetPosition({0, 9, -9});
  gameCamPos.transform().SetEulerAngles({40, 0, 0});
  gameplay.gameCamPos = eng::Ref<eng::Transform>(gameCamPos.transform());

  GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
  GameObject::Create("Services").AddComponent<game::AnalyticsManager>();
  GameObject::Create("GameCamera").AddComponent<game::CameraManager>();

  GameObject& ui = GameObject::Create("UI");
  ui.AddComponent<game::TutorialManager>();
  MakeScreen<game::PreloaderScreen>(ui.transform(), "PreloaderScreen");
  MakeScreen<game::LoadingScreen>(ui.transform(), "LoadingScreen");
  game::MenuScreen& menu = MakeScreen<game::MenuScreen>(ui.transform(), "MenuScreen");
  GameObject& menuCam = GameObject::Create("MenuCamPos", ui.transform());
  menuCam.transform().SetPosition({0, 4, -7});
  menuCam.transform().SetEulerAngles({15, 0, 0});
  menu.menuCamPos = eng::Ref<eng::Transform>(menuCam.transform());
  MakeScreen<game::GameplayScreen>(ui.transform(), "GameplayScreen");
  game::GameOverScreen& over = MakeScreen<game::GameOverScreen>(ui.transform(), "GameOverScreen");
  eng::Transform& overContent = *over.transform().GetChild(0);
  over.levelWinBase = eng::Ref<GameObject>(GameObject::Create("WinPanel", overContent));
  over.levelFailBase = eng::Ref<GameObject>(GameObject::Create("FailPanel", overContent));
  GameObject& fade = GameObject::Create("ScreenFade", ui.transform());
  mainDirector.screenFade = eng::Ref<game::ScreenFade>(fade.AddComponent<game::ScreenFade>());
}

}  // namespace

std::filesystem::path DefaultContentDir() {
#ifdef BRACKWIN_CONTENT_DIR
  return BRACKWIN_CONTENT_DIR;
#else
  return "content";
#endif
}

std::filesystem::path LevelDefinitionPath(const std::filesystem::path& contentDir, int levelIndex) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d.json", levelIndex + 1);
  return contentDir / "levels" / name;
}

void RegisterScenes(eng::Engine& engine, const std::filesystem::path& contentDir) {
  engine.scenes().Register(kBootScene, [contentDir](eng::Scene& s) { BuildBoot(s, contentDir); });
  for (int i = 0; i < kLevelCount; ++i) {
    engine.scenes().Register(game::GamePlayManager::LevelSceneName(i),
                             [i, contentDir](eng::Scene& s) { BuildLevelScene(s, i, contentDir); });
  }
}

}  // namespace content

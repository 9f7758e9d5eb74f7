// The boot scene: managers, screens, the camera and the pools. Its root objects survive every
// level load.
#include <cassert>
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "content/audio/GameAudio.h"
#include "content/templates/Templates.h"
#include "content/templates/TrackTemplates.h"
#include "content/ui/Screens.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/render/Camera.h"
#include "eng/render/Light.h"
#include "eng/render/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FPSManager.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/PoolManager.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/NumberHandler.h"
#include "game/progress/UpgradeCost.h"
#include "game/props/CircleRotate.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/LevelUpScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/TutorialManager.h"
#include "game/services/AchievementManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CrossPromotion.h"
#include "game/services/SocialManager.h"

namespace content {
namespace {

// Reads a whole file in binary mode, so the bytes arrive unchanged on any platform. A file that
// cannot be opened is logged and gives an empty string instead of stopping the boot, so the caller
// has to cope with empty text.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::Log::Error("Content: cannot read " + path.string());
    return {};
  }
  std::stringstream ss;
  // An empty file inserts nothing here and gives the same empty string as a failed open, but
  // without the log line.
  ss << in.rdbuf();
  return ss.str();
}

// A pool of copies of one template under `parent`.
void AddPool(eng::Transform& parent, eng::GameObject& tpl, std::string_view id, int count) {
  // Only records which template to copy and how many to start with; this function makes no copies
  // itself. For the id "Man1" the object is named "Man1 Pool" while the pool's own name stays
  // "Man1".
  eng::GameObject& go = eng::GameObject::Create(std::string(id) + " Pool", parent);
  game::TemplatePool& pool = go.AddComponent<game::TemplatePool>();
  pool._poolName = std::string(id);
  pool._prefab = eng::Ref<eng::Transform>(tpl.transform());
  pool._initialCount = count;
}

// Fetches the component by which a template is catalogued and pooled. The template must carry a T:
// the assert checks this only in builds without NDEBUG, and the dereference below relies on it.
template <class T>
T& Part(eng::GameObject& tpl) {
  T* t = tpl.GetComponent<T>();
  assert(t && "a template carries its catalogue component");
  return *t;
}

// The catalogue of every template and the pools drawn from when a level is built in play.
void BuildCatalogue(eng::Engine& engine) {
  using eng::GameObject;
  // The templates come first because the catalogue and the pools below both work from these same
  // objects.
  std::vector<GameObject*> tracks = MakeTrackTemplates(engine);
  std::vector<GameObject*> crowd = MakeCrowdTemplates(engine);
  GameObject& cameraMan = MakeCameraManTemplate(engine);
  std::vector<GameObject*> props = MakeObstacleTemplates(engine);
  // Joining the obstacles puts the helicopter through both prop loops below, so it is catalogued
  // and pooled like them and must carry a TrackProps too.
  props.push_back(&MakeHelicopterTemplate(engine));
  GameObject& player = MakePlayerTemplate(engine);
  std::vector<GameObject*> girls = MakeGirlTemplates(engine);

  // The arrays refer to the templates themselves, in the order their makers returned them. The
  // level-scene builder reaches this dictionary through its Instance().
  GameObject& catalogue = GameObject::Create("ObjectDictionary");
  game::ObjectDictionary& dict = catalogue.AddComponent<game::ObjectDictionary>();
  for (GameObject* t : tracks) dict.trackArray.push_back(&Part<game::TrackPiece>(*t));
  for (GameObject* t : props) dict.propArray.push_back(&Part<game::TrackProps>(*t));
  for (GameObject* t : crowd) dict.aiCharArray.push_back(&Part<game::AICharacterControl>(*t));
  dict.camCharArray.push_back(&Part<game::CameraManControl>(cameraMan));
  dict.playerCharArray.push_back(&Part<game::PlayerControl>(player));
  for (GameObject* t : girls) dict.girlCharArray.push_back(&Part<game::GirlCharacter>(*t));

  // One parent per kind of pool, all under a single root, so the manager can be handed a whole
  // kind as one transform.
  GameObject& poolRoot = GameObject::Create("PoolManager");
  GameObject& charParent = GameObject::Create("CharPools", poolRoot.transform());
  GameObject& camParent = GameObject::Create("CameraManPools", poolRoot.transform());
  GameObject& propParent = GameObject::Create("PropPools", poolRoot.transform());
  GameObject& girlParent = GameObject::Create("GirlPools", poolRoot.transform());
  GameObject& trackParent = GameObject::Create("TrackPools", poolRoot.transform());
  // The pool takes its name from the component's id, not from the object's name. Crowd members ask
  // for two copies each, so the six crowd templates make six pools and twelve starting copies;
  // props and girls ask for one.
  for (GameObject* t : crowd) AddPool(charParent.transform(), *t, Part<game::AICharacterControl>(*t).aiID, 2);
  AddPool(camParent.transform(), cameraMan, Part<game::CameraManControl>(cameraMan).camID, 2);
  for (GameObject* t : props) AddPool(propParent.transform(), *t, Part<game::TrackProps>(*t).propId, 1);
  for (GameObject* t : girls) AddPool(girlParent.transform(), *t, Part<game::GirlCharacter>(*t).girlId, 1);
  for (GameObject* t : tracks) AddPool(trackParent.transform(), *t, Part<game::TrackPiece>(*t).trackID, 2);
  // The player gets no TemplatePool: a single copy sits directly under the pool root, and the
  // template stays in the catalogue.
  GameObject& pooledPlayer = eng::Instantiate(player, &poolRoot.transform());
  game::PoolManager& pools = poolRoot.AddComponent<game::PoolManager>();
  pools.charParent = eng::Ref<eng::Transform>(charParent.transform());
  pools.camCharParent = eng::Ref<eng::Transform>(camParent.transform());
  pools.propParent = eng::Ref<eng::Transform>(propParent.transform());
  pools.girlParent = eng::Ref<eng::Transform>(girlParent.transform());
  pools.trackParent = eng::Ref<eng::Transform>(trackParent.transform());
  pools.playerTrans = eng::Ref<eng::Transform>(pooledPlayer.transform());
}

// What the game camera shows: a bright blue sky over a warm horizon, and the afternoon sun.
void AddView(eng::GameObject& gameCamera) {
  // A hook shared by the whole program, set before the camera gets its components. The pointer
  // form of dynamic_cast gives null for other component types instead of throwing, and the lambda
  // captures nothing, so it cannot outlive anything it needs.
  game::RendererQuery::isRenderer = [](const eng::Component& c) {
    return dynamic_cast<const eng::MeshRenderer*>(&c) != nullptr;
  };
  auto& camera = gameCamera.AddComponent<eng::Camera>();
  // This starting distance equals the end of the fog range set below, so distant geometry has
  // faded into the fog before the far plane cuts it off. Change the two together.
  camera.SetFarClipPlane(200);
  camera.SetClearFlags(eng::CameraClear::SkyGradient);
  camera.SetSkyColors({0.24f, 0.55f, 0.95f, 1}, {1.f, 0.86f, 0.66f, 1}, {0.5f, 0.62f, 0.42f, 1});
  camera.SetFog(true);
  // Close to the warm horizon colour, so distant track melts into the sky instead of standing out
  // against it.
  camera.SetFogColor({0.92f, 0.86f, 0.76f, 1});
  camera.SetFogRange(80, 200);
  // The far distance follows the frame rate (150 to 400); fog pulls in with it.
  gameCamera.AddComponent<game::FPSManager>()._targetCam = eng::Ref<eng::Camera>(camera);
  eng::GameObject& sun = eng::GameObject::Create("Sun", gameCamera.transform());
  // It rides with the camera, which keeps one slant behind the runner: about 50 degrees high,
  // a little from the side, so faces and shadows read.
  sun.transform().SetLocalEulerAngles({12, -30, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.SetColor({1.f, 0.95f, 0.84f, 1});
  light.SetIntensity(1.05f);
  light.SetShadows(true);
  light.SetShadowStrength(0.5f);
}

// Builds the boot objects in dependency order: the catalogue first, then the managers, then the
// camera, and the screens last. The director is made early but gets its fade only at the end, once
// the screens exist.
void BuildBoot(eng::Scene&, const std::filesystem::path& contentDir) {
  using eng::GameObject;
  const eng::BuildSettings& build = eng::Engine::Get().app().build();
  game::GlobalClass::moreGamesAndroid = build.Get("moreGamesAndroid");
  game::GlobalClass::privacyPolicy = build.Get("privacyPolicy");

  BuildCatalogue(eng::Engine::Get());

  GameObject& director = GameObject::Create("MainDirector");
  game::MainDirector& mainDirector = director.AddComponent<game::MainDirector>();
  director.AddComponent<game::LocalDataManager>();

  GameObject& gm = GameObject::Create("GamePlayManager");
  gm.AddComponent<game::UpgradeCost>();
  gm.AddComponent<game::LevelMaker>();
  gm.AddComponent<game::ScoreManager>();
  gm.AddComponent<game::NumberHandler>();
  game::GamePlayManager& gameplay = gm.AddComponent<game::GamePlayManager>();
  // The text of level i must sit at index i. An unreadable file still adds an empty entry, so the
  // levels after it keep their places.
  for (int i = 0; i < kLevelCount; ++i) gameplay.levelDefArray.push_back(ReadText(LevelDefinitionPath(contentDir, i)));
  GameObject& gameCamPos = GameObject::Create("GameCamPos", gm.transform());
  // Nine up and nine back is about 12.7 from the origin. Pitched down 40 degrees, the view centre
  // meets the ground 9 / tan 40, about 10.7, ahead of the camera, which is some 1.7 in front of
  // the origin.
  gameCamPos.transform().SetPosition({0, 9, -9});
  gameCamPos.transform().SetEulerAngles({40, 0, 0});
  gameplay.gameCamPos = eng::Ref<eng::Transform>(gameCamPos.transform());
  // The level-up popup shows what the economy does: it opens and closes with the manager's
  // level-up steps, and its upgrade rows follow the affordability states.
  gameplay.onLevelUpPopup = &game::LevelUpScreen::OnLevelUpPopup;
  // Taking these addresses needs no screen object, so the callbacks can be set before the UI is
  // built below.
  gameplay.onUpgradeStateChanged = &game::LevelUpScreen::OnUpgradeStateChanged;

  BuildAudioManager(eng::Engine::Get(), GameObject::Create("AudioManager"));
  GameObject& services = GameObject::Create("Services");
  services.AddComponent<game::AnalyticsManager>();
  services.AddComponent<game::SocialManager>();
  services.AddComponent<game::AchievementManager>();
  services.AddComponent<game::AdsManager>();
  GameObject& gameCamera = GameObject::Create("GameCamera");
  gameCamera.AddComponent<game::CameraManager>();
  AddView(gameCamera);

  GameObject& ui = GameObject::Create("UI");
  ui.AddComponent<game::TutorialManager>();
  mainDirector.screenFade = eng::Ref<game::ScreenFade>(BuildScreens(ui));
}

}  // namespace

// Goes up two levels from the running program: /opt/game/bin/play gives /opt/game, and the content
// path is appended to that. The result is not checked for existence.
std::filesystem::path DefaultContentDir() {
  // Found from the program's own place, never from a path built in: an installed game and a
  // build tree both keep it at share/brackwin beside the programs' folder.
  // A WebAssembly program cannot name itself: in a page there is no such path, and under Node it
  // names Node. It looks in its working folder.
#if !defined(__EMSCRIPTEN__)
  std::error_code ec;
  // The error_code overload keeps a failed lookup from throwing; where /proc is not available,
  // control falls through to the relative path below.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path().parent_path() / kContentBesidePrograms;
#endif
  // Relative, so it depends on the working folder at the time a file is opened.
  return "content";
}

// Turns a zero-based index into a one-based file name: index 0 gives level_01.json and index 9
// gives level_10.json. The boot scene and the level scenes both use it, so they agree on the file.
std::filesystem::path LevelDefinitionPath(const std::filesystem::path& contentDir, int levelIndex) {
  char name[32];
  // Two digits is a minimum width, so index 99 gives level_100.json. Even the longest int fits the
  // 32 bytes with its terminator.
  std::snprintf(name, sizeof name, "level_%02d.json", levelIndex + 1);
  return contentDir / "levels" / name;
}

// Hands the engine one builder for the boot scene and one for each level, without building
// anything itself.
void RegisterScenes(eng::Engine& engine, const std::filesystem::path& contentDir) {
  // The folder is captured by value because the builder can run after this function has returned
  // and the caller's path is gone.
  engine.scenes().Register(kBootScene, [contentDir](eng::Scene& s) { BuildBoot(s, contentDir); });
  for (int i = 0; i < kLevelCount; ++i) {
    // The name comes from GamePlayManager, so the registered scenes match the names it works out.
    // Capturing i by value gives each builder its own level; a reference would be left pointing at
    // a dead loop variable.
    engine.scenes().Register(game::GamePlayManager::LevelSceneName(i),
                             [i, contentDir](eng::Scene& s) { BuildLevelScene(s, i, contentDir); });
  }
}

}  // namespace content

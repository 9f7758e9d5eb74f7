/*
 * Takes a level from request to play. A request must pass the index, definition and scene checks
 * before the new level is stored and its scene loaded. When the load is reported complete, the
 * loading screen is held for its minimum time, the level is checked for its two main characters,
 * and the start event is raised if the request asked for it. The start, pick-up and escape events
 * come back through handlers subscribed in Awake, which pass them on to screens, camera, crowd and
 * analytics. A level that cannot be played ends on the game-over screen instead.
 */
#include "game/flow/GamePlayManager.h"

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/core/Routine.h"
#include "eng/navigation/NavMeshSurface.h"
#include "eng/platform/Haptics.h"
#include "eng/ui/Text.h"
#include "game/Instance.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraManager.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/UpgradeCost.h"
#include "game/props/EscapeHelicopter.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/TutorialManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {
eng::Ref<GamePlayManager> g_instance;
eng::Ref<ScoreManager> g_scoreManager;
// Empty until the first reset. It lives outside ScoreManager, so InitManager can reset the score
// even when no such component exists.
std::optional<ScoreObject> g_score;
}  // namespace

// --- ScoreManager ------------------------------------------------------------------------------

ScoreManager* ScoreManager::Instance() { return FindInstance(g_scoreManager); }
void ScoreManager::Start() { g_scoreManager = eng::Ref<ScoreManager>(this); }
void ScoreManager::ResetScoreObj() { g_score = ScoreObject{}; }
// Null before the first reset. A pointer handed out stays valid over later resets, which assign
// into the same storage, but its values go back to the defaults.
ScoreObject* ScoreManager::GetCurrentScoreObj() { return g_score ? &*g_score : nullptr; }

// --- GamePlayManager ---------------------------------------------------------------------------

GamePlayManager* GamePlayManager::Instance() { return FindInstance(g_instance); }

void GamePlayManager::Awake() {
  g_instance = eng::Ref<GamePlayManager>(this);
  thisUpgrades = eng::Ref<UpgradeCost>(gameObject().GetComponent<UpgradeCost>());
  // A level maker set beforehand wins; the one on this object is only the fallback.
  if (!m_levelMaker) m_levelMaker = eng::Ref<LevelMaker>(gameObject().GetComponent<LevelMaker>());
  // The handlers carry this object's life token, so they are skipped once the manager is gone.
  // EventBroker::ClearAll drops them, and only another Awake subscribes them again.
  EventBroker::Act_StartLevel.Subscribe(GameEvent::Bind(this, &GamePlayManager::StartLevel));
  EventBroker::Act_PickGirl.Subscribe(GameEvent::Bind(this, &GamePlayManager::OnPickGirl));
  EventBroker::Act_PlayerEscape.Subscribe(GameEvent::Bind(this, &GamePlayManager::OnPlayerEscape));
}

void GamePlayManager::RemapRefs(eng::RefRemap& r) {
  r(_objDictionary);
  r(thisNavBaker);
  r(playerControl);
  r(girlControl);
  r(thisHeli);
  r(trackPieceList);
  r(trackPropList);
  r(aiList);
  r(gameCamPos);
  r(levelBase);
  r(trackParent);
  r(propParent);
  r(aIParent);
  r(thisUpgrades);
  r(m_levelMaker);
}

void GamePlayManager::InitManager() {
  GlobalClass::enableColor = {1, 1, 1, 1};
  GlobalClass::disableColor = {1, 1, 1, 0.5f};
  if (ScoreManager* s = ScoreManager::Instance()) s->ResetScoreObj();
  else g_score = ScoreObject{};
  LocalDataManager* data = LocalDataManager::Instance();
  if (UpgradeCost* up = thisUpgrades.get(); up && data) up->SetAllNextData(data->GetPlayerData());
}

bool GamePlayManager::InitializeLevel(bool _isAutoStart) {
  LocalDataManager* data = LocalDataManager::Instance();
  // Without a data manager the first level, index 0, is requested.
  return InitializeLevel(_isAutoStart, data ? data->PlayerLevel() : 0);
}

bool GamePlayManager::InitializeLevel(bool _isAutoStart, int _levelNo) {
  const std::string sceneName = LevelSceneName(_levelNo);
  // A request that cannot be met changes nothing: the current level and screens stay as they are.
  if (_levelNo < 0 || static_cast<size_t>(_levelNo) >= levelDefArray.size()) {
    eng::Log::Error(
        "GamePlayManager: no level definition for level index " + std::to_string(_levelNo) + "; the request is refused",
        &gameObject());
    return false;
  }
  // Parsed into a local, so m_currLevelJson keeps the current level until the scene check below
  // has passed as well.
  LevelDefinitionResult parsed = ParseLevelDefinition(levelDefArray[static_cast<size_t>(_levelNo)], sceneName);
  if (!parsed) {
    eng::Log::Error("GamePlayManager: " + sceneName + " is not loaded: " + parsed.error, &gameObject());
    // Also returns false, but unlike a bad index or a missing scene it moves the player on to the
    // next level.
    ShowUnplayableLevel(_levelNo, "its definition cannot be read");
    return false;
  }
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  if (!scenes.Has(sceneName)) {
    eng::Log::Error("GamePlayManager: there is no scene " + sceneName, &gameObject());
    return false;
  }
  // All of this is set before LoadScene, because OnLevelLoadComplete reads isAutoStart and
  // currLevelIndex for the new level.
  isAutoStart = _isAutoStart;
  GlobalClass::currLevelIndex = _levelNo;
  levelID = std::to_string(_levelNo);
  m_currLevelJson = std::move(parsed.definition);
  playCount += 1;
  scenes.LoadScene(sceneName);
  return true;
}

eng::Routine GamePlayManager::CompleteLevelLoadLater(float seconds) {
  eng::Ref<LevelManager> level(LevelManager::Instance());
  // Real time, so a paused or slowed game clock does not lengthen the wait.
  co_await eng::WaitForSecondsRealtime(seconds);
  // Only for the level that asked; a newer request reports for itself.
  if (level && level.get() == LevelManager::Instance()) OnLevelLoadComplete();
}

void GamePlayManager::OnLevelLoadComplete() {
  LoadingScreen* loading = LoadingScreen::Instance();
  // Waits only for the remainder: with a cover of 2 seconds and 0.5 already shown, that is 1.5.
  // The delayed call runs this test again, so waking slightly early just means another short wait.
  // A screen that is not showing causes no wait.
  if (loading && loading->isContentShown() && loading->ShownSeconds() < kLoadingCoverSeconds) {
    StartCoroutine(CompleteLevelLoadLater(kLoadingCoverSeconds - loading->ShownSeconds()));
    return;
  }
  if (loading) loading->ExitScreen();
  if (MainDirector* d = MainDirector::instance()) d->RemoveUnUsedAssets();
  // A level without its runner or the girl he carries could only show the HUD over nothing.
  if (LevelManager* level = LevelManager::Instance(); level && (!level->playerControl || !level->girlControl)) {
    // When both are absent, the runner is the one named. The return keeps the start event from
    // being raised for this level.
    ShowUnplayableLevel(GlobalClass::currLevelIndex,
                        level->playerControl ? "it has no girl to carry" : "it has no runner");
    return;
  }
  if (isAutoStart) EventBroker::CallAct_StartLevel();
}

// Reached from two situations: a definition that failed to parse, with the previous scene still
// loaded, and a finished load that lacks a character. That is why the routine below closes
// whichever screens happen to be open.
void GamePlayManager::ShowUnplayableLevel(int levelIndex, const std::string& why) {
  eng::Log::Error("GamePlayManager: " + LevelSceneName(levelIndex) + " cannot be played (" + why +
                      "); the game goes on with the next level",
                  &gameObject());
  ++unplayableShown;
  lastUnplayableLevel = levelIndex;
  // The next index wraps after the last level: with 10 definitions, a failed index 9 gives (9 + 1)
  // % 10 = 0. The count is tested below because a remainder by zero is undefined.
  const int count = static_cast<int>(levelDefArray.size());
  // Only in memory, as the menu's level field does: the record keeps its level.
  if (LocalDataManager* data = LocalDataManager::Instance(); data && count > 0)
    data->GetPlayerData().playerLevel = (levelIndex + 1) % count;
  // A screen closing at the end of this frame (the game-over screen whose "Next" asked for this
  // level) is gone by then.
  StartCoroutine(ShowUnplayableNextFrame(levelIndex));
}

eng::Routine GamePlayManager::ShowUnplayableNextFrame(int levelIndex) {
  co_await GlobalClass::update_EOF;
  co_await eng::NextFrame();
  if (LoadingScreen* loading = LoadingScreen::Instance(); loading && loading->isContentShown()) loading->ExitScreen();
  if (GameplayScreen* play = GameplayScreen::Instance(); play && play->isContentShown()) play->ExitScreen();
  if (MenuScreen* menu = MenuScreen::Instance(); menu && menu->isContentShown()) menu->ExitScreen();
  GameOverScreen* over = GameOverScreen::Instance();
  // With no game-over screen the other screens are already closed and nothing replaces them.
  if (!over) co_return;
  over->InitScreen();
  over->InitGameoverValues(false);
  // Set last, so that it replaces any text the two calls above put in this field.
  if (over->levelNo) over->levelNo->SetText(LevelSceneName(levelIndex) + " cannot be played");
}

// Handler of Act_StartLevel, for automatic and other starts alike. Each service is looked up on
// its own and skipped when absent, so one that is missing does not hold back the rest.
void GamePlayManager::StartLevel() {
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->LevelStart(GlobalClass::currLevelIndex);
  if (GameplayScreen* play = GameplayScreen::Instance()) play->InitScreen();
  if (CameraManager* cam = CameraManager::Instance(); cam && gameCamPos) cam->MoveToTrans(*gameCamPos, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->OnGamePlayLoad(false);
  if (TutorialManager* tut = TutorialManager::Instance()) tut->InitTutorialManager(GlobalClass::currLevelIndex);
}

// Handler of Act_PickGirl: sets the level's crowd chasing the player. Without a level or a player
// there is no target, so no chase starts.
void GamePlayManager::OnPickGirl() {
  LevelManager* level = LevelManager::Instance();
  if (!level || !level->playerControl) return;
  eng::Transform& target = level->playerControl->transform();
  // The routines run under this manager; each stops by itself if its crowd member dies.
  for (auto& ref : level->aiList)
    if (AICharacterControl* ai = ref.get()) StartCoroutine(ai->OnChaseTarget(target));
}

void GamePlayManager::OnPlayerEscape() {
  if (LevelManager* level = LevelManager::Instance()) {
    for (auto& ref : level->aiList)
      if (AICharacterControl* ai = ref.get()) ai->OnPlayerEscape();
    // Camera men are handed the player's transform, so they are told only if he exists; the crowd
    // above is told either way.
    if (PlayerControl* player = level->playerControl.get())
      for (auto& ref : level->camList)
        if (CameraManControl* cam = ref.get()) cam->OnPlayerEscape(player->transform());
  }
  // Logged as soon as the escape event is raised, whether or not a level or player was found
  // above.
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->LevelWin(GlobalClass::currLevelIndex);
}

void GamePlayManager::OnButtonClick() {
  if (GlobalClass::VibrationLevel == 1) eng::Haptics::Play(eng::HapticKind::Selection);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMouseClickSound();
}

void GamePlayManager::SetVibration(int level) {
  // Exactly 1 means vibration is on; any other setting silences the call.
  if (GlobalClass::VibrationLevel != 1) return;
  // The argument selects a kind of haptic, not a strength: 2 plays a failure pattern while 3 is a
  // medium impact. Other numbers play nothing.
  switch (level) {
    case 1: eng::Haptics::Play(eng::HapticKind::LightImpact); break;
    case 2: eng::Haptics::Play(eng::HapticKind::Failure); break;
    case 3: eng::Haptics::Play(eng::HapticKind::MediumImpact); break;
    case 4: eng::Haptics::Play(eng::HapticKind::Warning); break;
    default: break;
  }
}

// Wraps an angle in degrees to the range from 0 up to 360. Rounding the turns up leaves a
// remainder between -360 and 0, which is then lifted by one turn if negative: 450 gives 450 - 720
// = -270, then 90; -90 gives 270; 360 gives 0.
float GamePlayManager::ClampAngle(float angle) {
  float c = std::ceil(angle / 360.f);
  float r = angle - c * 360.f;
  if (r < 0) r += 360.f;
  return r;
}

}  // namespace game

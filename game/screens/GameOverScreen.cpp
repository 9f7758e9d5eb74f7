/*
 * Fills in the end-of-run screen and carries out its buttons. InitGameoverValues picks the panel,
 * captions and highlight animation from the result, and also remembers the level number that a
 * later Retry passes on. The buttons that leave the screen share OnNextRetry, which resets the
 * camera and brings up the loading screen before the level is initialized.
 */
#include "game/screens/GameOverScreen.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/tween/Tweens.h"
#include "eng/ui/Text.h"
#include "game/Instance.h"
#include "game/camera/CameraManager.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {
eng::Ref<GameOverScreen> g_instance;
}

GameOverScreen* GameOverScreen::Instance() { return FindInstance(g_instance); }

void GameOverScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<GameOverScreen>(this);
  // Counting from creation means that no interstitial can appear in the screen's first 30 seconds.
  lastDisplayTime = eng::Time::time();
}

void GameOverScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(levelWinBase);
  r(levelFailBase);
  r(levelNo);
  r(failCaption);
  r(winGO);
  r(failGO);
}

// A fall takes precedence over whatever was hit, and an empty name means the player was caught.
// Names are matched exactly, so "LiftBackTruck" gives "You ran into the truck's load. Try again!",
// while a name not in the table gets the general obstacle line.
std::string GameOverScreen::FailCaption(bool fell, const std::string& crashedInto) {
  if (fell) return "You fell off the road. Try again!";
  if (crashedInto.empty()) return "They caught you. Try again!";
  static const std::pair<const char*, const char*> kWhat[] = {{"Cone", "a cone"},
                                                              {"Barrier", "a barrier"},
                                                              {"Crate", "a crate"},
                                                              {"CrateStack", "the crates"},
                                                              {"Fence", "a fence"},
                                                              {"Truck", "a truck"},
                                                              {"TruckLong", "a truck"},
                                                              {"LiftBackTruck", "the truck's load"},
                                                              {"Crane", "the crane's pipes"}};
  for (const auto& [id, what] : kWhat)
    if (crashedInto == id) return std::string("You ran into ") + what + ". Try again!";
  return "You ran into an obstacle. Try again!";
}

void GameOverScreen::InitGameoverValues(bool isWin) {
  const float now = eng::Time::time();
  // If the screen is created at 0 and filled in at 31, 50 and 62 seconds, the first and last calls
  // ask for an advert; the middle one comes only 19 seconds after the previous request. The time
  // is stamped even when there is no ads manager.
  if (now - lastDisplayTime > kInterstitialInterval) {
    lastDisplayTime = now;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
  }
  if (levelWinBase) levelWinBase->SetActive(isWin);
  if (levelFailBase) levelFailBase->SetActive(!isWin);
  if (eng::Text* caption = failCaption.get(); caption && !isWin) {
    LevelManager* level = LevelManager::Instance();
    const PlayerControl* player = level ? level->playerControl.get() : nullptr;
    // Without a level or a player there is no cause to read, so the caption falls back to the one
    // for being caught.
    caption->SetText(player ? FailCaption(player->isFallCrash(), player->crashedInto()) : FailCaption(false, ""));
  }
  PlayHighlights(isWin ? winGO : failGO);
  // Retry uses this copy, so it restarts the level number held when the screen was filled in, even
  // if the saved one changes afterwards. The caption below is taken from a different, zero-based
  // index, hence the added 1.
  if (LocalDataManager* data = LocalDataManager::Instance()) currLevel = data->PlayerLevel();
  if (levelNo) levelNo->SetText("Level : " + std::to_string(GlobalClass::currLevelIndex + 1));
}

// Plays the highlights in sequence: the first element punches while the second is hidden, then the
// second appears and punches in turn. Elements past the second only have their scale reset.
void GameOverScreen::PlayHighlights(const std::vector<eng::Ref<eng::Transform>>& set) {
  for (const auto& ref : set)
    if (eng::Transform* t = ref.get()) {
      // A sequence still playing from the last filling-in gives way to this one.
      eng::Tweens::Kill(*t);
      // A tween killed halfway leaves the element at an in-between scale, so it is put back to one
      // before a new punch starts from it.
      t->SetLocalScale(eng::Vector3::One());
    }
  if (set.size() < 2 || !set[0] || !set[1]) {
    eng::Log::Warning("GameOverScreen: a highlight set needs two elements", &gameObject());
    return;
  }
  eng::Ref<eng::Transform> second = set[1];
  second->gameObject().SetActive(false);
  // The callback runs half a second later, when the element may be gone, so it captures a
  // reference and checks it again instead of holding a raw pointer.
  eng::Tweens::PunchScale(*set[0], eng::Vector3::One(), kPunchSeconds, kPunchVibrato, 1).OnComplete([second] {
    eng::Transform* t = second.get();
    if (!t) return;
    t->gameObject().SetActive(true);
    eng::Tweens::PunchScale(*t, eng::Vector3::One(), kPunchSeconds, kPunchVibrato, 1);
  });
}

void GameOverScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  GamePlayManager* gm = GamePlayManager::Instance();
  const std::string& name = button.name();
  if (name == "Retry") {
    OnNextRetry();
    // Retry names the level to load, while Next leaves the choice to the manager's default.
    if (gm) gm->InitializeLevel(true, currLevel);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Retry(GlobalClass::currLevelIndex);
  } else if (name == "Next") {
    OnNextRetry();
    if (gm) gm->InitializeLevel(true);
  } else if (name == "Home") {
    OnNextRetry();
    if (MenuScreen* menu = MenuScreen::Instance()) menu->InitScreen();
    if (gm) gm->InitializeLevel(false);
  } else if (name == "Settings") {
    // Settings opens without OnNextRetry, so this screen stays up and no level is loaded.
    if (SettingsScreen* settings = SettingsScreen::Instance()) settings->InitScreen();
  }
}

void GameOverScreen::OnNextRetry() {
  if (CameraManager* cam = CameraManager::Instance()) cam->ResetCamera();
  if (LoadingScreen* loading = LoadingScreen::Instance()) loading->InitScreen();
  ExitScreen();
}

}  // namespace game

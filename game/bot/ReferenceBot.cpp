#include "game/bot/ReferenceBot.h"

#include <algorithm>
#include <cmath>

#include "eng/core/Engine.h"
#include "eng/input/VirtualAxes.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/ui/Button.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEventSystem.h"
#include "game/bot/ReferenceBotPlanner.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/ScreenBase.h"

namespace game {
namespace {

constexpr const char* kAxisH = "PlayerHorizontal";
constexpr const char* kAxisV = "PlayerVertical";
constexpr const char* kBotSource = "bot";
constexpr float kPressInterval = 0.25f;  // a person does not tap faster than this
constexpr float kCarryPace = 5.f;        // his run with her in his arms, units per second
constexpr float kWalkPace = 2.5f;        // before the grab the stick gives half a stride
constexpr float kStuckDistance = 0.7f;
constexpr float kStuckTime = 2.f;
constexpr float kAvoidTime = 1.f;

eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }

bool ScreenAccepting(ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }

}  // namespace

bool ReferenceBot::PressButtonInScreens(const std::string& name) {
  // A tap at the button's centre, as a finger gives it, and only on a button a finger can reach
  // now: one covered by a popup or an ad is left alone rather than tapping what lies over it.
  eng::UIEventSystem& ui = eng::UIEventSystem::Get();
  for (eng::Button* b : eng::Engine::Get().FindObjectsOfType<eng::Button>()) {
    if (!b->isActiveAndEnabled() || b->name() != name) continue;
    eng::Vector2 at = eng::RectTransform::FrameOf(b->transform()).ScreenRect().center();
    if (ui.PressTargetAt(at) != b) return false;
    return ui.ClickButton(name) == eng::UIClickResult::Clicked;
  }
  return false;
}

bool ReferenceBot::Visible(const char* objectName) const {
  eng::GameObject* go = eng::Engine::Get().FindObject(objectName);
  return go && go->activeInHierarchy();
}

void ReferenceBot::Update() {
  float now = eng::Time::time();
  MenuScreen* menu = MenuScreen::Instance();
  GameOverScreen* over = GameOverScreen::Instance();

  if (ScreenAccepting(over)) {
    eng::VirtualAxes::Set(kAxisH, 0, kBotSource);
    eng::VirtualAxes::Set(kAxisV, 0, kBotSource);
    if (!gameOverSeen_) {
      gameOverSeen_ = true;
      BotRun run;
      run.levelNumber = levelAtStart_ + 1;
      // A level that could not be played ends as a lost run that never started.
      if (GamePlayManager* gm = GamePlayManager::Instance(); gm && gm->unplayableShown != unplayableSeen_) {
        unplayableSeen_ = gm->unplayableShown;
        if (runStart_ < 0) run.levelNumber = gm->lastUnplayableLevel + 1;
      }
      run.won = over->levelWinBase && over->levelWinBase->activeSelf();
      run.seconds = runStart_ >= 0 ? now - runStart_ : 0;
      runs.push_back(run);
      if (onRun) onRun(run, static_cast<int>(runs.size()));
      if (static_cast<int>(runs.size()) >= runsWanted) {
        eng::Engine::Get().RequestQuit();
        return;
      }
    }
    if (now - lastPress_ > kPressInterval && press(!runs.back().won ? "Retry" : homeAfterWin ? "Home" : "Next")) {
      lastPress_ = now;
      gameOverSeen_ = false;
      runStart_ = -1;
    }
    return;
  }

  if (ScreenAccepting(menu)) {
    // A person takes the menu in for a moment before pressing "Play".
    if (menuSince_ < 0) menuSince_ = now;
    if (now - menuSince_ > kPressInterval && now - lastPress_ > kPressInterval && press("Play")) lastPress_ = now;
    return;
  }
  menuSince_ = -1;

  if (takeContinue && Visible("Reward") && now - lastPress_ > kPressInterval) {
    if (press("Reward")) lastPress_ = now;
  }
  Steer();
}

void ReferenceBot::Steer() {
  auto stop = [] {
    eng::VirtualAxes::Set(kAxisH, 0, kBotSource);
    eng::VirtualAxes::Set(kAxisV, 0, kBotSource);
  };
  LevelManager* level = LevelManager::Instance();
  PlayerControl* player = level ? level->playerControl.get() : nullptr;
  GirlCharacter* girl = level ? level->girlControl.get() : nullptr;
  if (!player || !player->gameObject().activeInHierarchy() || !level->isReady) return stop();
  const float now = eng::Time::time();
  eng::Vector3 me = player->transform().position();
  if (runStart_ < 0) {
    runStart_ = now;
    levelAtStart_ = GlobalClass::currLevelIndex;
    sight_.Forget();
    lastWay_ = {};
    avoidUntil_ = -1;
    stuckFrom_ = me;
    stuckSince_ = now;
  }
  sight_.Look(*level, now, eng::Time::deltaTime());

  // She is carried when she moves with the runner, up in his arms.
  bool carried = girl && eng::Vector3::Distance(Flat(girl->transform().position()), Flat(me)) < 1.2f &&
                 girl->transform().position().y > me.y + 0.4f;
  if (carried && standStillAfterGrab) return stop();
  if (carried != wasCarrying_) {
    wasCarrying_ = carried;
    stuckFrom_ = me;
    stuckSince_ = now;
  }

  bot::Situation s;
  s.me = me;
  s.goal = carried ? level->EscapeCopterPos() : (girl ? girl->transform().position() : me);
  s.speed = carried ? kCarryPace : kWalkPace;
  s.chased = carried;
  s.now = now;
  s.lastWay = lastWay_;
  if (now < avoidUntil_) {
    s.avoidWay = avoidWay_;
    s.mayStand = avoidWay_.Magnitude() > 0;
  }
  eng::NavigationSystem* nav = eng::NavigationSystem::Find();
  bot::Way way = bot::ChooseWay(s, sight_, nav ? &nav->mesh() : nullptr);

  // Pushing one way for a while without getting anywhere (against a prop, into a corner), or
  // standing about: he shuns that for a moment and lets the next best take him on.
  if (eng::Vector3::Distance(Flat(me), Flat(stuckFrom_)) > kStuckDistance) {
    stuckFrom_ = me;
    stuckSince_ = now;
  } else if (now - stuckSince_ > kStuckTime) {
    avoidWay_ = way.dir;
    avoidUntil_ = now + kAvoidTime;
    stuckSince_ = now;
  }
  lastWay_ = way.dir;

  // Before the grab the stick gives half a stride at most; a shorter push keeps the heading true.
  const float push = carried ? 1.f : 0.5f;
  eng::VirtualAxes::Set(kAxisH, way.dir.x * push, kBotSource);
  eng::VirtualAxes::Set(kAxisV, way.dir.z * push, kBotSource);
}

}  // namespace game

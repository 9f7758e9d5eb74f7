#include "game/tools/ReferenceBot.h"

#include "engine/core/Engine.h"
#include "engine/input/VirtualAxes.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/ThirdPersonUserControl.h"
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

eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }

bool ScreenAccepting(ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }

}  // namespace

bool ReferenceBot::PressButtonInScreens(const std::string& name) {
  eng::GameObject* button = eng::Engine::Get().FindObject(name);
  if (!button) return false;
  ScreenBase* screen = button->GetComponentInParent<ScreenBase>();
  if (!screen) return false;
  screen->ButtonClick(*button);
  return true;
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
      run.won = over->levelWinBase && over->levelWinBase->activeSelf();
      run.seconds = runStart_ >= 0 ? now - runStart_ : 0;
      runs.push_back(run);
      if (onRun) onRun(run, static_cast<int>(runs.size()));
      if (static_cast<int>(runs.size()) >= runsWanted) {
        eng::Engine::Get().RequestQuit();
        return;
      }
    }
    if (now - lastPress_ > kPressInterval && press(runs.back().won ? "Next" : "Retry")) {
      lastPress_ = now;
      gameOverSeen_ = false;
      runStart_ = -1;
    }
    return;
  }

  if (ScreenAccepting(menu)) {
    if (now - lastPress_ > kPressInterval && press("Play")) lastPress_ = now;
    return;
  }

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
  if (runStart_ < 0) {
    runStart_ = eng::Time::time();
    levelAtStart_ = GlobalClass::currLevelIndex;
  }

  eng::Vector3 me = player->transform().position();
  // She is carried when she moves with the runner, up in his arms.
  bool carried = girl && eng::Vector3::Distance(Flat(girl->transform().position()), Flat(me)) < 1.2f &&
                 girl->transform().position().y > me.y + 0.4f;
  if (carried && standStillAfterGrab) return stop();
  eng::Vector3 goal = carried ? level->EscapeCopterPos() : (girl ? girl->transform().position() : me);

  eng::Vector3 dir = Flat(goal - me);
  if (eng::NavigationSystem* nav = eng::NavigationSystem::Find()) {
    eng::NavPath path = nav->mesh().FindPath(me, goal);
    for (size_t i = 1; i < path.corners.size(); ++i) {
      eng::Vector3 d = Flat(path.corners[i] - me);
      if (d.Magnitude() > 0.6f || i + 1 == path.corners.size()) {
        dir = d;
        break;
      }
    }
  }
  dir = dir.Normalized();

  // Keep clear of chasers close by once they give chase.
  if (carried) {
    for (auto& ref : level->aiList) {
      AICharacterControl* ai = ref.get();
      if (!ai || !ai->gameObject().activeInHierarchy()) continue;
      eng::Vector3 away = Flat(me - ai->transform().position());
      float d = away.Magnitude();
      if (d < 3.5f && d > 0.01f) dir += away / d * (1.2f * (3.5f - d) / 3.5f);
    }
    dir = dir.Normalized();
  }
  eng::VirtualAxes::Set(kAxisH, dir.x, kBotSource);
  eng::VirtualAxes::Set(kAxisV, dir.z, kBotSource);
}

}  // namespace game

#include "game/tools/ReferenceBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/VirtualAxes.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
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
      runners_.clear();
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

  // With her in his arms, the crowd ahead is the danger. He picks the lane across the road that
  // keeps farthest from every one of them (nearer ones count more), and keeps to his lane unless
  // another is clearly better, so he does not weave.
  if (carried) {
    eng::Vector3 heading = dir;
    struct Threat {
      float x, ahead, half;
    };
    std::vector<Threat> threats;
    for (auto& ref : level->aiList) {
      AICharacterControl* ai = ref.get();
      if (!ai || !ai->gameObject().activeInHierarchy()) continue;
      eng::Vector3 at = ai->transform().position();
      Runner* r = nullptr;
      for (Runner& known : runners_)
        if (known.who == ai) r = &known;
      if (!r) {
        runners_.push_back(Runner{ai, at});
        r = &runners_.back();
      }
      if (!r->running && eng::Vector3::Distance(Flat(at), Flat(r->first)) > 0.4f) r->running = true;
      // People at the kerb who have not moved are onlookers.
      if (!r->running && std::fabs(at.x) > 4.2f) continue;
      float ahead = eng::Vector3::Dot(Flat(at - me), heading);
      if (ahead < -1.f || ahead > 14.f) continue;
      threats.push_back({at.x, ahead, 0.f});
    }
    // The props' crash-layer blocks ahead count as well, by their width.
    if (level->propParent) {
      for (eng::BoxCollider* box : level->propParent->gameObject().GetComponentsInChildren<eng::BoxCollider>()) {
        if (box->gameObject().layer() != 6 || box->isTrigger()) continue;
        eng::Vector3 at = box->transform().TransformPoint(box->center());
        float ahead = eng::Vector3::Dot(Flat(at - me), heading);
        if (ahead < -1.f || ahead > 8.f || std::fabs(at.x) > 7.f) continue;
        float half = std::fabs(box->size().x * box->transform().lossyScale().x) / 2;
        threats.push_back({at.x, std::max(ahead, 0.f) * 2.f, half + 0.6f});
      }
    }
    if (!threats.empty()) {
      auto clearance = [&](float lane) {
        float worst = 1e9f;
        for (const Threat& t : threats)
          worst = std::min(worst, std::fabs(lane - t.x) - t.half + 0.3f * std::max(t.ahead, 0.f));
        return worst;
      };
      float best = laneGoal_, bestClear = clearance(laneGoal_);
      for (float lane = -5.f; lane <= 5.01f; lane += 0.5f) {
        float c = clearance(lane);
        if (c > bestClear + 0.8f) {
          best = lane;
          bestClear = c;
        }
      }
      laneGoal_ = best;
      eng::Vector3 lateral{laneGoal_ - me.x, 0, 0};
      dir = (heading * 2.5f + lateral).Normalized();
    } else {
      laneGoal_ = me.x;
    }
  }
  if (MovingDangerAhead(me, dir)) return stop();
  // Look ahead for anything of the crash layer the paths do not know of (a truck parked across
  // the course): take the clear way nearest the wanted one. The body is about 0.35 wide.
  auto clear = [&](eng::Vector3 d) {
    eng::Vector3 side = eng::Vector3::Cross(eng::Vector3::Up(), d) * 0.4f;
    for (eng::Vector3 o : {me + side, me, me - side})
      if (eng::Physics::Raycast(o + eng::Vector3{0, 0.5f, 0}, d, 2.2f, 1u << 6)) return false;
    return true;
  };
  if (!clear(dir)) {
    bool found = false;
    for (float turn : {25.f, -25.f, 50.f, -50.f, 75.f, -75.f, 90.f, -90.f}) {
      eng::Vector3 d = eng::Quaternion::AngleAxis(turn, eng::Vector3::Up()) * dir;
      if (clear(d)) {
        dir = d;
        found = true;
        break;
      }
    }
    if (!found) return stop();
  }
  eng::VirtualAxes::Set(kAxisH, dir.x, kBotSource);
  eng::VirtualAxes::Set(kAxisV, dir.z, kBotSource);
}

bool ReferenceBot::MovingDangerAhead(eng::Vector3 me, eng::Vector3 heading) {
  LevelManager* level = LevelManager::Instance();
  if (!level || !level->propParent) {
    seenParts_.clear();
    return false;
  }
  std::vector<std::pair<eng::Ref<eng::Collider>, eng::Vector3>> now;
  bool danger = false;
  float dt = std::max(eng::Time::deltaTime(), 1e-4f);
  for (eng::Collider* c : level->propParent->gameObject().GetComponentsInChildren<eng::Collider>()) {
    if (c->gameObject().layer() != 6 || c->isTrigger() || !c->enabled()) continue;
    eng::Vector3 p = c->transform().TransformPoint(c->center());
    for (auto& [ref, last] : seenParts_) {
      if (ref.get() != c) continue;
      eng::Vector3 v = (p - last) / dt;
      if (v.Magnitude() < 0.8f) break;
      // A moving part near the way ahead, or coming into it: let it pass.
      eng::Vector3 rel = Flat(p - me);
      float ahead = eng::Vector3::Dot(rel, heading);
      float side = std::fabs(eng::Vector3::Dot(rel, eng::Vector3::Cross(eng::Vector3::Up(), heading)));
      if (ahead > -1.f && ahead < 7.f && side < 9.f) danger = true;
      break;
    }
    now.emplace_back(eng::Ref<eng::Collider>(c), p);
  }
  seenParts_ = std::move(now);
  return danger;
}

}  // namespace game

#pragma once
// The real game booted headless and played as a player plays it: levels are chosen with the
// menu's level field and "LoadLevel", started with "Play", and every button is pressed through the
// UI's touch path. The runner is steered with the joystick axes by a small script in the test:
// walk to a point, follow a few points, stop. Every wait is bounded in frames (60 a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "eng/animation/Animator.h"
#include "eng/core/Log.h"
#include "eng/input/VirtualAxes.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/platform/Ads.h"
#include "eng/platform/Analytics.h"
#include "eng/ui/InputField.h"
#include "eng/ui/UIEventSystem.h"
#include "game/camera/CameraManager.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/PlayerDetectTrigger.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/level/LevelManager.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/MenuScreen.h"
#include "tests/game/support/GameHarness.h"

namespace scenarios {

constexpr int kFps = 60;
constexpr int Seconds(float s) { return static_cast<int>(s * kFps + 0.5f); }
// The script's source on the axes, so releasing it leaves any other source alone.
constexpr const char* kStick = "scenario";

inline eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }
inline float FlatDistance(eng::Vector3 a, eng::Vector3 b) { return Flat(a - b).Magnitude(); }

struct ScenarioGame : ::testing::Test {
  std::unique_ptr<testing_support::GameHarness> game;
  std::unique_ptr<eng::LogCapture> log;
  int frame = 0;  // frames run by this test since the boot reached the menu
  // Called after every frame the test runs, on what that frame left.
  std::vector<std::function<void()>> watchers;
  // Rising edges of the continue offer, and the frame of each.
  std::vector<int> offers;
  bool offerWasShown = false;
  // Each crash of the runner: the frame, and what caught him (the diver's name, or "obstacle").
  struct Crash {
    int frame;
    std::string by;
  };
  std::vector<Crash> crashes;
  bool wasCrashed = false;
  // The level's bystanders and where each stood when the run started; the largest move any of
  // them made since, and the first that left its idling.
  std::vector<std::pair<eng::Ref<game::AICharacterControl>, eng::Vector3>> bystanders;
  float bystanderMove = 0;
  std::string bystanderLeftIdle;

  void SetUp() override {
    eng::Log::SetEcho(false);
    eng::Ads::ResetSettings();
    // Short ads: a load takes a moment, a rewarded video a fifth of a second.
    eng::Ads::SetTimings({0.2f, 0.2f, 0.2f});
    log = std::make_unique<eng::LogCapture>();
    game = std::make_unique<testing_support::GameHarness>();
    ASSERT_TRUE(game->BootToMenu()) << "the boot reaches the menu";
    watchers.push_back([this] {
      const bool shown = OfferShown();
      if (shown && !offerWasShown) offers.push_back(frame);
      offerWasShown = shown;
    });
    watchers.push_back([this] {
      game::PlayerControl* p = Player();
      const bool crashed = p && p->isCrashed;
      if (crashed && !wasCrashed) {
        std::string by = "obstacle";
        for (game::AICharacterControl* ai : Crowd())
          if (ai->thisDetectTrigger && ai->thisDetectTrigger->isPlayerDetected) by = ai->gameObject().name();
        crashes.push_back({frame, by});
      }
      wasCrashed = crashed;
    });
    watchers.push_back([this] {
      for (auto& [ref, start] : bystanders) {
        game::AICharacterControl* ai = ref.get();
        if (!ai) continue;
        bystanderMove = std::max(bystanderMove, (ai->transform().position() - start).Magnitude());
        if (bystanderLeftIdle.empty() && (ai->isChaseTarget || ai->waitForTargetInRange || ai->isAttacked))
          bystanderLeftIdle = ai->gameObject().name();
      }
    });
  }
  void TearDown() override {
    eng::VirtualAxes::Release(kStick);
    game.reset();
    log.reset();
    eng::Ads::ResetSettings();
  }

  // ---- Frames ----
  void Step() {
    game->engine().Frame();
    ++frame;
    for (auto& w : watchers) w();
  }
  // Runs frames until `done` holds, at most `maxFrames`; true when it held.
  bool Until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  // ---- What the game shows ----
  static game::LevelManager* Level() { return game::LevelManager::Instance(); }
  static game::PlayerControl* Player() {
    game::LevelManager* level = Level();
    return level ? level->playerControl.get() : nullptr;
  }
  static game::GirlCharacter* Girl() {
    game::LevelManager* level = Level();
    return level ? level->girlControl.get() : nullptr;
  }
  static game::GameplayScreen* Play() { return game::GameplayScreen::Instance(); }
  static game::GameOverScreen* Over() { return game::GameOverScreen::Instance(); }
  static game::MenuScreen* Menu() { return game::MenuScreen::Instance(); }
  static game::CameraManager* Camera() { return game::CameraManager::Instance(); }
  static bool Shown(game::ScreenBase* s) { return s && s->isContentShown(); }
  static bool Accepting(game::ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }
  static bool OfferShown() { return Play() && Play()->rewardVideoGO && Play()->rewardVideoGO->activeInHierarchy(); }
  static bool GameOverShown(bool win) {
    game::GameOverScreen* over = Over();
    return Shown(over) && over->levelWinBase->activeSelf() == win && over->levelFailBase->activeSelf() == !win;
  }
  static bool Click(const std::string& name) {
    return eng::UIEventSystem::Get().ClickButton(name) == eng::UIClickResult::Clicked;
  }
  // The crowd members of the loaded level, in the level's order.
  static std::vector<game::AICharacterControl*> Crowd(std::optional<game::AIType> kind = std::nullopt) {
    std::vector<game::AICharacterControl*> out;
    if (game::LevelManager* level = Level())
      for (auto& ref : level->aiList)
        if (game::AICharacterControl* ai = ref.get(); ai && (!kind || ai->thisType == *kind)) out.push_back(ai);
    return out;
  }
  static game::AICharacterControl* FirstDiver() {
    for (game::AICharacterControl* ai : Crowd())
      if (ai->isAttacked) return ai;
    return nullptr;
  }
  // The level's static crash props (cones, barriers, crates, fences), nearest to `from` first.
  static std::vector<game::TrackProps*> CrashProps(eng::Vector3 from) {
    std::vector<game::TrackProps*> out;
    if (game::LevelManager* level = Level())
      for (auto& ref : level->trackPropList)
        if (game::TrackProps* prop = ref.get();
            prop && !prop->isDynamicProp && prop->gameObject().layer() == game::PlayerControl::kCrashLayer)
          out.push_back(prop);
    std::sort(out.begin(), out.end(), [&](game::TrackProps* a, game::TrackProps* b) {
      return FlatDistance(a->transform().position(), from) < FlatDistance(b->transform().position(), from);
    });
    return out;
  }
  static game::EscapeHelicopter* Heli() {
    game::LevelManager* level = Level();
    if (!level || !level->propParent) return nullptr;
    return level->propParent->gameObject().GetComponentInChildren<game::EscapeHelicopter>();
  }

  // The analytics lines of the events record, in order.
  std::vector<nlohmann::json> AnalyticsEvents() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(game->dataDir() / eng::ServiceEventLog::kFileName);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j["service"] == "analytics") out.push_back(j);
    }
    return out;
  }
  int LevelFails() const {
    int n = 0;
    for (const auto& j : AnalyticsEvents())
      if (j["event"] == "level_end" && j["params"].contains("Level Fail")) ++n;
    return n;
  }

  // ---- Playing ----
  // Types the level's number into the menu's field, loads it with "LoadLevel" and starts it with
  // "Play"; true once the player stands ready to run.
  bool PlayLevel(int number) {
    if (!Until([] { return Accepting(Menu()); }, Seconds(2))) return false;
    if (number != CurrentLevelNumber()) {
      game::MenuScreen* menu = Menu();
      if (!menu->levelInput) return false;
      menu->levelInput->SetText(std::to_string(number));
      if (!Click("LoadLevel")) return false;
      const std::string scene = "Level " + std::to_string(number);
      if (!Until([&] { return game->ActiveSceneName() == scene && Level() && Level()->isReady; }, Seconds(5)))
        return false;
      if (!Until([] { return Accepting(Menu()); }, Seconds(2))) return false;
    }
    bystanders.clear();
    for (game::AICharacterControl* ai : Crowd(game::AIType::ByStander))
      bystanders.emplace_back(eng::Ref<game::AICharacterControl>(ai), ai->transform().position());
    bystanderMove = 0;
    bystanderLeftIdle.clear();
    if (!Click("Play")) return false;
    return Until(
        [] {
          game::PlayerControl* p = Player();
          return p && p->gameObject().activeInHierarchy() && Accepting(Play());
        },
        Seconds(3));
  }
  int CurrentLevelNumber() const {
    const std::string name = game->ActiveSceneName();
    return name.rfind("Level ", 0) == 0 ? std::stoi(name.substr(6)) : 0;
  }

  // The stick toward a point on the ground, at `amount` of its range.
  static void SteerToward(eng::Vector3 point, float amount = 1.f) {
    game::PlayerControl* p = Player();
    if (!p) return;
    eng::Vector3 d = Flat(point - p->transform().position());
    const float m = d.Magnitude();
    d = m > 1e-4f ? d * (amount / m) : eng::Vector3::Zero();
    eng::VirtualAxes::Set("PlayerHorizontal", d.x, kStick);
    eng::VirtualAxes::Set("PlayerVertical", d.z, kStick);
  }
  static void LetGo() {
    eng::VirtualAxes::Set("PlayerHorizontal", 0, kStick);
    eng::VirtualAxes::Set("PlayerVertical", 0, kStick);
  }
  // Follows the points in turn (each reached within `within` on the ground), steering every frame,
  // until `done` holds; true when it held within `maxFrames`.
  bool Follow(std::vector<eng::Vector3> points, const std::function<bool()>& done, int maxFrames, float within = 0.6f) {
    size_t next = 0;
    const bool ok = Until(
        [&] {
          if (done()) return true;
          game::PlayerControl* p = Player();
          if (!p) return false;
          while (next + 1 < points.size() && FlatDistance(p->transform().position(), points[next]) < within) ++next;
          SteerToward(points[next]);
          return false;
        },
        maxFrames);
    LetGo();
    return ok;
  }
  static game::AICharacterControl* NearestFollower() {
    game::PlayerControl* p = Player();
    game::AICharacterControl* best = nullptr;
    for (game::AICharacterControl* ai : Crowd(game::AIType::Follower))
      if (!best || FlatDistance(ai->transform().position(), p->transform().position()) <
                       FlatDistance(best->transform().position(), p->transform().position()))
        best = ai;
    return best;
  }
  static bool AnyoneChasing() {
    for (game::AICharacterControl* ai : Crowd())
      if (ai->isChaseTarget || ai->isAttacked) return true;
    return false;
  }
  // Walks toward the nearest follower until the crowd gives chase (or he crashes on the way),
  // then lets go of the stick; true when someone chases him.
  bool DrawAChaser(int maxFrames = Seconds(10)) {
    game::AICharacterControl* follower = NearestFollower();
    if (!follower) return false;
    Until(
        [&] {
          if (AnyoneChasing() || Player()->isCrashed) return true;
          SteerToward(follower->transform().position());
          return false;
        },
        maxFrames);
    LetGo();
    return AnyoneChasing();
  }

  // Walks to the carried character by her position and lets go of the stick at the grab; true
  // once the lift is over and he carries her.
  bool GrabHer(int maxFrames = Seconds(15)) {
    game::GirlCharacter* girl = Girl();
    if (!girl) return false;
    const bool grabbed = Until(
        [&] {
          if (Player()->isPickedUp) return true;
          SteerToward(girl->transform().position());
          return false;
        },
        maxFrames);
    LetGo();
    return grabbed && Until([] { return Player()->isLiftComplete() || Player()->isCrashed; }, Seconds(4)) &&
           !Player()->isCrashed;
  }
};

}  // namespace scenarios

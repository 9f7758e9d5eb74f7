// The twelve shipped levels, loaded through the real game.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "eng/navigation/NavigationSystem.h"
#include "eng/platform/Analytics.h"
#include "eng/render/Camera.h"
#include "eng/render/Light.h"
#include "game/camera/CameraManager.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SettingLook.h"
#include "game/level/TrackPiece.h"
#include "game/screens/GameplayScreen.h"
#include "tests/game/support/GameHarness.h"

using testing_support::GameHarness;

namespace {

// The analytics service's level starts in the events record so far.
int LevelStartEvents(const GameHarness& game) {
  int n = 0;
  // A record that can't be opened yields no lines, so the count is 0 rather than an error.
  std::ifstream in(game.dataDir() / eng::ServiceEventLog::kFileName);
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a malformed line comes back as a discarded value, which
    // is_object() rejects, so one bad line can't end the count.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    // The is_object() test has to come first, because value() throws on JSON that is not an
    // object.
    if (j.is_object() && j.value("service", "") == "analytics" && j.value("event", "") == "level_start") ++n;
  }
  return n;
}

}  // namespace

// Loads the levels one after another in the same running game, so each one is also built on top of
// what its predecessor left behind.
TEST(ShippedLevels, EachBuildsWithKnownTemplatesAndAReachableGoal) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  std::set<std::string> places;
  for (int i = 0; i < 12; ++i) {
    // A fresh capture for each level ties an "Unknown " message to the index that caused it.
    eng::LogCapture log;
    // Indices start at 0 and scene names at 1, so index 0 must load "Level 1" and index 11 "Level
    // 12".
    ASSERT_TRUE(gm->InitializeLevel(false, i)) << "level index " << i;
    const std::string scene = "Level " + std::to_string(i + 1);
    // The scene name alone is not enough: the checks below read lists and controls, so the wait
    // also needs a level manager that exists and reports ready.
    ASSERT_TRUE(game.RunUntil([&] {
      auto* lm = game::LevelManager::Instance();
      return game.ActiveSceneName() == scene && lm && lm->isReady;
    })) << "level index "
        << i << " reports ready";
    EXPECT_FALSE(log.ContainsSubstring("Unknown ")) << "level index " << i << " names an unknown template";
    auto* level = game::LevelManager::Instance();
    EXPECT_EQ(game.ActiveSceneName(), "Level " + std::to_string(i + 1));
    // These two are fatal checks because both controls are dereferenced further down for the
    // path's start and goal.
    ASSERT_TRUE(level->playerControl) << i;
    ASSERT_TRUE(level->girlControl) << i;
    EXPECT_FALSE(level->aiList.empty()) << i;
    EXPECT_FALSE(level->camList.empty()) << i;
    // The level is seen in its place's light: the camera has the sky and fog of its pieces.
    ASSERT_FALSE(level->trackPieceList.empty());
    // The last piece's look serves as the reference. Every piece is compared with it below, and
    // the camera and light must match it too.
    const game::SettingLook* look = level->trackPieceList.back()->gameObject().GetComponent<game::SettingLook>();
    ASSERT_TRUE(look) << i;
    places.insert(look->settingName);
    for (auto& piece : level->trackPieceList)
      EXPECT_EQ(piece->gameObject().GetComponent<game::SettingLook>()->settingName, look->settingName)
          << "one place a level, index " << i;
    eng::Camera* camera = eng::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->skyTopColor(), look->look.skyTop) << i;
    EXPECT_EQ(camera->fogColor(), look->look.fogColor) << i;
    EXPECT_EQ(eng::Light::main()->color(), look->look.sunColor) << i;
    EXPECT_EQ(eng::Light::ambientSky(), look->look.ambientSky) << i;
    eng::Vector3 start = level->playerControl->transform().position();
    eng::Vector3 heli = level->EscapeCopterPos();
    // The comparison is strict, so the helicopter must stand higher than 2: a y of 2.5 gives 5.5
    // and passes, while exactly 2 gives 5 and fails.
    EXPECT_GT(heli.y + 3.f, 5.f) << "the lift-off takes the helicopter above 5 (level index " << i << ")";
    eng::NavMesh& mesh = eng::NavigationSystem::Get().mesh();
    // Both goals are tried from the player's start. The helicopter's own height is replaced by 0,
    // so the path is asked for at ground height below it, not up in the air.
    for (eng::Vector3 goal : {level->girlControl->transform().position(), eng::Vector3{heli.x, 0, heli.z}}) {
      eng::NavPath path = mesh.FindPath(start, goal);
      EXPECT_EQ(path.status, eng::NavPathStatus::Complete) << "level index " << i << " goal z " << goal.z;
    }
  }
  // Comparing whole sets catches both a place that no level uses and a setting name outside these
  // four.
  EXPECT_EQ(places, (std::set<std::string>{"City", "Harbour", "Park", "Night"})) << "every place has its levels";
}

// Requests the same level twice, first without and then with auto-start, and compares the event
// count, the screen, the camera and the analytics record after each.
TEST(ShippedLevels, RequestWithoutAutoStartWaitsAndWithAutoStartStartsOnce) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  int starts = 0;
  struct Counter {
    int* n;
    void Hear() { ++*n; }
  } counter{&starts};
  // Subscribing after the boot keeps any start raised on the way to the menu out of the count.
  game::EventBroker::Act_StartLevel.Subscribe(game::GameEvent::Bind(&counter, &Counter::Hear));
  int before = gm->playCount;
  auto readyIn = [&](const char* scene) {
    return game.RunUntil([&] {
      auto* lm = game::LevelManager::Instance();
      return game.ActiveSceneName() == scene && lm && lm->isReady;
    });
  };
  const eng::Transform& camera = game::CameraManager::Instance()->transform();
  // This is a copy, whereas camera above is a reference to the live transform; a second reference
  // would always compare equal to itself.
  const eng::Vector3 cameraAtMenu = camera.position();
  const int levelStartsSent = LevelStartEvents(game);
  ASSERT_TRUE(gm->InitializeLevel(false, 2));
  ASSERT_TRUE(readyIn("Level 3"));
  // Extra frames after the level is ready give a late start the chance to show up before the zero
  // is checked.
  game.Frames(30);
  EXPECT_EQ(starts, 0) << "without auto-start the level waits";
  EXPECT_FALSE(game::GameplayScreen::Instance()->isContentShown()) << "no gameplay screen";
  EXPECT_EQ(LevelStartEvents(game), levelStartsSent) << "no level start sent to analytics";
  EXPECT_EQ(camera.position(), cameraAtMenu) << "the camera stays where the menu put it";
  ASSERT_TRUE(gm->InitializeLevel(true, 2));
  // The scene is already "Level 3" and ready from the first request, so without this frame the
  // wait below could be met by the old level.
  game.Frames(1);
  ASSERT_TRUE(readyIn("Level 3"));
  game.Frames(5);
  EXPECT_EQ(starts, 1) << "auto-start raises the start-level event once";
  EXPECT_EQ(LevelStartEvents(game), levelStartsSent + 1) << "and the start reaches analytics";
  EXPECT_EQ(gm->playCount, before + 2) << "every request counts, also of the same level";
}

TEST(ShippedLevels, RefusedRequestsChangeNothing) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  const int plays = gm->playCount;
  struct Case {
    const char* name;
    std::string text;
    int index;
  };
  // An empty text means the stored definitions stay as they are and the index itself is the fault:
  // valid ones run from 0 to 11, so 12 is one past the end.
  std::vector<Case> cases = {
      {"not JSON", "{\"level_id\": \"1\",\n  \"TrackPiece\": [ }", 0}, {"out of range", "", 12}, {"negative", "", -1}};
  for (const Case& c : cases) {
    eng::LogCapture log;
    // The whole array is copied and put back after each case, so the broken text can't leak into
    // the next one.
    std::vector<std::string> saved = gm->levelDefArray;
    // The cast runs just for a case that has a text, so -1 is never turned into a huge unsigned
    // index.
    if (!c.text.empty()) gm->levelDefArray[static_cast<size_t>(c.index)] = c.text;
    EXPECT_FALSE(gm->InitializeLevel(true, c.index)) << c.name;
    game.Frames(3);
    EXPECT_EQ(game.ActiveSceneName(), "Level 1") << c.name << ": the loaded level stays";
    EXPECT_EQ(gm->playCount, plays) << c.name;
    EXPECT_FALSE(log.Records().empty()) << c.name << ": the refusal is logged";
    gm->levelDefArray = saved;
  }
  // Wrong types everywhere and unknown templates build what they can, without a crash.
  gm->levelDefArray[1] = R"({"level_id": 5, "TrackPiece": {"x": 1}, "TrackProp": [{"PropID": "Nope"}],
    "AiChar": [7, {"AiID": ["x"]}], "GirlChar": "her", "PlayerChar": {"playerID": "Ghost"}, "NavBaker": 3})";
  eng::LogCapture log;
  // Unlike the cases above, this text parses as JSON, so the request is accepted although its
  // contents are unusable.
  ASSERT_TRUE(gm->InitializeLevel(false, 1));
  ASSERT_TRUE(game.RunUntil([&] {
    auto* lm = game::LevelManager::Instance();
    return game.ActiveSceneName() == "Level 2" && lm && lm->isReady;
  }));
  EXPECT_TRUE(log.Contains("Unknown Nope"));
  EXPECT_TRUE(log.Contains("Unknown Ghost"));
  // The unknown player template leaves this reference empty while the level still reports ready,
  // so code that runs after loading can't take a player for granted.
  EXPECT_FALSE(game::LevelManager::Instance()->playerControl);
}

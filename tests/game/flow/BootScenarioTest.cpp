// The spine of the game, played headless: boot, the player's record, the menu, the level request,
// the end of a run.
#include <gtest/gtest.h>

#include <set>

#include "eng/settings/StoredSettings.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "tests/game/support/GameHarness.h"

using testing_support::GameHarness;

namespace {

// Prefix of the game's stored keys; isFirstTime is stored without it.
const std::string kId = "com.velmor.brackwin";

// Keeps only the keys, so a comparison covers exactly which entries exist, whatever their order or
// values.
std::set<std::string> StoredKeys(eng::StoredSettings& s) {
  std::set<std::string> keys;
  for (auto& e : s.List()) keys.insert(e.key);
  return keys;
}

// Opens the file through a store of its own, so it shows what has reached the disk and not what a
// running game still holds in memory.
std::vector<eng::StoredSettings::Entry> ReadStore(const std::filesystem::path& dir) {
  eng::StoredSettings s;
  s.Open((dir / "settings.db").string());
  return s.List();
}

}  // namespace

// The starting credit of 20000 and level 0 are in the player's record, yet neither has a key in
// the store. The set is compared as a whole, so an extra key fails the test just as a missing one
// does.
TEST(BootScenario, FirstRunWritesTheDefaultsButNotTheCredit) {
  eng::Log::SetEcho(false);
  GameHarness game;
  // Has to exist before the boot, whose log lines are checked below.
  eng::LogCapture log;
  ASSERT_TRUE(game.BootToMenu()) << "the boot reaches the menu with the level loaded";
  EXPECT_EQ(game.ActiveSceneName(), "Level 1");
  EXPECT_TRUE(log.Contains("Player Level :0"));
  EXPECT_TRUE(log.Contains("first time saving"));

  std::set<std::string> expected = {"isFirstTime",     kId + ".VibLevel", kId + ".SoundVol",
                                    kId + ".upgrade1", kId + ".upgrade2", kId + ".upgrade3"};
  EXPECT_EQ(StoredKeys(game.engine().app().settings()), expected);
  auto* data = game::LocalDataManager::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->PlayerCredit(), 20000);
  EXPECT_EQ(data->PlayerLevel(), 0);
  EXPECT_EQ(game::GlobalClass::SoundVoulme, 1);
  EXPECT_EQ(game::GlobalClass::VibrationLevel, 1);
  EXPECT_EQ(game::PreloaderScreen::Instance(), nullptr) << "the preloader is gone after the hand-off";

  // The pause time is looked for in the file, so the game has to quit before the store is read.
  game.Quit();
  auto stored = ReadStore(game.dataDir());
  bool pause = false;
  for (auto& e : stored) pause |= e.key == kId + ".PauseTime";
  EXPECT_TRUE(pause) << "quitting stores the pause time";
}

// The preloader hands over exactly once: one data load, one menu, one level request, and the
// preloader gone, however long the game then runs.
TEST(BootScenario, ThePreloaderHandsOverExactlyOnce) {
  eng::Log::SetEcho(false);
  GameHarness game;
  eng::LogCapture log;
  ASSERT_TRUE(game.BootToMenu());
  // Gives a preloader that was still at work the time to hand over again, which would push the
  // counts below past 1.
  game.Frames(120);
  EXPECT_EQ(log.Count("Player Level :0"), 1) << "the record is loaded once";
  EXPECT_EQ(game::GamePlayManager::Instance()->playCount, 1) << "one level request, behind the menu";
  EXPECT_EQ(game::MainDirector::instance()->assetSweeps, 1) << "one level load reported";
  EXPECT_EQ(game::PreloaderScreen::Instance(), nullptr);
  EXPECT_EQ(game.ActiveSceneName(), "Level 1");
}

TEST(BootScenario, SecondRunStoresNothingWhileLoading) {
  eng::Log::SetEcho(false);
  testing_support::TempDir dir;
  {
    // The inner scope ends the first game before its file is read and before the second one opens
    // the same folder.
    GameHarness first(dir.Path());
    ASSERT_TRUE(first.BootToMenu());
  }
  auto before = ReadStore(dir.Path());
  {
    GameHarness second(dir.Path());
    eng::LogCapture log;
    ASSERT_TRUE(second.BootToMenu());
    EXPECT_FALSE(log.Contains("first time saving"));
    // Forces anything changed in memory out to the file; without it a write made while loading
    // could go unnoticed.
    second.engine().app().settings().Save();
    auto during = ReadStore(dir.Path());
    // Must hold before the loop, which indexes both lists by the size of the first.
    ASSERT_EQ(during.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(during[i].key, before[i].key);
      EXPECT_EQ(during[i].value, before[i].value) << during[i].key;
    }
  }
}

// Stored levels count from 0 and scene names from 1, so 7 plays "Level 8". A win stores the next
// index, and after 11, the twelfth level, it goes back to 0.
TEST(BootScenario, StoredLevelIsResumedAndAWinAdvancesIt) {
  eng::Log::SetEcho(false);
  struct Case {
    int stored;
    const char* scene;
    int afterWin;
  };
  for (Case c : {Case{7, "Level 8", 8}, Case{11, "Level 12", 0}, Case{0, "Level 1", 1}}) {
    testing_support::TempDir dir;
    {
      eng::Engine tmp;
      eng::StoredSettings s;
      s.Open(dir.File("settings.db"));
      s.SetInt(kId + ".playerLevel", c.stored);
      // Marks the store as one that has been through a first run, so that the level seeded above
      // is what the boot finds.
      s.SetInt("isFirstTime", 0);
      s.Save();
    }
    GameHarness game(dir.Path());
    ASSERT_TRUE(game.BootToMenu());
    EXPECT_EQ(game.ActiveSceneName(), c.scene);
    game::MainDirector::instance()->OnGameOver(true);
    auto* over = game::GameOverScreen::Instance();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->currLevel, c.stored) << "the game-over screen reads the level before the level-up";
    // The default of -1 tells a missing key from a stored 0, which is the right answer when level
    // 11 is won.
    EXPECT_EQ(game.engine().app().settings().GetInt(kId + ".playerLevel", -1), c.afterWin);
    // Read while the game is still running, so the new level must already be in the file without a
    // quit.
    auto stored = ReadStore(dir.Path());
    for (auto& e : stored) {
      if (e.key == kId + ".playerLevel") {
        EXPECT_EQ(e.value, std::to_string(c.afterWin)) << "flushed at once";
      }
    }
  }
}

TEST(BootScenario, ALossKeepsTheLevel) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  game::MainDirector::instance()->OnGameOver(false);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 0);
  // The key is absent altogether: a loss does not even store the unchanged 0.
  EXPECT_FALSE(game.engine().app().settings().HasKey(kId + ".playerLevel"));
}

TEST(BootScenario, OnlyRootsPresentAndActiveAtBootSurvive) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  eng::Engine& e = game.engine();
  EXPECT_NE(e.FindObject("GamePlayManager"), nullptr);
  eng::GameObject::Create("LateRoot");  // made after the director: lives in the level scene
  // Asks for index 3, which is the scene "Level 4".
  ASSERT_TRUE(game::GamePlayManager::Instance()->InitializeLevel(false, 3));
  // The scene change is checked only after a frame has run. LateRoot goes with the old scene,
  // while the roots from the boot stay.
  game.Frames(1);
  EXPECT_EQ(game.ActiveSceneName(), "Level 4");
  EXPECT_EQ(e.FindObject("LateRoot"), nullptr);
  EXPECT_NE(e.FindObject("GameOverScreen"), nullptr);
}

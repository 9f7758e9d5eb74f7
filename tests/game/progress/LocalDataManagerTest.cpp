/*
 * Checks how the player's stored data is read, changed and written back through the application's
 * settings. The fixture gives the engine an application identifier, because several of the stored
 * keys begin with it, and creates the data manager in a loaded scene. The tests put values
 * straight into the settings or the manager, call one operation, and then read the settings again
 * to see what was really stored. Global values are reset before each test, since they outlive the
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include "apps/start/StartGame.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/settings/StoredSettings.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"

using namespace game;

namespace {

const std::string kId = app::kApplicationIdentifier;

struct DataFixture : ::testing::Test {
  eng::Engine engine;
  LocalDataManager* data = nullptr;
  void SetUp() override {
    eng::Log::SetEcho(false);
    GlobalClass::ResetToDefaults();
    // The stored keys start with the application's identifier: the game's, as its start gives it.
    engine.SetApplication(std::make_unique<eng::Application>(app::kApplicationIdentifier));
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    data = &eng::GameObject::Create("Data").AddComponent<LocalDataManager>();
  }
  void TearDown() override { eng::Log::SetEcho(true); }
  eng::StoredSettings& prefs() { return engine.app().settings(); }
};

}  // namespace

// A text that is not a plain signed 64-bit number falls back to 20000, and the next save replaces
// the bad text with it. Even "+7" and a number too large for 64 bits count as bad.
TEST_F(DataFixture, CreditTextsLoadAndStoreBack) {
  struct Case {
    const char* stored;
    int64_t loaded;
    const char* storedBack;
  };
  for (Case c : {Case{"-5", -5, "-5"}, Case{"9223372036854775807", INT64_MAX, "9223372036854775807"},
                 Case{"12abc", 20000, "20000"}, Case{"", 20000, "20000"}, Case{"99999999999999999999", 20000, "20000"},
                 Case{"+7", 20000, "20000"}}) {
    prefs().SetString(kId + ".PlayerCredit", c.stored);
    data->Load();
    EXPECT_EQ(data->PlayerCredit(), c.loaded) << c.stored;
    data->SaveCredits();
    EXPECT_EQ(prefs().GetString(kId + ".PlayerCredit", "?"), c.storedBack) << c.stored;
  }
}

// Levels are counted from 0, so 10 goes to 11, the last one, and 11 goes back to 0.
TEST_F(DataFixture, LevelUpWrapsAfterTheTwelfthLevel) {
  for (auto [from, to] : {std::pair{0, 1}, std::pair{10, 11}, std::pair{11, 0}}) {
    data->GetPlayerData().playerLevel = from;
    data->OnLevelUp();
    EXPECT_EQ(prefs().GetInt(kId + ".playerLevel", -1), to) << from;
  }
}

TEST_F(DataFixture, SetUpgradeStoresAllThree) {
  // Just the second upgrade is set, yet the other two keys appear as well, with their starting
  // value of 1.
  data->GetPlayerData().SetUpgrade2(4);
  EXPECT_EQ(prefs().GetInt(kId + ".upgrade1", -1), 1);
  EXPECT_EQ(prefs().GetInt(kId + ".upgrade2", -1), 4);
  EXPECT_EQ(prefs().GetInt(kId + ".upgrade3", -1), 1);
}

TEST_F(DataFixture, BlankStoredNameGivesARandomNameInMemoryOnly) {
  prefs().SetString("PlayerName", " ");
  // The name is also held in a global; clearing it makes the getter go back to the stored text.
  GlobalClass::PlayerName.reset();
  std::string name = data->PlayerName();
  ASSERT_EQ(name.rfind("player ", 0), 0u) << name;
  // The prefix "player " is 7 characters long, so the number starts at position 7.
  int n = std::stoi(name.substr(7));
  EXPECT_GE(n, 0);
  EXPECT_LE(n, 99);
  EXPECT_EQ(prefs().GetString("PlayerName", "?"), " ") << "the stored name is left alone";
}

TEST_F(DataFixture, FirstTimeIsTrueOnce) {
  // The first call also stores 0, which is what makes the second one answer false.
  EXPECT_TRUE(data->IsFirstTime());
  EXPECT_FALSE(data->IsFirstTime());
  EXPECT_EQ(prefs().GetInt("isFirstTime", -1), 0);
}

TEST(LocalDataManagerFormat, PauseTimeLooksLikeADateAndATime) {
  // Only the shape is checked, not the exact text of this moment.
  std::string t = LocalDataManager::FormatPauseTime(0);
  EXPECT_NE(t.find('/'), std::string::npos) << t;
  EXPECT_NE(t.find(':'), std::string::npos) << t;
  EXPECT_TRUE(t.ends_with("AM") || t.ends_with("PM")) << t;
}

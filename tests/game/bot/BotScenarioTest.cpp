// The real game played headless by the reference bot: boot, menu, "Play", a run to the
// helicopter, the game-over screen and the stored level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eng/settings/StoredSettings.h"
#include "game/bot/ReferenceBot.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelDefinition.h"
#include "game/progress/LocalDataManager.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/TestEngine.h"

using testing_support::GameHarness;

namespace {

constexpr const char* kPlayerLevelKey = "com.velmor.brackwin.playerLevel";

game::ReferenceBot& AddBot(GameHarness& game) {
  auto& bot =
      eng::GameObject::Create("Bot", &game.engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
  bot.runsWanted = 1;
  bot.takeContinue = false;
  return bot;
}

}  // namespace

TEST(BotScenario, TheBotWinsTheFirstLevelFromTheMenu) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto& bot =
      eng::GameObject::Create("Bot", &game.engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
  bot.runsWanted = 1;
  ASSERT_TRUE(game.RunUntil([&] { return !bot.runs.empty(); }, 60 * 60)) << "a run ends within a minute of play";
  EXPECT_TRUE(bot.runs[0].won);
  EXPECT_EQ(bot.runs[0].levelNumber, 1);
  EXPECT_GT(bot.runs[0].seconds, 3.f);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1) << "the win advanced the player level";
  EXPECT_EQ(game.engine().app().settings().GetInt("com.velmor.brackwin.playerLevel", -1), 1);
}

// Every shipped level can be won by careful play, without a continue: the bot starts from the
// menu of a game whose stored level is L and must reach the helicopter.
class BotWinsLevel : public testing::TestWithParam<int> {};

TEST_P(BotWinsLevel, WithoutAContinue) {
  eng::Log::SetEcho(false);
  const int level = GetParam();
  testing_support::TempDir data;
  {
    GameHarness first(data.Path());
    ASSERT_TRUE(first.BootToMenu());
    first.engine().app().settings().SetInt(kPlayerLevelKey, level);
    first.Quit();
  }
  GameHarness game(data.Path());
  ASSERT_TRUE(game.BootToMenu());
  game::ReferenceBot& bot = AddBot(game);
  // Two minutes of play is far more than any level takes a runner who is not stuck.
  ASSERT_TRUE(game.RunUntil([&] { return !bot.runs.empty(); }, 60 * 120)) << "level " << level + 1 << " never ended";
  EXPECT_EQ(bot.runs[0].levelNumber, level + 1);
  EXPECT_TRUE(bot.runs[0].won) << "the bot was caught or crashed on level " << level + 1 << " after "
                               << bot.runs[0].seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotWinsLevel, testing::Range(0, 12),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param + 1); });

// What the bot's wins rest on: along every shipped course the chasers wait 10 m apart, and none
// waits within 6 m of a moving obstacle, where a runner has to slow down or squeeze by.
TEST(BotScenario, ShippedLevelsLeaveRoomBetweenChasersAndMovingObstacles) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  const auto& texts = game::GamePlayManager::Instance()->levelDefArray;
  ASSERT_EQ(texts.size(), 12u);
  const std::vector<std::string> moving = {"Truck", "TruckLong", "LiftBackTruck", "Crane"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const game::LevelDefinitionResult read = game::ParseLevelDefinition(texts[i], "Level " + std::to_string(i + 1));
    ASSERT_TRUE(read) << read.error;
    std::vector<float> chasers;
    for (const game::CrowdEntry& c : read.definition->aiChars)
      if (c.aiBehaviour == 1) chasers.push_back(c.position.z);
    std::sort(chasers.begin(), chasers.end());
    for (std::size_t k = 1; k < chasers.size(); ++k)
      EXPECT_GE(chasers[k] - chasers[k - 1], 10.f - 0.01f)
          << "level " << i + 1 << ": chasers at z " << chasers[k - 1] << " and " << chasers[k];
    for (const game::PropEntry& p : read.definition->trackProps) {
      if (std::find(moving.begin(), moving.end(), p.propId.value_or("")) == moving.end()) continue;
      for (float z : chasers)
        EXPECT_GE(std::fabs(z - p.position.z), 6.f - 0.01f)
            << "level " << i + 1 << ": a chaser at z " << z << " waits beside the " << *p.propId << " at z "
            << p.position.z;
    }
  }
}

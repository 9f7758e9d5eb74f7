// The real game played headless by the reference bot: boot, menu, "Play", a run to the
// helicopter, the game-over screen and the stored level.
#include <gtest/gtest.h>

#include "engine/settings/StoredSettings.h"
#include "game/progress/LocalDataManager.h"
#include "game/tools/ReferenceBot.h"
#include "tests/game/support/GameHarness.h"

using testing_support::GameHarness;

TEST(BotScenario, TheBotWinsTheFirstLevelFromTheMenu) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto& bot = eng::GameObject::Create("Bot", &game.engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
  bot.runsWanted = 1;
  ASSERT_TRUE(game.RunUntil([&] { return !bot.runs.empty(); }, 60 * 60)) << "a run ends within a minute of play";
  EXPECT_TRUE(bot.runs[0].won);
  EXPECT_EQ(bot.runs[0].levelNumber, 1);
  EXPECT_GT(bot.runs[0].seconds, 3.f);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1) << "the win advanced the player level";
  EXPECT_EQ(game.engine().app().settings().GetInt("com.velmor.brackwin.playerLevel", -1), 1);
}

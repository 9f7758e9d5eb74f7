// The whole cycle of screens in the real game, headless, every button tapped through the UI's
// touch path while the reference bot steers: the menu, "Play", a run to the helicopter, the win,
// "Next" under the loading cover, a run lost after the continue offer ran out, "Retry" of the same
// level, another loss, "Home" with the level waiting behind the menu, and the level events the
// services received, in order.
#include <gtest/gtest.h>

#include "eng/input/VirtualAxes.h"
#include "eng/ui/Image.h"
#include "eng/ui/Text.h"
#include "game/bot/ReferenceBot.h"
#include "game/characters/AICharacterControl.h"
#include "game/progress/LocalDataManager.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

using nlohmann::json;
using ScreenCycleScenario = ScreensGame;

TEST_F(ScreenCycleScenario, MenuWinNextLossRetryLossHome) {
  // The bot steers only; the test does the tapping.
  auto& bot = eng::GameObject::Create("Bot", &engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
  bot.runsWanted = 1000;
  bot.takeContinue = false;
  bot.press = [](const std::string&) { return false; };

  // The menu and "Play".
  PlayFromMenu();
  EXPECT_FALSE(Shown(Menu()));
  EXPECT_EQ(Play()->levelNo->text(), "Level : 1");

  // A run to the helicopter: the distance bar shows at the grab and fills on the way.
  float bestFill = 0;
  bool sawBar = false;
  ASSERT_TRUE(Until(
      [&] {
        if (Play()->distBarBase->activeInHierarchy()) {
          sawBar = true;
          bestFill = std::max(bestFill, Play()->distBar->fillAmount());
        }
        return GameOverShown(true);
      },
      60))
      << "the bot wins the first level";
  EXPECT_TRUE(sawBar);
  EXPECT_GT(bestFill, 0.8f) << "the bar was nearly full at the helicopter";
  EXPECT_EQ(Over()->levelNo->text(), "Level : 1");
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1) << "the win advanced the player level";

  // "Next": the loading cover, then the next level starts by itself.
  ASSERT_TRUE(Until([] { return Accepting(Over()); }, 1));
  ASSERT_TRUE(Click("Next"));
  EXPECT_TRUE(Shown(Loading()));
  ASSERT_TRUE(Until([&] { return LevelRunning() && game->ActiveSceneName() == "Level 2"; }, 5));
  EXPECT_FALSE(Shown(Loading())) << "the cover came down when the level was loaded";
  EXPECT_FALSE(Shown(Over()));
  EXPECT_EQ(Play()->levelNo->text(), "Level : 2");

  // A loss: once he holds her the bot waits, and the test walks him to the nearest follower of the
  // crowd, who chases and catches him; the continue offer then runs out.
  bot.standStillAfterGrab = true;
  auto intoTheCrowd = [] {
    game::PlayerControl* p = Player();
    eng::Vector3 me = p->transform().position(), way;
    float best = 1e9f;
    if (p->isPickedUp && !p->isCrashed)
      for (auto& ref : game::LevelManager::Instance()->aiList)
        if (game::AICharacterControl* ai = ref.get();
            ai && ai->gameObject().activeInHierarchy() && ai->thisType == game::AIType::Follower) {
          eng::Vector3 d = ai->transform().position() - me;
          d.y = 0;
          if (d.Magnitude() < best) {
            best = d.Magnitude();
            way = d.Normalized();
          }
        }
    eng::VirtualAxes::Set("PlayerHorizontal", way.x, "test");
    eng::VirtualAxes::Set("PlayerVertical", way.z, "test");
  };
  auto loseRun = [&] {
    ASSERT_TRUE(Until(
        [&] {
          intoTheCrowd();
          return OfferShown();
        },
        60))
        << "caught, then offered a continue";
    intoTheCrowd();  // he is down: the test lets go of the stick
    EXPECT_TRUE(Player()->isCrashed);
    ASSERT_TRUE(Until([&] { return GameOverShown(false); }, 8)) << "the offer runs out: the level is lost";
    EXPECT_EQ(Over()->levelNo->text(), "Level : 2");
    EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1) << "a loss keeps the player level";
    ASSERT_TRUE(Until([] { return Accepting(Over()); }, 1));
  };
  loseRun();
  if (HasFatalFailure()) return;

  // "Retry": the same level again, with a fresh runner.
  eng::Ref<game::LevelManager> lostLevel(game::LevelManager::Instance());
  ASSERT_TRUE(Click("Retry"));
  EXPECT_TRUE(Shown(Loading()));
  ASSERT_TRUE(Until([&] { return LevelRunning() && !lostLevel; }, 5)) << "the level is loaded anew and starts";
  EXPECT_FALSE(Player()->isCrashed) << "a fresh runner";
  EXPECT_EQ(game->ActiveSceneName(), "Level 2");
  EXPECT_EQ(Play()->levelNo->text(), "Level : 2");
  EXPECT_FALSE(OfferShown()) << "a new level, a new offer to come";

  loseRun();
  if (HasFatalFailure()) return;

  // "Home": the menu with the level loaded behind it, waiting for "Play".
  ASSERT_TRUE(Click("Home"));
  EXPECT_TRUE(Shown(Loading()));
  EXPECT_TRUE(Shown(Menu()));
  ASSERT_TRUE(Until([] { return !Shown(Loading()) && game::LevelManager::Instance()->isReady; }, 5));
  Seconds(1);
  EXPECT_TRUE(Accepting(Menu()));
  EXPECT_FALSE(Shown(Play())) << "the level waits";
  EXPECT_FALSE(Shown(Over()));
  EXPECT_EQ(game->ActiveSceneName(), "Level 2");

  const std::vector<json> expected = {
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level ID":0}})"),
      json::parse(R"({"service":"analytics","event":"level_end","value":null,"params":{"Level Win":0}})"),
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level ID":1}})"),
      json::parse(R"({"service":"analytics","event":"level_end","value":null,"params":{"Level Fail":1}})"),
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level Retry":1}})"),
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level ID":1}})"),
      json::parse(R"({"service":"analytics","event":"level_end","value":null,"params":{"Level Fail":1}})"),
  };
  std::vector<json> got = AnalyticsEvents();
  ASSERT_EQ(got.size(), expected.size()) << "got " << json(got).dump();
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "event " << i + 1;
}

}  // namespace
}  // namespace screens_test

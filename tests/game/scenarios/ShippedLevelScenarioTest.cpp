// Every shipped level, played to a loss in the real game: load it from the menu's level field,
// "Play", grab her, walk toward the nearest follower until the crowd gives chase (a cone or a
// truck met on the way crashes him just as well), then stand still until he is caught. The
// continue offer comes two seconds later; the video is closed unwatched, and the level is lost.
// The bystanders never stir.
#include <nlohmann/json.hpp>

#include "game/progress/LocalDataManager.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

struct ShippedLevelScenario : ScenarioGame, ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelScenario, StandingStillAfterTheGrabLosesTheLevel) {
  const int number = GetParam();
  ASSERT_TRUE(PlayLevel(number)) << "level " << number << " loads from the menu and starts";
  EXPECT_EQ(game->ActiveSceneName(), "Level " + std::to_string(number));
  ASSERT_TRUE(GrabHer()) << "he reaches her and lifts her";
  DrawAChaser();
  ASSERT_TRUE(Until([] { return Player()->isCrashed; }, Seconds(8))) << "caught standing still";
  ASSERT_EQ(crashes.size(), 1u);
  RecordProperty("caught_by", crashes[0].by);
  if (crashes[0].by == "obstacle") {
    EXPECT_EQ(FirstDiver(), nullptr) << "nobody dived at him";
  } else {
    game::AICharacterControl* diver = FirstDiver();
    ASSERT_TRUE(diver);
    EXPECT_EQ(diver->thisType, game::AIType::Follower);
    EXPECT_EQ(crashes[0].by, diver->gameObject().name());
  }

  ASSERT_TRUE(Until([] { return OfferShown(); }, Seconds(2.1f))) << "the continue offer";
  EXPECT_NEAR(offers.at(0) - crashes[0].frame, 2 * kFps, 2);
  // The viewer closes the video at once: no reward, the run ends.
  eng::Ads::SetAnswer(eng::AdAnswer::Close);
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return GameOverShown(false); }, Seconds(2))) << "the level is lost";
  EXPECT_EQ(Player()->reportedOutcome(), std::optional<bool>(false));
  EXPECT_TRUE(Player()->isCrashed) << "a closed video revives nobody";
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), number - 1) << "a loss keeps the level";

  const std::vector<nlohmann::json> events = AnalyticsEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2]["params"], nlohmann::json({{"Level ID", number - 1}}));
  EXPECT_EQ(events.back()["params"], nlohmann::json({{"Level Fail", number - 1}}));

  EXPECT_FALSE(bystanders.empty());
  EXPECT_LT(bystanderMove, 1e-3f) << "bystanders stand where the level put them";
  EXPECT_EQ(bystanderLeftIdle, "");
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelScenario, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return "Level" + std::to_string(level.param);
                         });

}  // namespace
}  // namespace scenarios

namespace scenarios {
namespace {

// The first two levels are won by holding the stick forward and nothing else; from the third on
// a runner who does that is caught or crashes: the way has to be chosen.
struct HoldingForward : ScenarioGame {
  // Plays level `number` with the stick held straight ahead; the outcome, or absent when the run
  // has not ended within a minute.
  std::optional<bool> Outcome(int number) {
    if (!PlayLevel(number)) return std::nullopt;
    if (number == 1) Until([] { return Click("GotIt"); }, Seconds(3));  // the tutorial's first card
    eng::VirtualAxes::Set("PlayerHorizontal", 0, kStick);
    eng::VirtualAxes::Set("PlayerVertical", 1, kStick);
    Until([] { return GameOverShown(true) || GameOverShown(false) || OfferShown(); }, Seconds(60));
    LetGo();
    if (GameOverShown(true)) return true;
    if (GameOverShown(false) || OfferShown()) return false;
    return std::nullopt;
  }
};

TEST_F(HoldingForward, WinsLevelOne) { EXPECT_EQ(Outcome(1), std::optional<bool>(true)); }
TEST_F(HoldingForward, WinsLevelTwo) { EXPECT_EQ(Outcome(2), std::optional<bool>(true)); }
TEST_F(HoldingForward, LosesLevelThree) { EXPECT_EQ(Outcome(3), std::optional<bool>(false)); }

}  // namespace
}  // namespace scenarios

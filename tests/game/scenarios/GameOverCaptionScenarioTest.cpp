// What the lost level's card says: the game-over screen names what ended the run (a cone he ran
// into, the chaser who caught him), and the loading cover after "Retry" stays up long enough to
// read its tip before the level starts again.
#include "game/flow/GamePlayManager.h"
#include "game/screens/LoadingScreen.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

using GameOverCaption = ScenarioGame;

TEST(GameOverCaptionText, NamesWhatEndedTheRun) {
  struct Case {
    bool fell;
    const char* into;
    const char* caption;
  };
  for (const Case& c :
       {Case{false, "", "They caught you. Try again!"}, Case{false, "Cone", "You ran into a cone. Try again!"},
        Case{false, "CrateStack", "You ran into the crates. Try again!"},
        Case{false, "TruckLong", "You ran into a truck. Try again!"},
        Case{false, "Crane", "You ran into the crane's pipes. Try again!"},
        Case{false, "Wall", "You ran into an obstacle. Try again!"},
        Case{true, "", "You fell off the road. Try again!"}})
    EXPECT_EQ(game::GameOverScreen::FailCaption(c.fell, c.into), c.caption) << c.into;
}

TEST_F(GameOverCaption, AConeIsNamedAndSoIsTheCatchAfterRetry) {
  ASSERT_TRUE(PlayLevel(1));
  // Level 1's cone stands on the left of the way to her.
  std::vector<game::TrackProps*> props = CrashProps(Player()->transform().position());
  game::TrackProps* cone = nullptr;
  for (game::TrackProps* p : props)
    if (p->propId == "Cone") cone = p;
  ASSERT_TRUE(cone);
  const bool crashed = Until(
      [&] {
        if (Player()->isCrashed) return true;
        SteerToward(cone->transform().position());
        return false;
      },
      Seconds(10));
  LetGo();
  ASSERT_TRUE(crashed);
  EXPECT_EQ(Player()->crashedInto(), "Cone");
  ASSERT_TRUE(Until([] { return OfferShown(); }, Seconds(2.1f)));
  eng::Ads::SetAnswer(eng::AdAnswer::Close);
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return GameOverShown(false) && Accepting(Over()); }, Seconds(3)));
  ASSERT_TRUE(Over()->failCaption);
  EXPECT_EQ(Over()->failCaption->text(), "You ran into a cone. Try again!");

  // "Retry": the cover holds a second (its tip can be read), then the level starts again.
  ASSERT_TRUE(Click("Retry"));
  const int pressed = frame;
  game::LoadingScreen* cover = game::LoadingScreen::Instance();
  ASSERT_TRUE(cover && cover->isContentShown());
  ASSERT_TRUE(Until([&] { return !cover->isContentShown(); }, Seconds(3)));
  EXPECT_GE(frame - pressed, Seconds(game::GamePlayManager::kLoadingCoverSeconds) - 1) << "long enough to read";
  EXPECT_LE(frame - pressed, Seconds(game::GamePlayManager::kLoadingCoverSeconds) + 3);
  ASSERT_TRUE(Until([] { return Player() && Accepting(Play()); }, Seconds(1))) << "the level starts as the cover goes";

  // Caught by the follower standing still after the grab.
  ASSERT_TRUE(GrabHer());
  DrawAChaser();
  ASSERT_TRUE(Until([] { return Player()->isCrashed; }, Seconds(8)));
  ASSERT_TRUE(Until([] { return OfferShown(); }, Seconds(2.1f)));
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return GameOverShown(false); }, Seconds(3)));
  ASSERT_NE(crashes.back().by, "obstacle") << "the follower caught him";
  EXPECT_EQ(Over()->failCaption->text(), "They caught you. Try again!");
}

}  // namespace
}  // namespace scenarios

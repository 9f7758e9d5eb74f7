// The heads-up screen of a run in the real game: the caption, the distance bar and its run cue,
// the continue offer with every answer the video service can give, the tuning slider and the
// screen's own "Retry".
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/ui/Image.h"
#include "eng/ui/Slider.h"
#include "eng/ui/Text.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/flow/GamePlayManager.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

using GameplayScreenTest = ScreensGame;

float Fill(const eng::Ref<eng::Image>& img) { return img->fillAmount(); }

// The checks build on one another. The bar and icon must be seen hidden before ShowDistBar, and
// the second cue only means something once the first has run to its end.
TEST_F(GameplayScreenTest, TheCaptionTheBarAndTheRunCue) {
  PlayFromMenu();
  game::GameplayScreen* play = Play();
  EXPECT_EQ(play->levelNo->text(), "Level : 1") << "level index 0 reads as level 1";
  EXPECT_FALSE(play->distBarBase->activeSelf()) << "no bar before the grab";
  EXPECT_FALSE(play->runImageTrans->gameObject().activeSelf());

  struct Case {
    float given, shown;
  };
  // Input outside 0 to 1 is clamped: -0.4 shows an empty bar, 1.7 a full one, and 0.25 passes
  // through unchanged.
  for (Case c : {Case{-0.4f, 0}, Case{0.25f, 0.25f}, Case{1.7f, 1}}) {
    play->UpdateDist(c.given);
    EXPECT_FLOAT_EQ(Fill(play->distBar), c.shown) << c.given;
  }

  eng::Transform& icon = *play->runImageTrans;
  // Scale and colour are read before the cue starts, because the punch changes the one and the
  // fade the other. Read later, they would be no baseline for the checks below.
  const eng::Vector3 rest = icon.localScale();
  const eng::Color initial = play->initColor;
  EXPECT_EQ(initial.a, 1.f);
  play->ShowDistBar();
  EXPECT_TRUE(play->distBarBase->activeSelf());
  EXPECT_TRUE(icon.gameObject().activeSelf());
  // The waits add up from the call to ShowDistBar: the punch is seen at 0.2 s, its end at 0.6 s, a
  // half-faded icon at 1.6 s and the hidden icon at 2.8 s. A change to the cue's timing has to
  // keep each sample inside its phase.
  Seconds(0.2f);
  EXPECT_NE(icon.localScale(), rest) << "the icon pops";
  Seconds(0.4f);
  EXPECT_EQ(icon.localScale(), rest) << "the punch ends at the rest scale";
  Seconds(1);
  float a = play->runImage->color().a;
  EXPECT_GT(a, 0.f);
  EXPECT_LT(a, 1.f) << "then it fades";
  Seconds(1.2f);
  EXPECT_FALSE(icon.gameObject().activeSelf()) << "faded out, it goes";
  EXPECT_TRUE(play->distBarBase->activeSelf()) << "the bar stays";

  play->ShowDistBar();
  // No frame runs between the call and this check, so ShowDistBar itself has to restore the colour
  // that the last fade used up.
  EXPECT_EQ(play->runImage->color(), initial) << "a new cue starts from the icon as it was created";
  EXPECT_TRUE(icon.gameObject().activeSelf());

  // The next open puts the bar, the icon and the offer away again.
  play->InitScreen();
  EXPECT_FALSE(play->distBarBase->activeSelf());
  EXPECT_FALSE(icon.gameObject().activeSelf());
  EXPECT_FALSE(play->rewardVideoGO->activeSelf());
}

TEST_F(GameplayScreenTest, TheOfferRunsOutAfter334StepsOfRealTimeAndTheRunIsLost) {
  PlayFromMenu();
  CrashAndWaitForOffer();
  game::GameplayScreen* play = Play();
  EXPECT_TRUE(play->isRewardDuration);
  // Slowed game time does not slow the offer: its steps wait real seconds.
  eng::Time::SetTimeScale(0.25f);
  // The first sample is taken before another frame runs, with one step already gone: 1 - 0.003 =
  // 0.997. After 333 steps 0.001 is left, and step 334 empties the ring, which gives the 334
  // samples expected below.
  std::vector<float> seen{Fill(play->rewardTimeoutButton)};
  play->ShowRewardVideoScreen();  // shown already: does not start over
  // The cap of 400 lies above the 334 expected, so an offer that never closes leaves the loop and
  // fails at the assertion instead of hanging the test.
  while (OfferShown() && seen.size() < 400) {
    game->Frames(1);
    // The offer is checked again after the frame, so the frame that hides it adds no sample. The
    // last value is therefore the empty ring while still on screen.
    if (OfferShown()) seen.push_back(Fill(play->rewardTimeoutButton));
  }
  // Restored before the fatal check below, which would otherwise return from the test with the
  // clock still slowed.
  eng::Time::SetTimeScale(1);
  ASSERT_FALSE(OfferShown());
  EXPECT_EQ(seen.size(), 334u) << "one step a frame, from 0.997 down to empty";
  EXPECT_NEAR(seen.front(), 0.997f, 1e-5f);
  EXPECT_EQ(seen.back(), 0.f);
  // Strictly falling values also show that the second ShowRewardVideoScreen did not refill the
  // ring.
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i], seen[i - 1]) << "step " << i;

  ASSERT_TRUE(Until([&] { return GameOverShown(false); }, 1)) << "running out ends the run as lost";
  EXPECT_EQ(Player()->reportedOutcome(), std::optional<bool>(false));
  game->Frames(1);
  EXPECT_FALSE(Shown(Play())) << "the gameplay screen closed";
}

TEST_F(GameplayScreenTest, RewardOnTheLastStepEndsTheOfferButNotTheRun) {
  PlayFromMenu();
  CrashAndWaitForOffer();
  game::GameplayScreen* play = Play();
  // At 60 frames a second, 334 steps take about 5.6 s, so a limit of 7 s leaves some room.
  ASSERT_TRUE(Until([&] { return Fill(play->rewardTimeoutButton) == 0.f; }, 7));
  ASSERT_TRUE(OfferShown()) << "empty, and still on screen for this frame";
  // No frame runs between seeing the empty ring and this press. One more frame would let the timer
  // take its next step and end the run first.
  ASSERT_TRUE(Click("Reward"));
  EXPECT_FALSE(OfferShown()) << "the press hides the offer at once";
  EXPECT_FALSE(play->isRewardDuration);
  // This test sets no answer of its own, so it relies on the service granting the video by
  // default.
  ASSERT_TRUE(Until([] { return !Player()->isCrashed; }, 2)) << "the granted video revives him";
  // Gives a timer that survived the press time to fire, so that the two checks below can catch it.
  Seconds(1);
  EXPECT_FALSE(Shown(Over())) << "the timer was stopped before it could end the run";
  EXPECT_FALSE(Player()->reportedOutcome().has_value());
}

TEST_F(GameplayScreenTest, AGrantedVideoRevivesTheRunOnceAndTheNextCrashEndsIt) {
  PlayFromMenu();
  CrashAndWaitForOffer();
  Seconds(0.5f);
  ASSERT_TRUE(Click("Reward"));
  EXPECT_TRUE(eng::Ads::Get().overlay().has_value()) << "the video plays";
  ASSERT_TRUE(Until([] { return !Player()->isCrashed; }, 2));
  EXPECT_TRUE(Accepting(Play())) << "the run goes on under the same screen";
  EXPECT_FALSE(OfferShown());

  // Crashes him directly, without CrashAndWaitForOffer, which would wait for an offer that must
  // not come.
  Player()->OnCrash();
  Seconds(2.5f);
  EXPECT_FALSE(OfferShown()) << "one offer a level";
  EXPECT_TRUE(GameOverShown(false)) << "the second crash ends the run";
}

TEST_F(GameplayScreenTest, EveryUnpaidAnswerClosesTheOfferAndEndsTheRun) {
  // The three answers share one booted game, so each pass has to finish back at the menu, ready
  // for the next PlayFromMenu.
  for (eng::AdAnswer answer : {eng::AdAnswer::Close, eng::AdAnswer::Fail, eng::AdAnswer::None}) {
    SCOPED_TRACE(eng::Ads::AnswerName(answer));
    eng::Ads::SetAnswer(answer);
    PlayFromMenu();
    CrashAndWaitForOffer();
    ASSERT_TRUE(Click("Reward"));
    EXPECT_FALSE(OfferShown());
    // The run has to end within 2 s for None as well, not just for a video that was closed or
    // failed.
    ASSERT_TRUE(Until([&] { return GameOverShown(false); }, 2)) << "the screen does not wait for ever";
    EXPECT_FALSE(OfferShown());
    // Back to the menu for the next answer.
    Seconds(0.2f);
    ASSERT_TRUE(Click("Home"));
    // All three conditions matter: the menu takes taps, the cover is down and the level behind it
    // is ready. Without them the next pass could press "Play" too early.
    ASSERT_TRUE(
        Until([] { return Accepting(Menu()) && !Shown(Loading()) && game::LevelManager::Instance()->isReady; }, 3));
  }
}

TEST_F(GameplayScreenTest, TheTuningSliderSetsBothTurnSpeeds) {
  PlayFromMenu();
  game::GameplayScreen* play = Play();
  eng::Slider* slider = play->gameObject().GetComponentInChildren<eng::Slider>();
  ASSERT_NE(slider, nullptr);
  // A finger drags the handle to the far end of the track.
  eng::Rect track = eng::RectTransform::FrameOf(slider->transform()).ScreenRect();
  eng::UIEventSystem& ui = eng::UIEventSystem::Get();
  eng::LogCapture log;
  ui.PointerDown(3, track.center());
  // The finger ends 50 beyond the track's right edge, so the value has to stop at maxValue rather
  // than follow the finger.
  ui.PointerMove(3, {track.xMax() + 50, track.center().y});
  ui.PointerUp(3, {track.xMax() + 50, track.center().y});
  EXPECT_EQ(slider->value(), slider->maxValue());
  game::ThirdPersonCharacter* body = Player()->thisPersonControl.get();
  EXPECT_EQ(body->m_MovingTurnSpeed, slider->maxValue());
  EXPECT_EQ(body->m_StationaryTurnSpeed, slider->maxValue());
  EXPECT_EQ(play->sliderValue->text(), "720");
  EXPECT_TRUE(log.Contains("GameplayScreen: turn speed 720"));
}

TEST_F(GameplayScreenTest, RetryReloadsTheLevelUnderTheCoverAndStartsIt) {
  PlayFromMenu();
  game::GamePlayManager* gm = game::GamePlayManager::Instance();
  const int requests = gm->playCount;
  // This reference turns null when the old level's manager is destroyed. Waiting for that tells
  // the reloaded level from the old one, which was ready all along.
  eng::Ref<game::LevelManager> before(game::LevelManager::Instance());
  Seconds(0.5f);
  ASSERT_TRUE(Click("Retry"));
  EXPECT_TRUE(Shown(Loading())) << "the cover goes up at once";
  EXPECT_EQ(gm->playCount, requests + 1);
  ASSERT_TRUE(
      Until([&] { return !before && game::LevelManager::Instance() && game::LevelManager::Instance()->isReady; }, 3));
  EXPECT_TRUE(Shown(Loading())) << "the cover stays up a second, so its tip can be read";
  // The cover is still up when the level is ready, so its going down is a wait of its own,
  // separate from the one for loading.
  ASSERT_TRUE(Until([&] { return LevelRunning() && !Shown(Loading()); }, 2)) << "a fresh level starts by itself";
  EXPECT_EQ(game->ActiveSceneName(), "Level 1");
  EXPECT_EQ(Play()->levelNo->text(), "Level : 1");
}

// "Retry" reloads the level in every state of the run, the continue offer included: the top bar
// lies over the offer's dim. Pressed on the offer's very last step, it still ends no run.
TEST_F(GameplayScreenTest, RetryCanBePressedWhileTheOfferShows) {
  struct Case {
    const char* what;
    bool lastStep;  // wait until the offer's ring is empty before pressing
  };
  for (Case c : {Case{"early in the offer", false}, Case{"on the offer's last step", true}}) {
    SCOPED_TRACE(c.what);
    PlayFromMenu();
    CrashAndWaitForOffer();
    if (c.lastStep) {
      ASSERT_TRUE(Until([] { return Fill(Play()->rewardTimeoutButton) == 0.f; }, 7));
    }
    eng::Ref<game::LevelManager> before(game::LevelManager::Instance());
    // In the last-step case this confirms that the empty offer is still on screen, so the press
    // really lands during the offer.
    ASSERT_TRUE(OfferShown());
    ASSERT_TRUE(Click("Retry")) << "the offer does not cover the top bar's Retry";
    ASSERT_TRUE(Until([&] { return LevelRunning() && !before; }, 3)) << "a fresh level starts by itself";
    EXPECT_FALSE(OfferShown()) << "the new run opens without the offer";
    EXPECT_FALSE(Player()->isCrashed);
    // Seven seconds outlast a whole countdown of about 5.6 s, so a timer left over from the old
    // run would show itself here.
    Seconds(7);
    EXPECT_FALSE(Shown(Over())) << "the old offer ended no run";
    EXPECT_TRUE(Accepting(Play()));
    // The case ends inside a run, so a fresh boot brings back the menu that the next case starts
    // from.
    Reboot();
  }
}

}  // namespace
}  // namespace screens_test

// The end of a run in the real game: the panels and their highlight sequence, the caption, the
// interstitial clock, the level each button loads, the settings over it, and a press that comes
// before the screen settled.
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/ui/Text.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/SettingsScreen.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

using GameOverScreenTest = ScreensGame;

// Ends a run on the spot through MainDirector::OnGameOver, so the tests reach the game-over screen
// without playing to a win or a loss. From there they follow the screen over time: its highlights,
// its interstitial clock, and the level that a button loads. Tests of buttons that leave or cover
// the screen start with PlayFromMenu, so that a level is really under way; the highlight and clock
// tests call this straight after boot. Level indices count from 0 while scene names count from 1,
// so index 0 is "Level 1".
void EndRun(bool win) { game::MainDirector::instance()->OnGameOver(win); }

TEST_F(GameOverScreenTest, EachPanelPopsItsTwoHighlightsOneAfterTheOther) {
  game::GameOverScreen* over = Over();
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "fail");
    const auto& set = win ? over->winGO : over->failGO;
    ASSERT_GE(set.size(), 2u);
    // A scale of 2 is planted so that the reset shows; elements already at 1 would pass without
    // one.
    for (auto& t : set) t->SetLocalScale({2, 2, 2});  // left over from anything
    EndRun(win);
    EXPECT_TRUE(GameOverShown(win));
    EXPECT_EQ(over->levelNo->text(), "Level : 1");
    // No frame has run since EndRun, so the reset belongs to the opening itself and not to the
    // animation.
    for (auto& t : set) EXPECT_EQ(t->localScale(), eng::Vector3::One()) << "every element starts at scale 1";
    EXPECT_FALSE(set[1]->gameObject().activeSelf()) << "the second waits for the first";
    Seconds(0.25f);
    EXPECT_NE(set[0]->localScale(), eng::Vector3::One()) << "the first pops";
    EXPECT_FALSE(set[1]->gameObject().activeSelf());
    // 0.6 s after the end of the run: the first pop is over and the second is under way. The last
    // wait brings it to 1.2 s, when both rest at scale 1.
    Seconds(0.35f);
    EXPECT_EQ(set[0]->localScale(), eng::Vector3::One());
    EXPECT_TRUE(set[1]->gameObject().activeSelf()) << "then the second shows and pops";
    EXPECT_NE(set[1]->localScale(), eng::Vector3::One());
    Seconds(0.6f);
    EXPECT_EQ(set[1]->localScale(), eng::Vector3::One());
  }
}

TEST_F(GameOverScreenTest, AnInterstitialIsAskedForAtMostEvery30SecondsOfGameTime) {
  game::GameOverScreen* over = Over();
  // At this rate 30 s of game time pass in about 7.5 s of unscaled time.
  eng::Time::SetTimeScale(4);  // game time runs fast; the clock is game time
  const float created = over->lastDisplayTime;
  EXPECT_LT(created, 1.f) << "the clock starts with the screen, at boot";

  int shown = 0;
  eng::Ads::Get().interstitialOpened.Subscribe([&] { ++shown; });
  EndRun(false);
  // A request that comes too early leaves the clock alone.
  EXPECT_EQ(over->lastDisplayTime, created) << "the first run ended within 30 s of the start";
  // The extra 0.2 s puts the request clearly past the limit: with the clock at 0.5, it comes after
  // 30.7.
  ASSERT_TRUE(Until([&] { return eng::Time::time() > created + 30.2f; }, 10));
  EndRun(false);
  const float first = over->lastDisplayTime;
  EXPECT_NEAR(first, eng::Time::time(), 1e-4f) << "past 30 s the interstitial is due";
  game->Frames(2);
  EXPECT_EQ(shown, 1) << "the one loaded at start-up shows";

  ASSERT_TRUE(Until([&] { return eng::Time::time() > first + 20; }, 10));
  EndRun(false);
  EXPECT_EQ(over->lastDisplayTime, first) << "20 s later: not yet";
  // Still counted from `first`: had the refused request at 20 s restarted the clock, this one
  // would be only about 10 s into a new wait and would be refused too.
  ASSERT_TRUE(Until([&] { return eng::Time::time() > first + 30.2f; }, 10));
  EndRun(false);
  EXPECT_GT(over->lastDisplayTime, first + 30) << "more than 30 s after the last one: due again";
  // The time scale is global, so it is put back for what runs next.
  eng::Time::SetTimeScale(1);
}

TEST_F(GameOverScreenTest, EachButtonLoadsTheLevelItShould) {
  struct Case {
    bool win;
    const char* button;
    const char* scene;
    // True when the loaded level goes straight into play, false when the menu comes up over it.
    bool starts;
  };
  // Level index 0 is loaded at boot; a win advances the player level to 1.
  for (Case c : {Case{true, "Retry", "Level 1", true}, Case{false, "Next", "Level 1", true},
                 Case{true, "Next", "Level 2", true}, Case{true, "Home", "Level 2", false}}) {
    SCOPED_TRACE(std::string(c.win ? "win, " : "loss, ") + c.button);
    // Each case needs a new boot, since a win advances the player level and would shift the scene
    // expected by the next case. "Retry" after a win still loads "Level 1", because it repeats the
    // level just played, while "Next" after a loss finds the player level unchanged.
    Reboot();
    PlayFromMenu();
    EndRun(c.win);
    Seconds(0.2f);
    ASSERT_TRUE(Click(c.button));
    EXPECT_TRUE(Shown(Loading())) << "the loading cover goes up";
    // The level manager can be absent while scenes change, so it is tested for null first; then
    // the level must be ready and the cover gone.
    ASSERT_TRUE(Until(
        [] { return game::LevelManager::Instance() && game::LevelManager::Instance()->isReady && !Shown(Loading()); },
        5));
    Seconds(0.2f);
    EXPECT_EQ(game->ActiveSceneName(), c.scene);
    EXPECT_EQ(Accepting(Play()), c.starts);
    EXPECT_EQ(Accepting(Menu()), !c.starts) << "only Home brings the menu back";
    EXPECT_FALSE(Shown(Over()));
  }
}

TEST_F(GameOverScreenTest, SettingsOpenOverTheScreenWhichStaysAccepting) {
  PlayFromMenu();
  EndRun(true);
  Seconds(0.2f);
  ASSERT_TRUE(Click("Settings"));
  game::SettingsScreen* settings = game::SettingsScreen::Instance();
  EXPECT_TRUE(Shown(settings));
  EXPECT_TRUE(game::TouchScript::isPopupPresent);
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), settings);
  Seconds(0.2f);
  EXPECT_TRUE(Accepting(Over())) << "the game-over screen stays open beneath";
  // Click reports false for a covered button, so this press loads nothing and the run's end stays
  // on screen.
  EXPECT_FALSE(Click("Next")) << "the popup covers it";
  ASSERT_TRUE(Click("Back"));
  game->Frames(1);
  EXPECT_FALSE(Shown(settings));
  EXPECT_FALSE(game::TouchScript::isPopupPresent);
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), settings) << "closing leaves the current screen alone";
  EXPECT_TRUE(Click("Next")) << "free again";
}

TEST_F(GameOverScreenTest, APressBeforeTheScreenSettledIsLoggedAndStillActs) {
  PlayFromMenu();
  // This reference turns empty when the old level is destroyed. LevelRunning could still be true
  // of the level being left, so the wait below also needs `played` to be gone.
  eng::Ref<game::LevelManager> played(game::LevelManager::Instance());
  EndRun(true);
  // Capturing starts after EndRun, so the log holds what the press causes and nothing from the
  // opening.
  eng::LogCapture log;
  ASSERT_TRUE(Click("Next")) << "in the very frame the screen opened";
  EXPECT_TRUE(log.Contains("Next is not in active screen"));
  EXPECT_TRUE(Shown(Loading())) << "and the press acts all the same";
  ASSERT_TRUE(Until([&] { return LevelRunning() && !played; }, 3));
  EXPECT_EQ(game->ActiveSceneName(), "Level 2");
}

}  // namespace
}  // namespace screens_test

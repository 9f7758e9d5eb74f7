// The title screen in the real game: "Play", "Settings" over it, and the level field with its
// "LoadLevel" button, typed into as a player types.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "eng/settings/StoredSettings.h"
#include "eng/ui/InputField.h"
#include "eng/ui/RectTransform.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialManager.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

using MenuScreenTest = ScreensGame;

// Taps the level field, types `text`, taps "LoadLevel".
void LoadLevel(const std::string& text) {
  // The tap has to come first: typed text goes through the event system and names no field, so it
  // relies on the focus.
  eng::InputField* field = game::MenuScreen::Instance()->levelInput.get();
  eng::Vector2 at = eng::RectTransform::FrameOf(field->transform()).ScreenRect().center();
  eng::UIEventSystem::Get().PointerDown(1, at);
  eng::UIEventSystem::Get().PointerUp(1, at);
  ASSERT_TRUE(field->isFocused()) << "a tap on the field focuses it";
  // Clears what an earlier call typed. Otherwise "1" typed after "5" could read as 51.
  field->SetText("");
  eng::UIEventSystem::Get().TypeText(text);
  // A failed ASSERT here leaves this helper but not the test that called it, so the caller's next
  // lines still run.
  ASSERT_TRUE(ScreensGame::Click("LoadLevel"));
}

// Needs no fixture, because ParseWholeNumber is static and works on the text alone.
TEST(MenuLevelNumber, OnlyAWholeNumberInThe32BitRangeReads) {
  struct Case {
    const char* text;
    std::optional<int> n;
  };
  // Spaces around the number and a leading sign are accepted, but the rest must be digits
  // throughout: "1a" does not read as 1. 2147483647 is the largest value that reads, and one more
  // gives nothing rather than a clamped number. -2 reads here, since the range of levels is
  // checked elsewhere.
  for (Case c : {Case{"1", 1}, Case{" 12 ", 12}, Case{"+3", 3}, Case{"-2", -2}, Case{"2147483647", INT_MAX},
                 Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"abc", std::nullopt}, Case{"1a", std::nullopt},
                 Case{"1 2", std::nullopt}, Case{"2147483648", std::nullopt}, Case{"3.5", std::nullopt}}) {
    EXPECT_EQ(game::MenuScreen::ParseWholeNumber(c.text), c.n) << "\"" << c.text << "\"";
  }
}

TEST_F(MenuScreenTest, PlayStartsTheWaitingLevelAndTheMenuGoesAtTheEndOfTheFrame) {
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 1));
  EXPECT_FALSE(Shown(Play())) << "the level waits behind the menu";
  ASSERT_TRUE(Click("Play"));
  // No frame has run since the click, so both screens are shown at this point. The menu goes in
  // the frame run below.
  EXPECT_TRUE(Shown(Play())) << "the start came at once";
  EXPECT_TRUE(Shown(Menu())) << "the menu stays for the rest of the frame";
  game->Frames(1);
  EXPECT_FALSE(Shown(Menu()));
  EXPECT_EQ(game->ActiveSceneName(), "Level 1");
}

TEST_F(MenuScreenTest, LoadLevelLoadsTheTypedLevelWithoutStartingIt) {
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 1));
  eng::LogCapture log;
  LoadLevel("5");
  // The player types numbers from 1 while the index counts from 0, so 5 becomes 4.
  EXPECT_EQ(game::GlobalClass::currLevelIndex, 4);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 4) << "the player level follows, in memory";
  EXPECT_FALSE(engine().app().settings().HasKey("com.velmor.brackwin.playerLevel")) << "but is not stored";
  EXPECT_TRUE(log.Contains("MenuScreen: level 5"));
  ASSERT_TRUE(
      Until([&] { return game->ActiveSceneName() == "Level 5" && game::LevelManager::Instance()->isReady; }, 3));
  // Gives a level that wrongly starts by itself time to show its screen.
  Seconds(0.3f);
  EXPECT_FALSE(Shown(Play())) << "loaded, not started";
  EXPECT_TRUE(Accepting(Menu()));

  // "1" is the tutorial level, index 0: loaded and waiting; "Play" starts it with its tutorial.
  LoadLevel("1");
  // "Level 5" is the active scene until now, so the name tells the new level from the old one, and
  // isReady tells that it has finished loading.
  ASSERT_TRUE(
      Until([&] { return game->ActiveSceneName() == "Level 1" && game::LevelManager::Instance()->isReady; }, 3));
  EXPECT_EQ(game::GlobalClass::currLevelIndex, 0);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 0);
  Seconds(0.3f);
  EXPECT_FALSE(Shown(Play())) << "loaded, not started";
  EXPECT_FALSE(game::GlobalClass::isTutorialActive);
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(Until([] { return LevelRunning(); }, 2)) << "Play starts the level just loaded";
  EXPECT_EQ(Play()->levelNo->text(), "Level : 1");
  EXPECT_TRUE(game::GlobalClass::isTutorialActive) << "the tutorial runs on this level";
  EXPECT_EQ(game::TutorialManager::Instance()->currState, 1);
}

TEST_F(MenuScreenTest, ANumberOutsideTheLevelsIsRefusedAndNonsenseIgnored) {
  game::GamePlayManager* gm = game::GamePlayManager::Instance();
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 1));
  struct Case {
    const char* typed;
    const char* warning;  // null: nothing is logged
  };
  // 13 and 0 lie just outside the range at either end. 99999999999 does not fit in 32 bits, so it
  // fails to read as a number and is ignored without a warning, unlike 13, which reads and is then
  // refused.
  for (Case c : {Case{"13", "MenuScreen: level 13 refused; levels run from 1 to 12"},
                 Case{"0", "MenuScreen: level 0 refused; levels run from 1 to 12"},
                 Case{"-4", "MenuScreen: level -4 refused; levels run from 1 to 12"}, Case{"", nullptr},
                 Case{"-", nullptr}, Case{"99999999999", nullptr}}) {
    SCOPED_TRACE(c.typed);
    const int requests = gm->playCount;
    // A new capture for each case keeps a "refused" logged by an earlier one out of the check that
    // nothing was logged.
    eng::LogCapture log;
    LoadLevel(c.typed);
    // Two frames let a wrongly requested load show its effect before the state is compared.
    game->Frames(2);
    EXPECT_EQ(gm->playCount, requests) << "no level is requested";
    EXPECT_EQ(game->ActiveSceneName(), "Level 1");
    EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 0);
    EXPECT_EQ(game::GlobalClass::currLevelIndex, 0);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
    } else {
      EXPECT_FALSE(log.ContainsSubstring("refused"));
    }
  }
}

TEST_F(MenuScreenTest, SettingsOpenOverTheMenuWhichStaysAccepting) {
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 1));
  ASSERT_TRUE(Click("Settings"));
  game::SettingsScreen* settings = game::SettingsScreen::Instance();
  EXPECT_TRUE(Shown(settings));
  EXPECT_TRUE(game::TouchScript::isPopupPresent);
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), settings);
  Seconds(0.2f);
  EXPECT_TRUE(Accepting(Menu()));
  // The menu still accepts input, as checked above, so what stops this tap is the popup lying over
  // the button.
  EXPECT_FALSE(Click("Play")) << "the popup covers the menu";
  ASSERT_TRUE(Click("Back"));
  game->Frames(1);
  EXPECT_FALSE(Shown(settings));
  EXPECT_FALSE(game::TouchScript::isPopupPresent);
  // Closing does not hand the current screen back to the menu: it stays the settings screen even
  // though that is hidden.
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), settings);
  EXPECT_TRUE(Accepting(Menu()));
}

}  // namespace
}  // namespace screens_test

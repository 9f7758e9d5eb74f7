// The welcome-back popup in the real game: what each way out pays (Close, a granted, closed or
// failed video, Escape), the amounts shown, and the popup flag while it is open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "eng/input/Keyboard.h"
#include "eng/settings/StoredSettings.h"
#include "eng/ui/Button.h"
#include "eng/ui/Text.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/NumberHandler.h"
#include "game/screens/WelcomeBackScreen.h"
#include "game/services/AdsManager.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

struct WelcomeBackScreenTest : ScreensGame {
  static game::WelcomeBackScreen* Welcome() { return game::WelcomeBackScreen::Instance(); }
  static game::LocalDataManager& Data() { return *game::LocalDataManager::Instance(); }
  static int64_t Balance() { return Data().PlayerCredit(); }
  std::string StoredBalance() {
    return engine().app().settings().GetString(Data().appIdentifier + game::LocalDataManager::kPlayerCredit, "none");
  }
  static bool VideoButtonShown() { return Welcome()->watchVideo->gameObject().activeInHierarchy(); }

  // Opens the popup over the menu as an opener does, and waits until it takes taps.
  void Open(int64_t amount) {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    Welcome()->InitScreen();
    Welcome()->UpdateCreditText(amount, "offline text", "bonus text");
    Welcome()->watchVideo->gameObject().SetActive(true);
    ASSERT_TRUE(Until([] { return Accepting(Welcome()); }, 1)) << "the popup settles and accepts";
  }
  bool ClosedWithinASecond() {
    return Until([] { return !Shown(Welcome()); }, 1);
  }
};

TEST_F(WelcomeBackScreenTest, CloseShowsAndPaysTheAmountOnceWithoutLoss) {
  struct Case {
    int64_t amount;
  };
  // Zero; an ordinary amount; one past the 32-bit range.
  for (Case c : {Case{0}, Case{12500}, Case{5'000'000'123}}) {
    SCOPED_TRACE(c.amount);
    const int64_t before = Balance();
    Open(c.amount);
    EXPECT_EQ(Welcome()->offlineAmount->text(), "offline text");
    EXPECT_EQ(Welcome()->bonusAmount->text(), "bonus text");
    EXPECT_EQ(Welcome()->totalAmount->text(),
              game::NumberHandler::GetString(game::BigInteger(std::to_string(c.amount))))
        << "the total is the amount as a short text";
    EXPECT_TRUE(game::TouchScript::isPopupPresent) << "touch interpretation waits while it is open";
    ASSERT_TRUE(Click("Close"));
    ASSERT_TRUE(ClosedWithinASecond());
    EXPECT_EQ(Balance(), before + c.amount);
    EXPECT_EQ(StoredBalance(), std::to_string(before + c.amount)) << "stored at once";
    EXPECT_FALSE(game::TouchScript::isPopupPresent);
  }
}

TEST_F(WelcomeBackScreenTest, TheVideosAnswerPaysThreeTimesOnlyWhenRewarded) {
  struct Case {
    eng::AdAnswer answer;
    int64_t times;
  };
  // A video that cannot be shown counts as one closed without its reward: nobody is left waiting.
  for (Case c : {Case{eng::AdAnswer::Grant, 3}, Case{eng::AdAnswer::Close, 1}, Case{eng::AdAnswer::Fail, 1}}) {
    SCOPED_TRACE(eng::Ads::AnswerName(c.answer));
    eng::Ads::SetAnswer(c.answer);
    const int64_t before = Balance();
    Open(4000);
    ASSERT_TRUE(Click("WatchVideo"));
    EXPECT_FALSE(VideoButtonShown()) << "the button hides once pressed";
    ASSERT_TRUE(Until([] { return !Shown(Welcome()); }, 2)) << "the answer closes the popup";
    EXPECT_EQ(Balance(), before + 4000 * c.times);
    EXPECT_EQ(Welcome()->totalAmount->text(), game::NumberHandler::GetString(game::BigInteger(4000)))
        << "the total shows the single amount";
    EXPECT_FALSE(game::TouchScript::isPopupPresent);
  }
}

TEST_F(WelcomeBackScreenTest, CloseStillWorksWhileTheVideoPlays) {
  // A video far longer than the test: its answer does not come while the popup is open.
  eng::Ads::SetTimings({0.2f, 600.f, 0.2f});
  const int64_t before = Balance();
  Open(700);
  ASSERT_TRUE(Click("WatchVideo"));
  Seconds(1);
  EXPECT_TRUE(Accepting(Welcome())) << "it waits for the ads manager";
  ASSERT_TRUE(Click("Close"));
  ASSERT_TRUE(ClosedWithinASecond());
  EXPECT_EQ(Balance(), before + 700);
}

// One payout per opening: a granted video whose answer comes after "Close" (or after Escape)
// pays nothing more, and nor does an answer for a video the next opening never asked for.
TEST_F(WelcomeBackScreenTest, AVideoAnswerAfterTheCloseOrEscapePaysNothingMore) {
  struct Case {
    const char* name;
    bool escape;  // leave by Escape instead of "Close"
    int64_t paid;
  };
  for (Case c : {Case{"Close", false, 12500}, Case{"Escape", true, 0}}) {
    SCOPED_TRACE(c.name);
    eng::Ads::SetAnswer(eng::AdAnswer::Grant);
    eng::Ads::SetTimings({0.2f, 1.f, 0.2f});
    const int64_t before = Balance();
    Open(12500);
    ASSERT_TRUE(Click("WatchVideo"));
    if (c.escape) eng::Keyboard::Tap(eng::Key::Escape);
    else ASSERT_TRUE(Click("Close"));
    ASSERT_TRUE(ClosedWithinASecond());
    EXPECT_EQ(Balance(), before + c.paid);
    Seconds(2);  // the granted video's answer arrives
    EXPECT_EQ(Balance(), before + c.paid) << "the late answer pays nothing";
    EXPECT_FALSE(Shown(Welcome()));

    // The next opening asks for no video: an answer that reaches it pays nothing either.
    Open(100);
    game::AdsManager::hooks.welcomeExitScreen(true);
    game->Frames(2);
    EXPECT_TRUE(Accepting(Welcome())) << "still open, waiting for its own way out";
    ASSERT_TRUE(Click("Close"));
    ASSERT_TRUE(ClosedWithinASecond());
    EXPECT_EQ(Balance(), before + c.paid + 100);
    // A second way out in the same opening pays nothing.
    Welcome()->ExitScreen(true);
    EXPECT_EQ(Balance(), before + c.paid + 100);
  }
}

TEST_F(WelcomeBackScreenTest, EscapeClosesWithoutPayingOnceItAccepts) {
  const int64_t before = Balance();
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
  Welcome()->InitScreen();
  Welcome()->UpdateCreditText(900, "", "");
  eng::Keyboard::Tap(eng::Key::Escape);
  game->Frames(2);
  EXPECT_TRUE(Shown(Welcome())) << "still settling: the key is not read yet";
  ASSERT_TRUE(Until([] { return Accepting(Welcome()); }, 1));
  eng::Keyboard::Tap(eng::Key::Escape);
  ASSERT_TRUE(ClosedWithinASecond());
  EXPECT_EQ(Balance(), before);
  EXPECT_FALSE(game::TouchScript::isPopupPresent);
  EXPECT_TRUE(Accepting(Menu())) << "the menu beneath carries on";
}

}  // namespace
}  // namespace screens_test

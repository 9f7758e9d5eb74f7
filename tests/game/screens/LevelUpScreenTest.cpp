// The level-up popup in the real game, opened and closed by the manager's level-up steps: the
// single and tripled rewards, one payout per opening, the popup flag, and the upgrade rows whose
// buy buttons show only while an upgrade can be paid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "eng/ui/Text.h"
#include "game/flow/GamePlayManager.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/NumberHandler.h"
#include "game/progress/UpgradeCost.h"
#include "game/screens/LevelUpScreen.h"
#include "game/services/AdsManager.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

struct LevelUpScreenTest : ScreensGame {
  static game::LevelUpScreen* Popup() { return game::LevelUpScreen::Instance(); }
  static game::GamePlayManager& Gm() { return *game::GamePlayManager::Instance(); }
  static game::UpgradeCost& Upgrades() { return *Gm().thisUpgrades; }
  static game::LocalDataManager& Data() { return *game::LocalDataManager::Instance(); }
  static int64_t Balance() { return Data().PlayerCredit(); }
  static bool BuyShown(int upgrade) {
    return Popup()->upgradeRows[static_cast<size_t>(upgrade - 1)].buyButton->activeInHierarchy();
  }
  static std::string Price(int upgrade) {
    return Popup()->upgradeRows[static_cast<size_t>(upgrade - 1)].priceText->text();
  }

  // The manager's level-up at player level `level`, until the popup takes taps.
  void Open(int level) {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    Data().GetPlayerData().playerLevel = level;
    Gm().OnLevelUp();
    ASSERT_TRUE(Until([] { return Accepting(Popup()); }, 1)) << "the popup settles and accepts";
  }
  bool Closed() {
    return Until([] { return !Shown(Popup()); }, 2);
  }
};

TEST_F(LevelUpScreenTest, ClaimPaysThePlayerLevelAndTheFlagFollowsThePopup) {
  for (int level : {0, 4, 11}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const int64_t before = Balance();
    Open(level);
    EXPECT_TRUE(game::TouchScript::isPopupPresent) << "set while it is open";
    EXPECT_EQ(Popup()->rewardText->text(), "+" + std::to_string(level));
    EXPECT_EQ(Popup()->rewardX3Text->text(), "+" + std::to_string(level * 3));
    ASSERT_TRUE(Click(game::LevelUpScreen::kClaim));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Balance(), before + level);
    EXPECT_FALSE(game::TouchScript::isPopupPresent) << "cleared once it is closed";
    EXPECT_TRUE(Accepting(Menu()));
  }
}

TEST_F(LevelUpScreenTest, TheVideoButtonPaysThreeTimesOnlyWhenRewarded) {
  struct Case {
    eng::AdAnswer answer;
    int64_t times;
  };
  for (Case c : {Case{eng::AdAnswer::Grant, 3}, Case{eng::AdAnswer::Close, 1}, Case{eng::AdAnswer::Fail, 1}}) {
    SCOPED_TRACE(eng::Ads::AnswerName(c.answer));
    eng::Ads::SetAnswer(c.answer);
    const int64_t before = Balance();
    Open(4);
    ASSERT_TRUE(Click(game::LevelUpScreen::kClaimX3));
    EXPECT_FALSE(Popup()->claimX3Button->activeSelf()) << "no second video while one is asked for";
    ASSERT_TRUE(Closed()) << "the answer closes the popup";
    EXPECT_EQ(Balance(), before + 4 * c.times);
    EXPECT_FALSE(game::TouchScript::isPopupPresent);
  }
  Open(4);
  EXPECT_TRUE(Popup()->claimX3Button->activeSelf()) << "each opening offers the video again";
}

TEST_F(LevelUpScreenTest, AnOpeningPaysOnceWhateverArrivesAfterTheClaim) {
  // A video far longer than the test, then "Claim": the single reward, and a late answer pays
  // nothing.
  eng::Ads::SetTimings({0.2f, 600.f, 0.2f});
  const int64_t before = Balance();
  Open(5);
  ASSERT_TRUE(Click(game::LevelUpScreen::kClaimX3));
  Seconds(0.5f);
  ASSERT_TRUE(Click(game::LevelUpScreen::kClaim));
  ASSERT_TRUE(Closed());
  game::AdsManager::hooks.levelUpClose(true);
  EXPECT_EQ(Balance(), before + 5);

  // Two taps on "Claim" within the frame that closes it.
  Open(5);
  ASSERT_TRUE(Click(game::LevelUpScreen::kClaim));
  Click(game::LevelUpScreen::kClaim);
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Balance(), before + 10);
}

TEST_F(LevelUpScreenTest, BuyButtonsShowOnlyWhileTheUpgradeCanBePaid) {
  // Upgrade 1 costs 8000 at level 1, upgrades 2 and 3 cost 5000: a balance equal to a price is
  // not enough.
  struct Case {
    int64_t balance;
    bool shown1, shown2;
  };
  for (Case c : {Case{20000, true, true}, Case{8000, false, true}, Case{5000, false, false}}) {
    SCOPED_TRACE(c.balance);
    Gm().SetCredit(c.balance - Balance());
    Open(0);
    EXPECT_EQ(BuyShown(1), c.shown1);
    EXPECT_EQ(BuyShown(2), c.shown2);
    EXPECT_EQ(BuyShown(3), c.shown2);
    EXPECT_EQ(Popup()->balanceText->text(),
              game::NumberHandler::GetString(game::BigInteger(std::to_string(c.balance))));
    ASSERT_TRUE(Click(game::LevelUpScreen::kClaim));
    ASSERT_TRUE(Closed());
  }
}

TEST_F(LevelUpScreenTest, BuyingChargesRepricesAndHidesWhatCanNoLongerBePaid) {
  Gm().SetCredit(20000 - Balance());
  Open(0);
  ASSERT_TRUE(Click("Upgrade2"));
  EXPECT_EQ(Upgrades().currUpgrade2, 2);
  EXPECT_EQ(Balance(), 15000);
  EXPECT_EQ(Price(2), game::NumberHandler::GetString(game::BigInteger(10000)));
  EXPECT_TRUE(BuyShown(2)) << "15000 still pays 10000";
  ASSERT_TRUE(Click("Upgrade1"));
  EXPECT_EQ(Balance(), 7000);
  for (int u : {1, 2}) EXPECT_FALSE(BuyShown(u)) << "upgrade " << u << ": 7000 pays neither next level";
  EXPECT_TRUE(BuyShown(3)) << "7000 pays upgrade 3's 5000";

  // An upgrade at its highest level shows MAX and never a buy button.
  Upgrades().currUpgrade3 = Upgrades().maxUpgrade3;
  Upgrades().SetNextUpgrade3();
  Gm().CheckUpdateNotifications(true);
  EXPECT_EQ(Price(3), "MAX");
  EXPECT_FALSE(BuyShown(3));
  // A tap that still reaches a hidden row's button (the frame it hid) buys nothing.
  const int64_t balance = Balance();
  Popup()->ButtonClick(*Popup()->upgradeRows[0].buyButton);
  EXPECT_EQ(Upgrades().currUpgrade1, 2);
  EXPECT_EQ(Balance(), balance);
}

}  // namespace
}  // namespace screens_test

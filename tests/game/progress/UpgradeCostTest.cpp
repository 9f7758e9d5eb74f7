/*
 * Checks what the three upgrades cost and when the player can afford one. Each price is the
 * current level times 8000 for the first upgrade or 5000 for the other two, and drops to 0 once
 * the level reaches its maximum. SetAllNextData copies levels out of PlayerData and stores the
 * prices; the check methods then compare a stored price with the credit balance and return 1 for
 * affordable, 0 for not, or -1 for maxed. These results are remembered between calls, so the order
 * of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/UpgradeCost.h"

using namespace game;

namespace {

// The second and third upgrades share one expected column because their prices follow the same
// formula.
struct PriceCase {
  int level;
  int64_t upgrade1, upgrade2and3;
};

// The prices are single-precision products: from 2^24 on, levels and products lose low digits.
constexpr PriceCase kPrices[] = {
    {0, 0, 0},
    {1, 8000, 5000},
    {2, 16000, 10000},
    {5, 40000, 25000},
    {-3, -24000, -15000},
    {9999999, 79999991808, 49999994880},
    {16777215, 134217719808, 83886071808},
    {16777217, 134217728000, 83886080000},
    {123456789, 987654324224, 617283977216},
    {2147483647, 17179869184000, 10737418240000},
};

// A level of 16777217 does not fit a float and becomes 16777216, hence 134217728000 rather than
// 134217736000. Negative levels are not clamped: -3 gives -24000.
TEST(UpgradeCostPrice, FormulaIsSinglePrecisionAndIgnoresTheMaximum) {
  for (const PriceCase& c : kPrices) {
    EXPECT_EQ(UpgradeCost::GetUpgrade1Value(c.level), c.upgrade1) << "level " << c.level;
    EXPECT_EQ(UpgradeCost::GetUpgrade2Value(c.level), c.upgrade2and3) << "level " << c.level;
    EXPECT_EQ(UpgradeCost::GetUpgrade3Value(c.level), c.upgrade2and3) << "level " << c.level;
  }
}

// The next price is computed from the current level, not the one after it: level 3 of 4 costs 3 *
// 8000 = 24000. A level beyond the maximum also costs 0 and does not go negative.
TEST(UpgradeCostPrice, NextPriceIsZeroFromTheMaximumOn) {
  UpgradeCost up;
  up.maxUpgrade1 = 4;
  up.maxUpgrade2 = 4;
  up.maxUpgrade3 = 4;
  struct Case {
    int level;
    int64_t price1, price2;
  };
  for (Case c : {Case{3, 24000, 15000}, Case{4, 0, 0}, Case{5, 0, 0}}) {
    PlayerData data;
    data.upgradeValue1 = data.upgradeValue2 = data.upgradeValue3 = c.level;
    up.SetAllNextData(data);
    EXPECT_EQ(up.currUpgrade1, c.level);
    EXPECT_EQ(up.m_nextUpgrade1Cost, c.price1) << "level " << c.level;
    EXPECT_EQ(up.m_nextUpgrade2Cost, c.price2) << "level " << c.level;
    EXPECT_EQ(up.m_nextUpgrade3Cost, c.price2) << "level " << c.level;
  }
}

// Three different levels make a swapped field visible: 2 * 8000, 3 * 5000 and 7 * 5000.
TEST(UpgradeCostPrice, SetAllNextDataTakesEachUpgradeFromItsOwnField) {
  UpgradeCost up;
  PlayerData data;
  data.upgradeValue1 = 2;
  data.upgradeValue2 = 3;
  data.upgradeValue3 = 7;
  up.SetAllNextData(data);
  EXPECT_EQ(up.currUpgrade2, 3);
  EXPECT_EQ(up.currUpgrade3, 7);
  EXPECT_EQ(up.m_nextUpgrade1Cost, 16000);
  EXPECT_EQ(up.m_nextUpgrade2Cost, 15000);
  EXPECT_EQ(up.m_nextUpgrade3Cost, 35000);
}

// The affordability rules, driven one check at a time against a balance set directly.
struct UpgradeCheckFixture : ::testing::Test {
  eng::Engine engine;
  LocalDataManager* data = nullptr;
  UpgradeCost* up = nullptr;
  void SetUp() override {
    eng::Log::SetEcho(false);
    // GlobalClass and EventBroker hold static state, which would otherwise carry over from the
    // test before.
    GlobalClass::ResetToDefaults();
    EventBroker::ClearAll();
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    data = &eng::GameObject::Create("Data").AddComponent<LocalDataManager>();
    eng::GameObject& gm = eng::GameObject::Create("GamePlayManager");
    up = &gm.AddComponent<UpgradeCost>();
    // The manager has to sit on the same object as UpgradeCost; without it every check here would
    // return 0, as the last test shows.
    gm.AddComponent<GamePlayManager>();
    up->SetAllNextData(PlayerData{});  // level 1: 8000, 5000, 5000
  }
  void TearDown() override { eng::Log::SetEcho(true); }
};

// A balance equal to the price is not enough: 8000 gives 0 and 8001 gives 1. Passing true forces a
// fresh evaluation, which is needed here because a remembered 1 would otherwise be returned again.
TEST_F(UpgradeCheckFixture, StateFollowsTheBalanceStrictlyAboveThePrice) {
  struct Case {
    int64_t balance;
    int32_t state;
  };
  for (Case c : {Case{7999, 0}, Case{8000, 0}, Case{8001, 1}, Case{-1, 0}}) {
    data->SetPlayerCredit(c.balance);
    EXPECT_EQ(up->OnCheckForUpdateUpgrade1(true), c.state) << "balance " << c.balance;
    EXPECT_EQ(up->lastUpgrade1CheckVal, c.state) << "balance " << c.balance;
  }
}

// An unforced check returns a remembered 1 without evaluating, while a remembered 0 is evaluated
// again. Code that lowers the balance must therefore force a check to see the change.
TEST_F(UpgradeCheckFixture, AffordableStaysAffordableUntilForced) {
  data->SetPlayerCredit(9000);
  ASSERT_EQ(up->OnCheckForUpdateUpgrade1(false), 1);
  data->SetPlayerCredit(0);
  EXPECT_EQ(up->OnCheckForUpdateUpgrade1(false), 1) << "an ordinary check does not look at the balance";
  EXPECT_EQ(up->OnCheckForUpdateUpgrade1(true), 0);
  EXPECT_EQ(up->OnCheckForUpdateUpgrade1(false), 0) << "an unaffordable upgrade is evaluated every time";
  data->SetPlayerCredit(9000);
  EXPECT_EQ(up->OnCheckForUpdateUpgrade1(false), 1);
}

TEST_F(UpgradeCheckFixture, MaxedIsFinalEvenIfALevelBecomesAvailableAgain) {
  up->maxUpgrade2 = 1;
  // The price is stored, so a changed maximum shows in it after this call. Level 1 with a maximum
  // of 1 is already maxed.
  up->SetNextUpgrade2();
  data->SetPlayerCredit(1000000);
  ASSERT_EQ(up->OnCheckForUpdateUpgrade2(true), -1);
  up->maxUpgrade2 = 10;
  up->SetNextUpgrade2();
  ASSERT_EQ(up->m_nextUpgrade2Cost, 5000);
  // Even a forced check cannot leave -1, although the price is 5000 again and the balance covers
  // it.
  EXPECT_EQ(up->OnCheckForUpdateUpgrade2(true), -1);
  EXPECT_EQ(up->OnCheckForUpdateUpgrade2(false), -1);
  EXPECT_EQ(up->OnCheckForUpdateUpgrade3(false), 1) << "the other upgrades keep their own state";
}

TEST(UpgradeCheck, WithoutAManagerBesideItNothingIsAffordable) {
  eng::Log::SetEcho(false);
  eng::Engine engine;
  engine.scenes().Register("S", [](eng::Scene&) {});
  engine.scenes().LoadScene("S");
  engine.Frame();
  // Capturing starts before the component exists, so a warning is caught whether adding it or
  // checking it logs the message.
  eng::LogCapture log;
  UpgradeCost& up = eng::GameObject::Create("Lonely").AddComponent<UpgradeCost>();
  up.SetAllNextData(PlayerData{});
  EXPECT_EQ(up.OnCheckForUpdateUpgrade1(true), 0);
  EXPECT_TRUE(log.ContainsSubstring("no GamePlayManager"));
  eng::Log::SetEcho(true);
}

}  // namespace

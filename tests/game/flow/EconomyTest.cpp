/*
 * Checks that the balance, the upgrade prices and the affordability states stay in step. Credits
 * move through GamePlayManager, which changes the balance in LocalDataManager, stores it and
 * refreshes the last check values in UpgradeCost: 1 for affordable, 0 for not, -1 for maxed. Tests
 * set a starting balance with SetPlayerCredit, which neither stores nor refreshes, and then act
 * through the manager. Two hooks record the state changes and popups, so that their order can be
 * checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "apps/start/StartGame.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/platform/Haptics.h"
#include "eng/settings/StoredSettings.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource3D.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/UpgradeCost.h"

using namespace game;

namespace {

const std::string kId = "com.velmor.brackwin";

// What the notification hook heard, in order: (upgrade, new state).
std::vector<std::pair<int, int>> g_changes;
// What the popup hook heard, in order: true for opened, false for closed.
std::vector<bool> g_popup;

// The boot scene's arrangement: the player data, and the manager with its upgrade table, after
// the record was handed over (every upgrade at level 1, nothing checked yet).
struct EconomyFixture : ::testing::Test {
  // The three pointers below refer to components on this engine's objects; the fixture does not
  // own them.
  eng::Engine engine;
  LocalDataManager* data = nullptr;
  UpgradeCost* up = nullptr;
  GamePlayManager* gm = nullptr;
  void SetUp() override {
    eng::Log::SetEcho(false);
    // These statics and the recorded lists outlive a single test, so each one starts by putting
    // them back.
    GlobalClass::ResetToDefaults();
    // The stored keys start with the application's identifier: the game's, as its start gives it.
    engine.SetApplication(std::make_unique<eng::Application>(app::kApplicationIdentifier));
    EventBroker::ClearAll();
    TouchScript::isPopupPresent = false;
    g_changes.clear();
    g_popup.clear();
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    // Lets the scene load go through before objects are created, so they are made in the loaded
    // scene.
    engine.Frame();
    data = &eng::GameObject::Create("MainDirector").AddComponent<LocalDataManager>();
    eng::GameObject& manager = eng::GameObject::Create("GamePlayManager");
    up = &manager.AddComponent<UpgradeCost>();
    gm = &manager.AddComponent<GamePlayManager>();
    eng::GameObject& sound = eng::GameObject::Create("AudioManager");
    sound.AddComponent<eng::AudioSource>();
    sound.AddComponent<AudioManager>().touchDownClip = eng::AudioClip::Silent("click", 0.5f);
    // Both hooks are in place before InitManager, so a report made during set-up would show in the
    // exact lists that the tests compare.
    gm->onUpgradeStateChanged = [](int upgrade, int state) { g_changes.emplace_back(upgrade, state); };
    gm->onLevelUpPopup = [](bool open) { g_popup.push_back(open); };
    gm->InitManager();
  }
  void TearDown() override {
    TouchScript::isPopupPresent = false;
    eng::Log::SetEcho(true);
  }
  eng::StoredSettings& prefs() { return engine.app().settings(); }
  // The balance is stored as text. The default "absent" tells a balance that was never stored from
  // a stored number.
  std::string StoredCredit() { return prefs().GetString(kId + ".PlayerCredit", "absent"); }
  int64_t Balance() const { return data->PlayerCredit(); }
  // Click sounds playing: each is a one-shot object of its own.
  int ClickSounds() const {
    int n = 0;
    for (eng::AudioSource* source : engine.FindObjectsOfType<eng::AudioSource>())
      if (source->gameObject().name() == AudioSource3D::kOneShotName) ++n;
    return n;
  }
};

// The comparison is strict: 8000 does not pay a price of 8000, but 8001 does.
TEST_F(EconomyFixture, ABalanceEqualToThePriceIsNotEnough) {
  data->SetPlayerCredit(8000);
  EXPECT_FALSE(gm->CheckForSufficientCredit(8000));
  gm->SetCredit(0);
  EXPECT_EQ(up->lastUpgrade1CheckVal, 0);
  gm->SetCredit(1);
  EXPECT_TRUE(gm->CheckForSufficientCredit(8000));
  EXPECT_EQ(up->lastUpgrade1CheckVal, 1);
}

TEST_F(EconomyFixture, CreditChangesRefreshOrdinarilyWhenAddingAndForcedWhenTaking) {
  data->SetPlayerCredit(9000);
  gm->SetCredit(0);
  ASSERT_EQ(up->lastUpgrade1CheckVal, 1);
  data->SetPlayerCredit(7000);  // below the price behind the manager's back
  // 7100 is still below 8000, so a real check would give 0; the 1 is the earlier answer being
  // kept.
  gm->SetCredit(100);
  EXPECT_EQ(up->lastUpgrade1CheckVal, 1) << "adding credits keeps an affordable upgrade affordable unchecked";
  gm->SetCredit(-100);
  EXPECT_EQ(Balance(), 7000);
  EXPECT_EQ(up->lastUpgrade1CheckVal, 0) << "taking credits forces a real check";
  EXPECT_EQ(up->lastUpgrade2CheckVal, 1) << "7000 still pays upgrade 2 (5000)";
}

TEST_F(EconomyFixture, SetCreditZeroStoresTheUnchangedBalance) {
  data->SetPlayerCredit(4321);
  // Shows that setting the balance directly writes nothing, so the value found next was stored by
  // SetCredit(0).
  ASSERT_EQ(StoredCredit(), "absent");
  gm->SetCredit(0);
  EXPECT_EQ(StoredCredit(), "4321");
  EXPECT_EQ(up->lastUpgrade2CheckVal, 0);
}

TEST_F(EconomyFixture, TheBalanceSaturatesAtThe64BitLimits) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  data->SetPlayerCredit(kMax - 5);
  // The sum would pass the largest value by 5; it has to stop there and not wrap to a negative
  // balance.
  gm->SetCredit(10);
  EXPECT_EQ(StoredCredit(), "9223372036854775807");
  data->SetPlayerCredit(kMin + 5);
  gm->SetCredit(-10);
  EXPECT_EQ(Balance(), kMin);
}

TEST_F(EconomyFixture, BuyingUpgrade2StoresLevelChargesAndReprices) {
  data->SetPlayerCredit(20000);
  gm->OnUpgrade2();
  EXPECT_EQ(up->currUpgrade2, 2);
  EXPECT_EQ(prefs().GetInt(kId + ".upgrade2", -1), 2);
  EXPECT_EQ(prefs().GetInt(kId + ".upgrade1", -1), 1) << "all three levels are stored";
  EXPECT_EQ(Balance(), 15000);
  EXPECT_EQ(StoredCredit(), "15000");
  // The price doubles from 5000 to 10000, and the 15000 left still covers it, so the state stays
  // affordable.
  EXPECT_EQ(up->m_nextUpgrade2Cost, 10000);
  EXPECT_EQ(up->lastUpgrade2CheckVal, 1);
  EXPECT_EQ(up->m_nextUpgrade1Cost, 8000) << "the other upgrades keep their prices";
}

TEST_F(EconomyFixture, ThePurchaseChargesTheOldPriceAndRefreshesWithItBeforeRepricing) {
  // Chosen so that 16500 - 8000 = 8500 lies between the old price and the new one of 16000; the
  // two refreshes then give different answers.
  data->SetPlayerCredit(16500);
  gm->OnUpgrade1();
  EXPECT_EQ(Balance(), 8500);
  std::vector<std::pair<int, int>> upgrade1;
  // The same refreshes may report the other upgrades as well, so only upgrade 1 is kept.
  for (auto change : g_changes)
    if (change.first == 1) upgrade1.push_back(change);
  // 8500 pays the old price (8000), not the new one (16000).
  EXPECT_EQ(upgrade1, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
  EXPECT_EQ(up->lastUpgrade1CheckVal, 0);
}

TEST_F(EconomyFixture, BuyingTheLastLevelMaxesTheUpgradeForTheRun) {
  up->maxUpgrade3 = 3;
  up->currUpgrade3 = 2;
  // Works out the price again after the level and the maximum are changed by hand; it comes to
  // 10000, as the balance below shows.
  up->SetNextUpgrade3();
  data->SetPlayerCredit(100000);
  gm->OnUpgrade3();
  EXPECT_EQ(Balance(), 90000);
  EXPECT_EQ(up->m_nextUpgrade3Cost, 0);
  EXPECT_EQ(up->lastUpgrade3CheckVal, -1);
  // Leaves a balance of 10, and the next call raises it to 500010. Neither the forced check nor
  // the ordinary one may bring a maxed upgrade back.
  gm->SetCredit(-89990);
  gm->SetCredit(500000);
  EXPECT_EQ(up->lastUpgrade3CheckVal, -1);
  std::vector<int> upgrade3;
  for (auto [upgrade, state] : g_changes)
    if (upgrade == 3) upgrade3.push_back(state);
  EXPECT_EQ(upgrade3, (std::vector<int>{1, -1})) << "affordable with the old price, then maxed for good";
}

// At level 4 a video gives 4 × 3 = 12 credits and a plain close gives 4; level 0 gives nothing
// either way. Only the plain close clicks and plays a haptic.
TEST_F(EconomyFixture, LevelUpRewardIsThePlayerLevelTripledAfterAVideo) {
  GlobalClass::VibrationLevel = 1;
  std::vector<eng::HapticKind> haptics;
  const int listener = eng::Haptics::AddListener([&](eng::HapticKind k) { haptics.push_back(k); });
  struct Case {
    int level;
    bool isAds;
    int64_t added;
    int clicks;
  };
  for (Case c : {Case{4, true, 12, 0}, Case{4, false, 4, 1}, Case{0, true, 0, 0}, Case{0, false, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.isAds ? " after a video" : " closed"));
    data->GetPlayerData().playerLevel = c.level;
    data->SetPlayerCredit(1000);
    // Removed so that the stored value found below can only have been written in this case.
    prefs().DeleteKey(kId + ".PlayerCredit");
    haptics.clear();
    // Click objects from earlier cases may still exist, so only the difference is counted.
    const int clicksBefore = ClickSounds();
    gm->OnLevelUp();
    EXPECT_TRUE(TouchScript::isPopupPresent);
    gm->OnLevelUpClose(c.isAds);
    EXPECT_FALSE(TouchScript::isPopupPresent);
    EXPECT_EQ(Balance(), 1000 + c.added);
    EXPECT_EQ(StoredCredit(), std::to_string(1000 + c.added)) << "the balance is stored even when nothing is added";
    EXPECT_EQ(ClickSounds() - clicksBefore, c.clicks);
    EXPECT_EQ(haptics, std::vector<eng::HapticKind>(c.clicks, eng::HapticKind::Selection));
  }
  // The listener holds a reference to the local list, so it has to go before the test returns.
  eng::Haptics::RemoveListener(listener);
  EXPECT_EQ(g_popup, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

// The results match multiplying by 5 as a 32-bit integer and then by 1.25 as a float: 4 gives 20,
// then 25. In the wrapping case -2^31 × 1.25 gives -2684354560.
TEST(EconomyNextLevel, IsSixAndAQuarterPerStepIn32BitArithmetic) {
  struct Case {
    int i;
    float value;
  };
  // 429496730 × 5 wraps to -2147483646, which as a float is -2^31.
  for (Case c : {Case{0, 0.f}, Case{1, 6.25f}, Case{4, 25.f}, Case{-4, -25.f}, Case{429496730, -2684354560.f}})
    EXPECT_EQ(GamePlayManager::GetNextLevel(c.i), c.value) << c.i;
}

}  // namespace

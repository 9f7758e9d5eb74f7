/*
 * Prices the next level of three upgrades and remembers whether the balance can pay for each.
 * SetAllNextData copies the levels from the record before the SetNext methods price them, and the
 * OnCheck methods then compare those prices with the player's credits through the manager on the
 * same object. A price of 0 is read as "no next level", and Check does not leave that state again,
 * so prices must be set before the first check.
 */
#include "game/progress/UpgradeCost.h"

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/flow/GamePlayManager.h"

namespace game {
namespace {

// Credits per level of each upgrade, in thousands.
constexpr float kUpgrade1PerLevel = 8.f;
constexpr float kUpgrade2PerLevel = 5.f;
constexpr float kUpgrade3PerLevel = 5.f;

}  // namespace

void UpgradeCost::Awake() { Base(); }

void UpgradeCost::RemapRefs(eng::RefRemap& r) { r(thisBase); }

GamePlayManager* UpgradeCost::Base() {
  // The manager may be added after this component, so look again until it is there.
  if (!thisBase) thisBase = eng::Ref<GamePlayManager>(gameObject().GetComponent<GamePlayManager>());
  return thisBase.get();
}

int64_t UpgradeCost::NextCost(int32_t level, int32_t maxLevel, float perLevel) {
  return level >= maxLevel ? 0 : Price(level, perLevel);
}

// Multiplies level, rate and 1000 in that order: level 3 at a rate of 8 gives 24000. NextCost
// passes the current level, so going from level 1 to 2 at that rate costs 8000.
int64_t UpgradeCost::Price(int32_t level, float perLevel) {
  // Prices are single-precision on purpose: large levels lose their low digits the same way on
  // every device.
  float price = static_cast<float>(level);
  price *= perLevel;
  price *= 1000.f;
  return static_cast<int64_t>(price);
}

void UpgradeCost::SetAllNextData(const PlayerData& data) {
  currUpgrade1 = data.upgradeValue1;
  currUpgrade2 = data.upgradeValue2;
  currUpgrade3 = data.upgradeValue3;
  SetNextUpgrade1();
  SetNextUpgrade2();
  SetNextUpgrade3();
}

void UpgradeCost::SetNextUpgrade1() { m_nextUpgrade1Cost = NextCost(currUpgrade1, maxUpgrade1, kUpgrade1PerLevel); }
void UpgradeCost::SetNextUpgrade2() { m_nextUpgrade2Cost = NextCost(currUpgrade2, maxUpgrade2, kUpgrade2PerLevel); }
void UpgradeCost::SetNextUpgrade3() { m_nextUpgrade3Cost = NextCost(currUpgrade3, maxUpgrade3, kUpgrade3PerLevel); }

int64_t UpgradeCost::GetUpgrade1Value(int index) { return Price(index, kUpgrade1PerLevel); }
int64_t UpgradeCost::GetUpgrade2Value(int index) { return Price(index, kUpgrade2PerLevel); }
int64_t UpgradeCost::GetUpgrade3Value(int index) { return Price(index, kUpgrade3PerLevel); }

// `last` is the caller's remembered state, read for the early returns and updated in place.
int32_t UpgradeCost::Check(int32_t& last, int64_t nextCost, bool isForced) {
  if (last == kUpgradeMaxed) return kUpgradeMaxed;
  if (last == kUpgradeAffordable && !isForced) return kUpgradeAffordable;
  int32_t result = kUpgradeMaxed;
  if (nextCost != 0) {
    GamePlayManager* base = Base();
    if (!base) eng::Log::Error("UpgradeCost: no GamePlayManager beside the upgrade table", &gameObject());
    // Without a manager the answer is unaffordable, a state that is evaluated again on the next
    // call.
    result = base && base->CheckForSufficientCredit(nextCost) ? kUpgradeAffordable : kUpgradeUnaffordable;
  }
  last = result;
  return result;
}

int32_t UpgradeCost::OnCheckForUpdateUpgrade1(bool isForced) {
  return Check(lastUpgrade1CheckVal, m_nextUpgrade1Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade2(bool isForced) {
  return Check(lastUpgrade2CheckVal, m_nextUpgrade2Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade3(bool isForced) {
  return Check(lastUpgrade3CheckVal, m_nextUpgrade3Cost, isForced);
}

}  // namespace game

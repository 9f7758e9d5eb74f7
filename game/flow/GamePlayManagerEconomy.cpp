// The credit and upgrade operations of the level lifecycle manager.
#include <cstdint>
#include <limits>

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/flow/GamePlayManager.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/UpgradeCost.h"

namespace game {
namespace {

// The builtin reports overflow instead of wrapping. Two operands can only overflow when they share
// a sign, so the sign of b alone tells which limit was passed: the maximum plus 5 stays the
// maximum, the minimum plus -5 stays the minimum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

// Without player data the change is dropped with a logged error, and neither the refresh nor the
// save runs. Otherwise the new balance is set first, then the upgrades are checked, then the
// credits are saved.
void GamePlayManager::SetCredit(int64_t addCredit) {
  LocalDataManager* data = LocalDataManager::Instance();
  if (!data) {
    eng::Log::Error("GamePlayManager: no player data; credit change of " + std::to_string(addCredit) + " dropped",
                    &gameObject());
    return;
  }
  data->SetPlayerCredit(SaturatingAdd(data->PlayerCredit(), addCredit));
  CheckUpdateNotifications(addCredit < 0);
  data->SaveCredits();
}

bool GamePlayManager::CheckForSufficientCredit(int64_t checkCredit) const {
  const LocalDataManager* data = LocalDataManager::Instance();
  // A balance of 100 does not pass a check for 100, while 101 does. Missing player data counts as
  // not enough.
  return data && data->PlayerCredit() > checkCredit;
}

void GamePlayManager::CheckUpdateNotifications(bool isForced) {
  UpgradeCost* up = thisUpgrades.get();
  if (!up) return;
  // The remembered states are copied before the checks run, because the callback below fires only
  // on a difference between old and new. The checks run even when no callback is wired.
  const int before[3] = {up->lastUpgrade1CheckVal, up->lastUpgrade2CheckVal, up->lastUpgrade3CheckVal};
  const int after[3] = {up->OnCheckForUpdateUpgrade1(isForced), up->OnCheckForUpdateUpgrade2(isForced),
                        up->OnCheckForUpdateUpgrade3(isForced)};
  if (!onUpgradeStateChanged) return;
  for (int i = 0; i < 3; ++i)
    if (after[i] != before[i]) onUpgradeStateChanged(i + 1, after[i]);
}

// The three purchases differ only in their fields and setters. The order matters: the charge
// uses the price of the level just left, and its forced refresh still sees that old price.
void GamePlayManager::OnUpgrade1() {
  UpgradeCost* up = thisUpgrades.get();
  if (!up) {
    eng::Log::Error("GamePlayManager: no upgrade table; upgrade 1 not bought", &gameObject());
    return;
  }
  up->currUpgrade1 += 1;
  if (LocalDataManager* data = LocalDataManager::Instance()) data->GetPlayerData().SetUpgrade1(up->currUpgrade1);
  SetCredit(-up->m_nextUpgrade1Cost);
  up->SetNextUpgrade1();
  // SetCredit has already refreshed the states against the old price. This second pass is forced
  // so that they also reflect the price SetNextUpgrade1 has just set.
  CheckUpdateNotifications(true);
}

void GamePlayManager::OnUpgrade2() {
  UpgradeCost* up = thisUpgrades.get();
  if (!up) {
    eng::Log::Error("GamePlayManager: no upgrade table; upgrade 2 not bought", &gameObject());
    return;
  }
  up->currUpgrade2 += 1;
  if (LocalDataManager* data = LocalDataManager::Instance()) data->GetPlayerData().SetUpgrade2(up->currUpgrade2);
  SetCredit(-up->m_nextUpgrade2Cost);
  up->SetNextUpgrade2();
  CheckUpdateNotifications(true);
}

void GamePlayManager::OnUpgrade3() {
  UpgradeCost* up = thisUpgrades.get();
  if (!up) {
    eng::Log::Error("GamePlayManager: no upgrade table; upgrade 3 not bought", &gameObject());
    return;
  }
  up->currUpgrade3 += 1;
  if (LocalDataManager* data = LocalDataManager::Instance()) data->GetPlayerData().SetUpgrade3(up->currUpgrade3);
  SetCredit(-up->m_nextUpgrade3Cost);
  up->SetNextUpgrade3();
  CheckUpdateNotifications(true);
}

// For i = 4 the product is 20 and the result 25.0. Multiplying as unsigned keeps a large i from
// being undefined behaviour.
float GamePlayManager::GetNextLevel(int i) {
  // Wraps like 32-bit arithmetic instead of overflowing.
  const auto times5 = static_cast<int32_t>(static_cast<uint32_t>(i) * 5u);
  return static_cast<float>(times5) * 1.25f;
}

void GamePlayManager::OnLevelUp() {
  // The flag is raised before the callback, so whatever the popup's screen does there already sees
  // touch input suspended. OnLevelUpClose lowers it in the same order.
  TouchScript::isPopupPresent = true;
  if (onLevelUpPopup) onLevelUpPopup(true);
}

void GamePlayManager::OnLevelUpClose(bool isAds) {
  TouchScript::isPopupPresent = false;
  if (onLevelUpPopup) onLevelUpPopup(false);
  const LocalDataManager* data = LocalDataManager::Instance();
  // Read as 64 bits so that tripling is done in that width. At player level 7 the payout is 7
  // credits, or 21 after a video; the button feedback belongs to the plain close only.
  const int64_t level = data ? data->PlayerLevel() : 0;
  if (isAds) {
    SetCredit(level * 3);
  } else {
    OnButtonClick();
    SetCredit(level);
  }
}

}  // namespace game

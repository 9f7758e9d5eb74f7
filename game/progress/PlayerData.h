#pragma once
// The player's progress record, owned by the player-data store.
#include <cstdint>

namespace game {

struct PlayerData {
  int32_t playerLevel = 0;
  int64_t playerCredit = 0;
  int32_t propIndex = 0;
  int32_t upgradeValue1 = 1;
  int32_t upgradeValue2 = 1;
  int32_t upgradeValue3 = 1;

  // Each sets its upgrade level and stores all three upgrade levels at once.
  void SetUpgrade1(int level);
  void SetUpgrade2(int level);
  void SetUpgrade3(int level);
};

}  // namespace game

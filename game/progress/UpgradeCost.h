#pragma once
// The upgrade price table. This first form only takes the record at start-up.
#include "engine/core/Component.h"
#include "game/progress/PlayerData.h"

namespace game {

class UpgradeCost : public eng::Component {
 public:
  ENG_COMPONENT(UpgradeCost)
  void SetAllNextData(const PlayerData& data) {
    upgrade1 = data.upgradeValue1;
    upgrade2 = data.upgradeValue2;
    upgrade3 = data.upgradeValue3;
    ++initCount;
  }
  int upgrade1 = 0, upgrade2 = 0, upgrade3 = 0, initCount = 0;
};

}  // namespace game

#pragma once
// The upgrade price table: the current and highest level of each of the three upgrades, the price
// of each next level and the remembered affordability of each.
#include <cstdint>

#include "eng/core/Component.h"
#include "game/progress/PlayerData.h"

namespace game {

class GamePlayManager;

// Affordability of an upgrade's next level.
enum UpgradeState : int32_t {
  kUpgradeMaxed = -1,        // no next level (its price is 0)
  kUpgradeUnaffordable = 0,  // the balance cannot pay it
  kUpgradeAffordable = 1,    // the balance can pay it
};

class UpgradeCost : public eng::Component {
 public:
  ENG_COMPONENT(UpgradeCost)

  // The highest levels the build ships with; the scene may set others.
  static constexpr int32_t kDefaultMaxUpgrade1 = 10;
  static constexpr int32_t kDefaultMaxUpgrade2 = 10;
  static constexpr int32_t kDefaultMaxUpgrade3 = 10;

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;

  // Takes the three upgrade levels of the record and prices their next levels.
  void SetAllNextData(const PlayerData& data);
  void SetNextUpgrade1();
  void SetNextUpgrade2();
  void SetNextUpgrade3();

  // The price of level `index` of each upgrade, whatever its maximum.
  static int64_t GetUpgrade1Value(int index);
  static int64_t GetUpgrade2Value(int index);
  static int64_t GetUpgrade3Value(int index);

  // Refreshes and returns one upgrade's affordability (an UpgradeState). A maxed upgrade is never
  // evaluated again; an affordable one is only re-evaluated when forced (credits were taken away).
  int32_t OnCheckForUpdateUpgrade1(bool isForced);
  int32_t OnCheckForUpdateUpgrade2(bool isForced);
  int32_t OnCheckForUpdateUpgrade3(bool isForced);

  int32_t currUpgrade1 = 1, currUpgrade2 = 1, currUpgrade3 = 1;
  int32_t maxUpgrade1 = kDefaultMaxUpgrade1, maxUpgrade2 = kDefaultMaxUpgrade2, maxUpgrade3 = kDefaultMaxUpgrade3;
  int64_t m_nextUpgrade1Cost = 0, m_nextUpgrade2Cost = 0, m_nextUpgrade3Cost = 0;
  eng::Ref<GamePlayManager> thisBase;
  int32_t lastUpgrade1CheckVal = 0, lastUpgrade2CheckVal = 0, lastUpgrade3CheckVal = 0;

 private:
  // Price of the level after `level`: 0 once `level` has reached `maxLevel`.
  static int64_t NextCost(int32_t level, int32_t maxLevel, float perLevel);
  static int64_t Price(int32_t level, float perLevel);
  int32_t Check(int32_t& last, int64_t nextCost, bool isForced);
  GamePlayManager* Base();
};

}  // namespace game

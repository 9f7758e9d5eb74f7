#pragma once
// Level starts, wins, fails and retries for the analytics service. This first form logs them.
#include "engine/core/Component.h"

namespace game {

class AnalyticsManager : public eng::Component {
 public:
  ENG_COMPONENT(AnalyticsManager)
  static AnalyticsManager* Instance();
  void Awake() override;

  void LevelStart(int levelIndex);
  void LevelWin(int levelIndex);
  void LevelFail(int levelIndex);
  void Retry(int levelIndex);
  void OnLevelUp(int /*playerLevel*/) {}  // a hook that sends nothing

  int starts = 0, wins = 0, fails = 0;
};

}  // namespace game

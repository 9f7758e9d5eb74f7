#pragma once
// The table of achievement definitions configured on the scene, looked up by position or by
// identifier.
#include <string>
#include <vector>

#include "eng/core/Component.h"

namespace game {

struct AchievementDefnition {
  std::string achievementId;
  std::string achievementName;
  std::string unlockKey;
};

class AchievementManager : public eng::Component {
 public:
  ENG_COMPONENT(AchievementManager)
  static AchievementManager* Instance();
  void Awake() override;

  std::vector<AchievementDefnition> _achievementObj;

  // The record at `id`. A position outside the table is refused with a logged error and gives an
  // empty record.
  AchievementDefnition GetAchievementFromIndex(int id) const;
  // The last record with this identifier (compared exactly), or an empty record when none has it.
  AchievementDefnition GetAchievementFromName(const std::string& _achievementId) const;
};

}  // namespace game

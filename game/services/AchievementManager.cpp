/*
 * Looks up achievement definitions by position or identifier and returns copies, so changing a
 * result leaves the table as it was. Awake records the component that Instance starts its search
 * from.
 */
#include "game/services/AchievementManager.h"

#include <string>

#include "eng/core/Log.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<AchievementManager> g_instance;
}

AchievementManager* AchievementManager::Instance() { return FindInstance(g_instance); }

void AchievementManager::Awake() { g_instance = eng::Ref<AchievementManager>(this); }

AchievementDefnition AchievementManager::GetAchievementFromIndex(int id) const {
  // An empty table refuses every position, 0 included.
  if (id < 0 || static_cast<size_t>(id) >= _achievementObj.size()) {
    eng::Log::Error("Achievements: position " + std::to_string(id) + " is outside the table of " +
                        std::to_string(_achievementObj.size()),
                    &gameObject());
    return {};
  }
  return _achievementObj[static_cast<size_t>(id)];
}

AchievementDefnition AchievementManager::GetAchievementFromName(const std::string& _achievementId) const {
  AchievementDefnition result;
  // The loop has no early exit, so a later duplicate identifier replaces an earlier match.
  for (const AchievementDefnition& a : _achievementObj)
    if (a.achievementId == _achievementId) result = a;
  return result;
}

}  // namespace game

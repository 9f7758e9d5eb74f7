/*
 * Sends each level event to two services through Report, which gives both the same level index.
 * The public methods differ only in the names they pass, and nothing is kept between calls.
 */
#include "game/services/AnalyticsManager.h"

#include "eng/platform/Analytics.h"
#include "eng/platform/Social.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<AnalyticsManager> g_instance;
}

AnalyticsManager* AnalyticsManager::Instance() { return FindInstance(g_instance); }

void AnalyticsManager::Awake() {
  g_instance = eng::Ref<AnalyticsManager>(this);
  eng::ServiceEventLog::RecordHaptics();
}

void AnalyticsManager::Report(const char* socialEvent, const char* analyticsEvent, const char* parameter, int levelId) {
  // The social value is a float, which holds whole numbers exactly up to 16,777,216.
  eng::Social::LogAppEvent(socialEvent, static_cast<float>(levelId));
  eng::Analytics::LogEvent(analyticsEvent, parameter, levelId);
}

void AnalyticsManager::LevelStart(int levelId) {
  Report(kLevelStartEvent, eng::Analytics::kLevelStart, kLevelIdParameter, levelId);
}

void AnalyticsManager::LevelFail(int levelId) {
  // Fail and win share the level-end event, so the parameter's name is what tells them apart;
  // Retry differs from LevelStart in the same way.
  Report(kLevelFailEvent, eng::Analytics::kLevelEnd, kLevelFailEvent, levelId);
}

void AnalyticsManager::LevelWin(int levelId) {
  Report(kLevelWinEvent, eng::Analytics::kLevelEnd, kLevelWinEvent, levelId);
}

void AnalyticsManager::Retry(int levelId) {
  Report(kLevelRetryEvent, eng::Analytics::kLevelStart, kLevelRetryEvent, levelId);
}

}  // namespace game

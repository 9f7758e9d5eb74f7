#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<AnalyticsManager> g_instance;
}
AnalyticsManager* AnalyticsManager::Instance() { return FindInstance(g_instance); }
void AnalyticsManager::Awake() { g_instance = eng::Ref<AnalyticsManager>(this); }
void AnalyticsManager::LevelStart(int levelIndex) {
  ++starts;
  eng::Log::Info("Analytics: level start " + std::to_string(levelIndex));
}
void AnalyticsManager::LevelWin(int levelIndex) {
  ++wins;
  eng::Log::Info("Analytics: level win " + std::to_string(levelIndex));
}
void AnalyticsManager::LevelFail(int levelIndex) {
  ++fails;
  eng::Log::Info("Analytics: level fail " + std::to_string(levelIndex));
}
void AnalyticsManager::Retry(int levelIndex) { eng::Log::Info("Analytics: retry " + std::to_string(levelIndex)); }
}  // namespace game

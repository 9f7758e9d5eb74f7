#pragma once
// Reports the level events (start, fail, win, retry) to the social service's app-event log and
// to the analytics service at once. Each takes the 0-based level index:
//
//   operation   social app event (value)   analytics event   parameter
//   LevelStart  "Level Start" (index)      level start       "Level ID" = index
//   LevelFail   "Level Fail" (index)       level end         "Level Fail" = index
//   LevelWin    "Level Win" (index)        level end         "Level Win" = index
//   Retry       "Level Retry" (index)      level start       "Level Retry" = index
//
// The other hooks accept their reports and send nothing. Creating the manager also starts the
// record of haptic feedback in the events file.
#include <string>

#include "eng/core/Component.h"

namespace game {

class AnalyticsManager : public eng::Component {
 public:
  ENG_COMPONENT(AnalyticsManager)

  static constexpr const char* kLevelStartEvent = "Level Start";
  static constexpr const char* kLevelFailEvent = "Level Fail";
  static constexpr const char* kLevelWinEvent = "Level Win";
  static constexpr const char* kLevelRetryEvent = "Level Retry";
  static constexpr const char* kLevelIdParameter = "Level ID";

  static AnalyticsManager* Instance();
  void Awake() override;

  void LevelStart(int levelId);
  void LevelFail(int levelId);
  void LevelWin(int levelId);
  void Retry(int levelId);

  // Accepted, sent nowhere.
  void TutorialComplete(const std::string& /*tutID*/) {}
  void OnLevelUp(int /*playerLevel*/) {}
  void OnUpgrade(const std::string& /*type*/, int /*level*/) {}
  void OnAdClick(const std::string& /*adID*/) {}

 private:
  static void Report(const char* socialEvent, const char* analyticsEvent, const char* parameter, int levelId);
};

}  // namespace game

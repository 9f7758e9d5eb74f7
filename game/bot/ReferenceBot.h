#pragma once
// A reference player. It plays from what a person sees: where the characters, the obstacles and
// the helicopter stand, and the paths the navigation mesh offers; it steers the joystick and
// presses screen buttons by name, never reading the game's internal flags.
#include <functional>
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "game/bot/ReferenceBotSight.h"

namespace game {

struct BotRun {
  int levelNumber = 0;  // 1-based
  bool won = false;
  float seconds = 0;  // game time from "Play" (or the level start) to the game-over screen
};

class ReferenceBot : public eng::Component {
 public:
  ENG_COMPONENT(ReferenceBot)

  enum class AdAnswer { Grant, Close, None };

  // Presses the first active button with this name; false when none is there.
  using ButtonPresser = std::function<bool(const std::string& name)>;
  static bool PressButtonInScreens(const std::string& name);

  void Update() override;

  int runsWanted = 12;
  bool takeContinue = true;          // press "Reward" when the continue offer shows
  bool standStillAfterGrab = false;  // for runs meant to be lost: wait after the grab
  bool homeAfterWin = false;         // "Home" (then "Play" on the menu) instead of "Next"
  ButtonPresser press = PressButtonInScreens;
  std::function<void(const BotRun&, int runIndex)> onRun;  // after each finished run
  std::vector<BotRun> runs;

 private:
  void Steer();
  bool Visible(const char* objectName) const;

  bot::Sight sight_;
  eng::Vector3 lastWay_;
  // Stuck: he has pushed the same way without getting anywhere; that way is shunned a while.
  eng::Vector3 stuckFrom_;
  float stuckSince_ = 0;
  bool wasCarrying_ = false;
  eng::Vector3 avoidWay_;
  float avoidUntil_ = -1;

  float runStart_ = -1;
  int levelAtStart_ = 0;
  int unplayableSeen_ = 0;  // the lifecycle's count of unplayable levels at the last run
  bool gameOverSeen_ = false;
  float lastPress_ = -10;
  float menuSince_ = -1;
};

}  // namespace game

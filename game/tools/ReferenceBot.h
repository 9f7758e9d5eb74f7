#pragma once
// A reference player. It plays from what a person sees: where the characters, the obstacles and
// the helicopter stand, and the paths the navigation mesh offers; it steers the joystick and
// presses screen buttons by name, never reading the game's internal flags.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Collider;
}

namespace game {

struct BotRun {
  int levelNumber = 0;  // 1-based
  bool won = false;
  float seconds = 0;    // game time from "Play" (or the level start) to the game-over screen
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
  ButtonPresser press = PressButtonInScreens;
  std::function<void(const BotRun&, int runIndex)> onRun;  // after each finished run
  std::vector<BotRun> runs;

 private:
  void Steer();
  bool Visible(const char* objectName) const;

  // Where each crash-layer part of a prop stood last frame: moving parts are watched.
  std::vector<std::pair<eng::Ref<eng::Collider>, eng::Vector3>> seenParts_;
  // Crowd members seen running (bystanders never do), and the side chosen to pass each.
  struct Runner {
    const void* who;
    eng::Vector3 first;
    bool running = false;
    float side = 0;
  };
  std::vector<Runner> runners_;
  float laneGoal_ = 0;
  bool MovingDangerAhead(eng::Vector3 me, eng::Vector3 heading);

  float runStart_ = -1;
  int levelAtStart_ = 0;
  bool gameOverSeen_ = false;
  float lastPress_ = -10;
};

}  // namespace game

#pragma once
// How the reference bot picks its way: it tries every heading (and standing still), plays each
// a second and a half ahead in its head (himself at his pace, the chasers running at him as they
// do, moving parts going on as they move), and takes the one that keeps him clear of dives and
// crash parts and brings him nearest his goal along the navigation mesh.
#include <vector>

#include "eng/core/Math.h"
#include "game/bot/ReferenceBotSight.h"

namespace eng {
class NavMesh;
}

namespace game::bot {

struct Situation {
  eng::Vector3 me;
  eng::Vector3 goal;
  float speed = 0;      // his running pace now, units per second
  bool chased = false;  // she is in his arms: followers run at him when he comes near
  float now = 0;
  eng::Vector3 lastWay;   // the heading taken last frame (zero when standing)
  eng::Vector3 avoidWay;  // a heading that just led nowhere (zero: none)
  bool mayStand = true;   // false: standing has led nowhere for a while
};

struct Way {
  eng::Vector3 dir;  // zero: stand still
  float cost = 0;
  bool risky = false;  // even the best way comes near a dive or a crash part
};

Way ChooseWay(const Situation& s, const Sight& sight, const eng::NavMesh* mesh);

}  // namespace game::bot

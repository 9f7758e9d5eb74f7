#include "game/bot/ReferenceBotPlanner.h"

#include <algorithm>
#include <cmath>

#include "eng/navigation/NavMesh.h"

namespace game::bot {
namespace {

constexpr float kHorizon = 1.5f;  // seconds played ahead
constexpr float kStep = 0.05f;
constexpr float kHeadingStep = 15.f;  // degrees between the headings tried

// What he has learnt of the chasers by watching them: they wake when he comes within a few
// strides (police a little sooner), run at him flat out from afar, slow down close by, and dive
// when they are about a metre away.
constexpr float kWakeRange = 7.3f;
constexpr float kPoliceWakeRange = 8.3f;
constexpr float kFarPace = 3.5f, kNearPace = 2.5f, kClosePace = 1.15f;
constexpr float kChaserAcceleration = 12.f;
constexpr float kLieTime = 3.3f;  // a missed diver lies about three seconds
constexpr float kCaught = 1.2f;
constexpr float kWary = 3.5f;
// People who stand at the kerb (this near the rails) and have never moved are onlookers.
constexpr float kKerbIn = 1.8f;

constexpr float kRailIn = 0.35f;  // his middle's nearest to a rail
constexpr float kWallIn = 0.25f;  // and to a wall, a little less: he may already stand that close
constexpr float kThere = 0.5f;
constexpr float kReach = 0.45f;         // from his middle to his shoulders and arms
constexpr float kLooseReach = 1.f;      // room left to loose parts a chaser might kick at him
constexpr float kStrikeMargin = 0.45f;  // keeps him out from under a load or a truck's lane
constexpr float kForesee = 0.8f;        // a moving part is followed this far ahead, seconds
constexpr float kLaneLook = 15.f;       // how far ahead he takes the free side of a truck's lane
constexpr float kLaneWeight = 2.f;

constexpr float kCrash = 1000.f;
constexpr float kStrikeRate = 600.f;  // per second spent where something will strike
constexpr float kWaryWeight = 4.f;
constexpr float kTurnWeight = 0.8f;
constexpr float kAvoidCost = 200.f;
constexpr float kPinned = 0.2f;  // share of a free run's way below which a heading gets him nowhere

struct Chaser {
  eng::Vector3 p;
  float v = 0;
  float wakeIn = 0;  // seconds; < 0: awake
  float range = 0;   // wakes when he comes this close (0: only by time)
};

float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float AngleBetween(eng::Vector3 a, eng::Vector3 b) {
  const float la = std::hypot(a.x, a.z), lb = std::hypot(b.x, b.z);
  if (la < 1e-4f || lb < 1e-4f) return 0;
  return std::acos(std::clamp((a.x * b.x + a.z * b.z) / (la * lb), -1.f, 1.f));
}

std::vector<Chaser> Chasers(const Situation& s, const Sight& sight) {
  std::vector<Chaser> out;
  if (!s.chased) return out;
  for (const Person& p : sight.people()) {
    const bool running = p.vel.Magnitude() > 0.5f;
    const Span road = sight.Across(p.first.z);
    if (!p.moved && !running && std::fabs(p.first.x - road.Middle()) > road.Half() - kKerbIn) continue;
    Chaser c;
    c.p = p.pos;
    if (p.down) {
      c.wakeIn = std::max(0.f, p.downSince + kLieTime - s.now);
    } else if (p.moved || running) {
      c.wakeIn = -1;
      c.v = p.vel.Magnitude();
    } else {
      c.wakeIn = 1e9f;
      c.range = p.police ? kPoliceWakeRange : kWakeRange;
    }
    out.push_back(c);
  }
  return out;
}

float Pace(float d, float current) {
  if (d > 5.f) return kFarPace;
  if (d > 3.f) return kNearPace;
  if (d < 1.4f) return kClosePace;
  return current > 0 ? current : kNearPace;
}

// One way of playing the next seconds: where he is, where the chasers are, what it has cost.
struct Rollout {
  eng::Vector3 p;
  std::vector<Chaser> chasers;
  float t = 0;
  float cost = 0;
  bool risky = false;
  bool crashed = false;
  bool there = false;
};

// Plays `seconds` more of running along `dir` (zero: standing), in steps of `step`.
void Run(Rollout& r, const Situation& s, const Sight& sight, eng::Vector3 dir, float seconds, float step) {
  const float until = r.t + seconds - 1e-4f;
  while (r.t < until && !r.crashed) {
    r.t += step;
    if (!r.there) {
      // A wall stops him; along it he slides.
      const eng::Vector3 was = r.p;
      auto inWall = [&](eng::Vector3 q) {
        return std::any_of(sight.walls().begin(), sight.walls().end(),
                           [&](const Area& w) { return w.Contains(q, kWallIn); });
      };
      r.p = r.p + dir * (s.speed * step);
      if (inWall(r.p) && !inWall(was)) {
        const eng::Vector3 alongX{r.p.x, r.p.y, was.z}, alongZ{was.x, r.p.y, r.p.z};
        r.p = !inWall(alongZ) ? alongZ : !inWall(alongX) ? alongX : was;
      }
      // The rails hold him on the course; he slides along them. Whatever else is in the way he
      // runs into: the mesh's edges round a prop are no wall.
      const Span road = sight.Across(r.p.z);
      r.p.x = std::clamp(r.p.x, road.minX + kRailIn, road.maxX - kRailIn);
      // Once there, he would stay: running on past the goal gains nothing.
      r.there = Flat(r.p, s.goal) < kThere;
    }
    const eng::Vector3 p = r.p;
    const float left = 1.f + (kHorizon - r.t);  // sooner is surer
    for (const Area& b : sight.blocks()) {
      const eng::Vector3 shift = b.vel * std::min(r.t, kForesee);
      if (b.Contains(p - shift, b.loose ? kLooseReach : kReach)) {
        r.cost += kCrash * left;
        r.risky = r.crashed = true;
        return;
      }
    }
    for (const Area& z : sight.strikes())
      if (z.Contains(p, kStrikeMargin)) {
        r.cost += kStrikeRate * step;
        r.risky = true;
      }
    for (Chaser& c : r.chasers) {
      float d = Flat(c.p, p);
      if (c.wakeIn >= 0) {
        c.wakeIn -= step;
        if (c.wakeIn > 0 && !(c.range > 0 && d < c.range)) continue;
        c.wakeIn = -1;
      }
      const float pace = Pace(d, c.v);
      c.v = c.v < pace ? std::min(pace, c.v + kChaserAcceleration * step) : pace;
      if (d > 1e-3f) {
        const float move = std::min(c.v * step, d);
        c.p.x += (p.x - c.p.x) / d * move;
        c.p.z += (p.z - c.p.z) / d * move;
        d = Flat(c.p, p);
      }
      if (d < kCaught) {
        r.cost += kCrash * left;
        r.risky = r.crashed = true;
        return;
      }
      if (d < kWary) r.cost += kWaryWeight * (kWary - d) * (kWary - d) * step;
    }
  }
}

float PathLength(eng::Vector3 from, eng::Vector3 to, const eng::NavMesh* mesh) {
  if (mesh) {
    eng::NavPath path = mesh->FindPath(from, to);
    if (path.status != eng::NavPathStatus::Invalid && !path.corners.empty())
      return path.Length() + Flat(path.corners.back(), to);
  }
  return Flat(from, to);
}

// Where a truck still to drive in will sweep across the course ahead, he takes the free side early rather than finding
// himself beside it with the chasers at his back: being far from that side costs, the more the nearer it is.
float OffTheFreeLane(const Situation& s, const Sight& sight, eng::Vector3 end) {
  float cost = 0;
  for (const Area& z : sight.strikes()) {
    const float ahead = z.minZ - s.me.z;
    const Span road = sight.Across((z.minZ + z.maxZ) * 0.5f);
    const bool lane = z.maxX > road.maxX || z.minX < road.minX;  // a truck's
    if (!lane || ahead < 0 || ahead > kLaneLook || !s.chased) continue;
    const float leftRoom = (z.minX - kStrikeMargin) - (road.minX + kRailIn);
    const float rightRoom = (road.maxX - kRailIn) - (z.maxX + kStrikeMargin);
    if (leftRoom <= 0 && rightRoom <= 0) continue;
    const float off = leftRoom >= rightRoom ? end.x - (z.minX - kStrikeMargin) : (z.maxX + kStrikeMargin) - end.x;
    cost += kLaneWeight * (1.f - ahead / kLaneLook) * std::max(0.f, off);
  }
  return cost;
}

}  // namespace

Way ChooseWay(const Situation& s, const Sight& sight, const eng::NavMesh* mesh) {
  Rollout start;
  start.p = s.me;
  start.chasers = Chasers(s, sight);
  Way best;
  best.cost = 1e30f;
  auto consider = [&](eng::Vector3 dir) {
    Rollout r = start;
    Run(r, s, sight, dir, kHorizon, kStep);
    // Pushing into a rail is standing by another name: when standing has led nowhere, so has that.
    if (!s.mayStand && !r.crashed && !r.there && Flat(r.p, s.me) < kPinned * s.speed * kHorizon) return;
    float cost = r.cost + PathLength(r.p, s.goal, mesh) + OffTheFreeLane(s, sight, r.p);
    if (dir.Magnitude() > 0) {
      cost += kTurnWeight * AngleBetween(s.lastWay, dir);
      if (s.avoidWay.Magnitude() > 0 && AngleBetween(s.avoidWay, dir) < 0.9f) cost += kAvoidCost;
    }
    if (cost < best.cost) best = Way{dir, cost, r.risky};
  };
  for (float a = 0; a < 360.f; a += kHeadingStep) {
    const float r = a * 3.14159265f / 180.f;
    consider(eng::Vector3{std::sin(r), 0, std::cos(r)});
  }
  if (s.mayStand) consider(eng::Vector3::Zero());
  return best;
}

}  // namespace game::bot

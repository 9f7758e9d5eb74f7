#pragma once
// What the reference bot sees of a level while it plays, frame after frame: the people on and
// beside the course (where each stands, how fast it moves, whether it lies on the ground), the
// props' parts that crash a runner (where they are, how they move), and the places where something
// still waiting will come down or drive in. Only positions and shapes are read, as a person
// watching the screen would take them in.
#include <unordered_map>
#include <vector>

#include "eng/core/Math.h"

namespace game {

class LevelManager;

namespace bot {

struct Person {
  const void* who = nullptr;
  eng::Vector3 pos;
  eng::Vector3 vel;     // over the ground, smoothed
  eng::Vector3 first;   // where it stood when first seen
  bool police = false;  // the uniform shows it
  bool moved = false;   // it has left its place at some time (onlookers never do)
  bool down = false;    // it lies on the ground, after a dive
  float downSince = 0;
  bool seen = false;  // still in the level this frame
};

// The ground a crash part covers (x, z), and how it moves.
struct Area {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  eng::Vector3 vel;
  bool loose = false;  // lying free (fallen pipes, spilt load): a chaser running into it can kick it
  bool Contains(eng::Vector3 p, float margin) const {
    return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin && p.z < maxZ + margin;
  }
};

// The road across the course at one point along it, between the rails' inner faces.
struct Span {
  float minX = -6.f, maxX = 6.f;
  float Middle() const { return (minX + maxX) * 0.5f; }
  float Half() const { return (maxX - minX) * 0.5f; }
};

class Sight {
 public:
  // A straight piece's half width to the rails; a truck waiting beyond the rails drives in across
  // the course.
  static constexpr float kCourseHalfWidth = 6.f;

  void Look(LevelManager& level, float now, float dt);
  void Forget();

  const std::vector<Person>& people() const { return people_; }
  // Solid crash parts within a runner's height.
  const std::vector<Area>& blocks() const { return blocks_; }
  // Where a crash part will strike: the ground under a hanging load, the lane a waiting or moving
  // truck sweeps on its way to the middle of the course.
  const std::vector<Area>& strikes() const { return strikes_; }
  // The road across the course at `z`, from the floors of the level's track pieces (a course may
  // widen, narrow and shift sideways); a straight piece's width around x = 0 where there is none.
  Span Across(float z) const;
  // The track pieces' walls that stand square to the course (end walls, where a piece widens or
  // narrows, an alley's buildings, an island): a runner stops at them or slides along them.
  const std::vector<Area>& walls() const { return walls_; }

 private:
  void LookAtCourse(LevelManager& level);
  void LookAtPeople(LevelManager& level, float now, float dt);
  void LookAtProps(LevelManager& level, float dt);

  std::vector<Person> people_;
  std::vector<Area> blocks_;
  std::vector<Area> strikes_;
  std::unordered_map<const void*, eng::Vector3> lastPartCentre_;
  std::vector<const void*> drivers_;
  struct Floor {
    float minX, maxX, minZ, maxZ;
  };
  std::vector<Floor> floors_;
  std::vector<Area> walls_;
  const void* floorsOf_ = nullptr;  // props seen waiting beside the course: they drive in
};

}  // namespace bot
}  // namespace game

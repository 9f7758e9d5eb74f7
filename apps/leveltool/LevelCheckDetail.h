#pragma once
// What the level tool's sources share and nothing else uses: the wording of findings, how an
// entry of a definition is named, and colliders as shapes in the world.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/leveltool/LevelCheck.h"
#include "eng/core/Math.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace game::levelcheck {

// ---- findings and their wording -------------------------------------------------------------

inline Finding MakeFinding(FindingLevel level, std::string text, int line = 0, int column = 0) {
  return Finding{level, std::move(text), line, column};
}

int CountFindings(const std::vector<Finding>& findings, FindingLevel level);

std::string Quoted(std::string_view s);
// "12.34 m"; the summary's course length is given to one decimal.
std::string Metres(float v, int decimals = 2);
std::string Point(eng::Vector3 p);

// ---- entries of a definition ------------------------------------------------------------------

// e.g. AiChar[2] "Man3"; the list and index alone when the entry names no template.
std::string EntryLabel(std::string_view list, std::size_t index, const std::optional<std::string>& id);
// "police", "follower" or "bystander".
std::string CrowdRole(const CrowdEntry& e);

// ---- collider shapes in the world ---------------------------------------------------------------

// A box, or a capsule around the segment a-b (a sphere when a == b).
struct WorldShape {
  bool box = false;
  eng::Vector3 center;
  eng::Quaternion rotation;
  eng::Vector3 half;
  eng::Vector3 a, b;
  float radius = 0;
  float minY = 0, maxY = 0;
};

// The world-axis half extents of a turned box.
eng::Vector3 AxisAlignedHalf(const WorldShape& s);
// Absent for a collider that is neither a box, a sphere nor a capsule.
std::optional<WorldShape> ShapeOf(const eng::Collider& collider);
// The enabled, non-trigger colliders under `root` (of one layer when `onlyLayer` >= 0).
std::vector<WorldShape> SolidShapes(const eng::GameObject& root, int onlyLayer = -1);

// How far two shapes reach into each other; zero or less when apart.
float Penetration(const WorldShape& s, const WorldShape& o);
// Seen from above: the distance from the point (x, z) to the shape's outline, 0 inside.
float GroundDistance(eng::Vector3 p, const WorldShape& shape);
float Horizontal(eng::Vector3 a, eng::Vector3 b);

}  // namespace game::levelcheck

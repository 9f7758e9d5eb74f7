#include "navigation/NavMeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

constexpr int kSegments = 16;  // around the axis
constexpr int kRings = 8;      // pole to pole (a capsule splits them between its two caps)

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// A sphere stretched into a capsule along local y: the upper cap is lifted by `halfSegment`,
// the lower one lowered, and the equator repeated at both heights to make the cylinder wall.
// halfSegment 0 gives a sphere.
void AddRounded(NavMeshGeometry& g, Vector3 center, Quaternion rotation, float radius, float halfSegment,
                bool walkable) {
  struct Ring {
    float polar, lift;
  };
  std::vector<Ring> rings;
  for (int r = 1; r < kRings; ++r) {
    const float polar = kPi * static_cast<float>(r) / static_cast<float>(kRings);
    if (r * 2 == kRings && halfSegment > 0) {
      rings.push_back({polar, halfSegment});
      rings.push_back({polar, -halfSegment});
    } else {
      rings.push_back({polar, r * 2 < kRings ? halfSegment : -halfSegment});
    }
  }
  std::vector<Vector3> verts;
  verts.push_back(center + rotation * Vector3{0, radius + halfSegment, 0});
  for (const Ring& ring : rings) {
    const float y = std::cos(ring.polar) * radius + ring.lift;
    const float across = std::sin(ring.polar) * radius;
    for (int s = 0; s < kSegments; ++s) {
      const float az = 2.f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
      verts.push_back(center + rotation * Vector3{std::cos(az) * across, y, std::sin(az) * across});
    }
  }
  const int bottom = static_cast<int>(verts.size());
  verts.push_back(center + rotation * Vector3{0, -radius - halfSegment, 0});

  const int nrings = static_cast<int>(rings.size());
  auto at = [](int ring, int seg) { return 1 + ring * kSegments + seg % kSegments; };
  std::vector<int> tris;
  for (int s = 0; s < kSegments; ++s) {
    // Each triangle runs so that Cross(b - a, c - a) points out of the shape.
    tris.insert(tris.end(), {0, at(0, s + 1), at(0, s)});
    tris.insert(tris.end(), {bottom, at(nrings - 1, s), at(nrings - 1, s + 1)});
    for (int r = 0; r + 1 < nrings; ++r)
      tris.insert(tris.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r + 1, s)});
  }
  g.AddMesh(verts, tris, walkable);
  if (!walkable) g.AddBlockingVolume(verts);
}

}  // namespace

void AddColliderShape(NavMeshGeometry& g, const ColliderDef& def, Vector3 framePosition, Quaternion frameRotation,
                      bool walkable) {
  const Vector3 scale = AbsScale(def.scale);
  const Vector3 center = framePosition + frameRotation * Vector3::Scale(def.center, def.scale);
  switch (def.shape) {
    case ShapeType::Box: g.AddBox(center, frameRotation, Vector3::Scale(def.halfExtents, scale), walkable); break;
    case ShapeType::Sphere:
      AddRounded(g, center, frameRotation, def.radius * std::max({scale.x, scale.y, scale.z}), 0, walkable);
      break;
    case ShapeType::Capsule: {
      // Turn local y onto the capsule's axis.
      Quaternion toAxis = Quaternion::Identity();
      float along = scale.y, across = std::max(scale.x, scale.z);
      if (def.capsuleAxis == Axis::X) {
        toAxis = Quaternion::AngleAxis(-90, Vector3::Forward());
        along = scale.x;
        across = std::max(scale.y, scale.z);
      } else if (def.capsuleAxis == Axis::Z) {
        toAxis = Quaternion::AngleAxis(90, Vector3::Right());
        along = scale.z;
        across = std::max(scale.x, scale.y);
      }
      const float radius = def.radius * across;
      const float halfSegment = std::max(def.height * along * 0.5f - radius, 0.f);
      AddRounded(g, center, frameRotation * toAxis, radius, halfSegment, walkable);
      break;
    }
  }
}

}  // namespace eng

// Colliders as shapes in the world, and how far they reach into each other: enough to tell
// whether something starts inside something else and how much room is left beside it.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/GameObject.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/SphereCollider.h"

namespace game::levelcheck {
namespace {

using eng::Quaternion;
using eng::Vector3;

using Frame = std::array<Vector3, 3>;

// The turned x, y and z axes.
Frame AxesOf(const Quaternion& rotation) {
  // Rotating unit vectors keeps them unit length and at right angles, so a dot product with one of
  // these axes is a length in world units.
  return {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Projects p onto the line and clamps the fraction to 0..1, so a point past either end gets that
// end. A segment of almost no length returns a, which avoids dividing by zero.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.f, 1.f);
}

// Closest distance between segments p1-q1 and p2-q2.
float SegmentDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  // Solves for the fractions s along the first segment and t along the second where the two come
  // closest. Either segment may shrink to a point, as a sphere's does, and those cases are handled
  // before any division by a or e.
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return (p1 - p2).Magnitude();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
      // For parallel segments denom is about 0 and no single s is best, so s starts at 0 and t is
      // worked out from it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // When t falls outside its segment it is pinned to the nearer end, and s has to be solved
      // again for that end, since the earlier s belonged to the unpinned t.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).Magnitude();
}

// Distance from a point to a box (0 inside), and how deep inside it is.
float PointBoxDistance(Vector3 p, const WorldShape& box, float* depth = nullptr) {
  // In the box's own frame its faces line up with the axes, so clamping each coordinate to the
  // half size gives the closest point of the box.
  const Vector3 local = box.rotation.Inverse() * (p - box.center);
  const Vector3 h = box.half;
  const Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
  const float d = (local - clamped).Magnitude();
  if (depth)
    *depth = d > 0 ? 0 : std::min({h.x - std::fabs(local.x), h.y - std::fabs(local.y), h.z - std::fabs(local.z)});
  return d;
}

// Separating axes: the least overlap along the faces of both and the crossings of their edges.
float BoxPenetration(const WorldShape& s, const WorldShape& o) {
  // A negative result means some axis separates the boxes; a positive one is the shortest push
  // that parts them.
  const Frame axesS = AxesOf(s.rotation), axesO = AxesOf(o.rotation);
  std::vector<Vector3> axes(axesS.begin(), axesS.end());
  axes.insert(axes.end(), axesO.begin(), axesO.end());
  for (const Vector3& u : axesS)
    for (const Vector3& v : axesO) {
      const Vector3 c = Vector3::Cross(u, v);
      // Parallel edges give a cross product near zero that has no usable direction; the face axes
      // already cover that case.
      if (c.Magnitude() > 1e-4f) axes.push_back(c.Normalized());
    }
  const Vector3 between = o.center - s.center;
  float least = std::numeric_limits<float>::infinity();
  for (const Vector3& axis : axes) {
    auto reach = [&](const Frame& frame, Vector3 h) {
      return std::fabs(Vector3::Dot(frame[0], axis)) * h.x + std::fabs(Vector3::Dot(frame[1], axis)) * h.y +
             std::fabs(Vector3::Dot(frame[2], axis)) * h.z;
    };
    // With reaches of 1 and 0.5 and centres 1.2 apart along the axis, the overlap is 0.3.
    least = std::min(least, reach(axesS, s.half) + reach(axesO, o.half) - std::fabs(Vector3::Dot(between, axis)));
  }
  return least;
}

float CapsuleBoxPenetration(const WorldShape& capsule, const WorldShape& box) {
  // The distance to a convex box along a segment is convex: a ternary search finds its least.
  float lo = 0, hi = 1;
  auto at = [&](float t) { return PointBoxDistance(capsule.a + (capsule.b - capsule.a) * t, box); };
  // Each round keeps two thirds of the range, so 60 rounds narrow it beyond what a float can tell
  // apart.
  for (int i = 0; i < 60; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2;
    else lo = m1;
  }
  // The search ends at the edge of any stretch inside the box, where the distance is not quite 0.
  const float d = at((lo + hi) * 0.5f);
  // The centre line stays outside the box here: a radius of 0.3 at a distance of 0.5 gives -0.2, a
  // gap.
  if (d > 1e-3f) return capsule.radius - d;
  float deepest = 0;
  // The distance is 0 all along the inside stretch and cannot rank depths, so 17 evenly spaced
  // points are sampled for the deepest one.
  for (int i = 0; i <= 16; ++i) {
    float depth = 0;
    PointBoxDistance(capsule.a + (capsule.b - capsule.a) * (static_cast<float>(i) / 16.f), box, &depth);
    deepest = std::max(deepest, depth);
  }
  return capsule.radius + deepest;
}

}  // namespace

Vector3 AxisAlignedHalf(const WorldShape& s) {
  const Frame axes = AxesOf(s.rotation);
  const Vector3 h = s.half;
  return Abs(axes[0]) * h.x + Abs(axes[1]) * h.y + Abs(axes[2]) * h.z;
}

std::optional<WorldShape> ShapeOf(const eng::Collider& collider) {
  const eng::Transform& t = collider.transform();
  // A mirrored object has negative scale; sizes need the magnitude only.
  const Vector3 scale = Abs(t.lossyScale());
  WorldShape s;
  s.rotation = t.rotation();
  s.center = t.TransformPoint(collider.center());
  if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&collider)) {
    s.box = true;
    s.half = Abs(Vector3::Scale(box->size(), scale)) * 0.5f;
    const Vector3 ext = AxisAlignedHalf(s);
    s.minY = s.center.y - ext.y;
    s.maxY = s.center.y + ext.y;
    return s;
  }
  if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(&collider)) {
    s.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    s.a = s.b = s.center;
  } else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&collider)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float scales[3] = {scale.x, scale.y, scale.z};
    const float along = scales[axis];
    // Picks the larger scale of the two axes other than the capsule's own: for axis 1 these are 0
    // and 2.
    const float across = std::max(scales[axis == 0 ? 1 : 0], scales[axis == 2 ? 1 : 2]);
    s.radius = capsule->radius() * across;
    // The height includes both round caps: height 2 with radius 0.3 leaves 0.7 each way. A capsule
    // shorter than its caps becomes a sphere.
    const float halfSegment = std::max(0.f, capsule->height() * along * 0.5f - s.radius);
    const Vector3 dir = AxesOf(s.rotation)[static_cast<std::size_t>(axis)];
    s.a = s.center - dir * halfSegment;
    s.b = s.center + dir * halfSegment;
  } else {
    return std::nullopt;
  }
  s.minY = std::min(s.a.y, s.b.y) - s.radius;
  s.maxY = std::max(s.a.y, s.b.y) + s.radius;
  return s;
}

// A template never wakes, so its colliders count when they are merely enabled.
std::vector<WorldShape> SolidShapes(const eng::GameObject& root, int onlyLayer) {
  std::vector<WorldShape> out;
  for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>()) {
    if (c->isTrigger() || !(root.isTemplate() ? c->enabled() : c->isActiveAndEnabled())) continue;
    // A negative onlyLayer accepts every layer.
    if (onlyLayer >= 0 && c->gameObject().layer() != onlyLayer) continue;
    if (std::optional<WorldShape> s = ShapeOf(*c)) out.push_back(*s);
  }
  return out;
}

// Positive means overlap, negative a gap. Whatever is not a box is a segment with a radius, so a
// sphere goes through the capsule paths with a equal to b.
float Penetration(const WorldShape& s, const WorldShape& o) {
  if (s.box && o.box) return BoxPenetration(s, o);
  if (!s.box && !o.box) return s.radius + o.radius - SegmentDistance(s.a, s.b, o.a, o.b);
  return s.box ? CapsuleBoxPenetration(o, s) : CapsuleBoxPenetration(s, o);
}

float GroundDistance(Vector3 p, const WorldShape& shape) {
  if (shape.box) {
    // Taking the centre's height for p leaves just the sideways offset, so a point far above the
    // box still measures 0 when it is over it.
    Vector3 local = shape.rotation.Inverse() * (Vector3{p.x, shape.center.y, p.z} - shape.center);
    const float dx = std::max(0.f, std::fabs(local.x) - shape.half.x);
    const float dz = std::max(0.f, std::fabs(local.z) - shape.half.z);
    return std::sqrt(dx * dx + dz * dz);
  }
  const Vector3 flat{p.x, 0, p.z};
  // Seen from above, an upright capsule's segment shrinks to a point, which ClosestOnSegment
  // allows for.
  const Vector3 c = ClosestOnSegment(flat, {shape.a.x, 0, shape.a.z}, {shape.b.x, 0, shape.b.z});
  return std::max(0.f, (flat - c).Magnitude() - shape.radius);
}

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace game::levelcheck

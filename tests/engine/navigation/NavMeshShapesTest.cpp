/*
 * Checks that collider shapes turn into navigation geometry with the right size, winding and
 * walkability. The first test runs boxes, a sphere and capsules through AddColliderShape and
 * measures the resulting triangles and blocking volumes directly. The second adds a capsule to the
 * shared course, bakes a mesh and asks for a path, so it covers the whole way from collider to
 * route.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/navigation/NavMesh.h"
#include "navigation/NavMeshShapes.h"
#include "tests/engine/navigation/NavTestCourse.h"

using namespace eng;

namespace {

// Starts inside out so that the first vertex replaces both corners. Without vertices hi stays
// below lo, and the size checks fail.
struct Extent {
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

// Bounds of the geometry, and whether every triangle faces away from `inside`.
Extent Measure(const NavMeshGeometry& g, Vector3 inside, bool* outward) {
  Extent e;
  *outward = true;
  const auto& v = g.Vertices();
  const auto& idx = g.Indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Vector3 a = v[static_cast<size_t>(idx[t])], b = v[static_cast<size_t>(idx[t + 1])],
            c = v[static_cast<size_t>(idx[t + 2])];
    Vector3 n = Vector3::Cross(b - a, c - a);
    // For a convex shape the centroid minus `inside` points outwards, so a correctly wound face
    // gives a positive dot product. A triangle without area has a zero normal and counts as
    // inward.
    if (Vector3::Dot(n, (a + b + c) / 3.f - inside) <= 0) *outward = false;
  }
  for (Vector3 p : v) {
    e.lo = {std::min(e.lo.x, p.x), std::min(e.lo.y, p.y), std::min(e.lo.z, p.z)};
    e.hi = {std::max(e.hi.x, p.x), std::max(e.hi.y, p.y), std::max(e.hi.z, p.z)};
  }
  return e;
}

}  // namespace

TEST(NavMeshShapes, ShapesFaceOutwardsAndKeepTheirSizes) {
  struct Case {
    const char* name;
    ColliderDef def;
    Vector3 framePos;
    Quaternion frameRot;
    Vector3 halfSize;  // expected half size of the world bounds
  };
  // The sizes are shared, so shape, axis, scale and frame decide each result. The sphere's radius
  // 0.5 under scale (1, 3, 1) should become 0.5 * 3 = 1.5 on all axes; the capsule's height 3
  // includes its caps, so its half length is 1.5.
  auto def = [](ShapeType shape, Axis axis, Vector3 scale) {
    ColliderDef d;
    d.shape = shape;
    d.capsuleAxis = axis;
    d.halfExtents = {1, 0.5f, 2};
    d.radius = 0.5f;
    d.height = 3;
    d.center = {0, 1, 0};
    d.scale = scale;
    return d;
  };
  const Case cases[] = {
      {"box", def(ShapeType::Box, Axis::Y, {1, 1, 1}), {5, 0, 0}, Quaternion::Identity(), {1, 0.5f, 2}},
      {"scaled box", def(ShapeType::Box, Axis::Y, {2, 1, 1}), {0, 0, 0}, Quaternion::Identity(), {2, 0.5f, 2}},
      {"turned box", def(ShapeType::Box, Axis::Y, {1, 1, 1}), {0, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 0.5f, 1}},
      {"sphere", def(ShapeType::Sphere, Axis::Y, {1, 3, 1}), {0, 0, 0}, Quaternion::Identity(), {1.5f, 1.5f, 1.5f}},
      {"upright capsule",
       def(ShapeType::Capsule, Axis::Y, {1, 1, 1}),
       {0, 0, 0},
       Quaternion::Identity(),
       {0.5f, 1.5f, 0.5f}},
      {"capsule along x",
       def(ShapeType::Capsule, Axis::X, {1, 1, 1}),
       {0, 0, 0},
       Quaternion::Identity(),
       {1.5f, 0.5f, 0.5f}},
      {"capsule along z",
       def(ShapeType::Capsule, Axis::Z, {1, 1, 1}),
       {0, 0, 0},
       Quaternion::Identity(),
       {0.5f, 0.5f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshGeometry g;
    AddColliderShape(g, c.def, c.framePos, c.frameRot, false);
    // The offset is scaled before it is turned: for the sphere, (0, 1, 0) becomes (0, 3, 0).
    const Vector3 centre = c.framePos + c.frameRot * Vector3::Scale(c.def.center, c.def.scale);
    bool outward = false;
    Extent e = Measure(g, centre, &outward);
    EXPECT_TRUE(outward) << "a face points into the shape";
    EXPECT_NEAR((e.hi.x - e.lo.x) * 0.5f, c.halfSize.x, 0.02f);
    EXPECT_NEAR((e.hi.y - e.lo.y) * 0.5f, c.halfSize.y, 0.02f);
    EXPECT_NEAR((e.hi.z - e.lo.z) * 0.5f, c.halfSize.z, 0.02f);
    EXPECT_NEAR((e.hi.y + e.lo.y) * 0.5f, centre.y, 0.02f) << "centred on the shape's centre";
    EXPECT_EQ(g.Volumes().size(), 1u) << "a solid shape blocks its volume";

    NavMeshGeometry floor;
    AddColliderShape(floor, c.def, c.framePos, c.frameRot, true);
    EXPECT_TRUE(floor.Volumes().empty()) << "a walkable shape blocks nothing";
  }
}

// A pipe lying across the course, as a crane might have dropped it, is a hole to walk around.
TEST(NavMeshShapes, LyingCapsuleIsRoutedAround) {
  NavMeshGeometry g = navtest::Course(0);
  ColliderDef pipe;
  pipe.shape = ShapeType::Capsule;
  pipe.capsuleAxis = Axis::X;
  pipe.radius = 0.3f;
  pipe.height = 3.f;
  // Length 3 around x = -1.5 covers x -3..0, so only the other half of the course stays open.
  AddColliderShape(g, pipe, {-1.5f, 0.3f, 20}, Quaternion::Identity(), false);
  NavMesh mesh;
  ASSERT_EQ(mesh.Build(g, navtest::CourseBox()).status, NavBuildStatus::Built);
  NavPath path = mesh.FindPath({-1.5f, 0, 15}, {-1.5f, 0, 25});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.corners.size(), 2u);
  // A corner within 0.6 of the pipe's axis must lie more than 0.3 past its end at x = 0.
  for (const Vector3& p : path.corners) EXPECT_TRUE(p.x > 0.3f || std::fabs(p.z - 20.f) > 0.6f) << p.x << ", " << p.z;
}

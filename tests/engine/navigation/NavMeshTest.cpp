#include <gtest/gtest.h>

#include <algorithm>

#include "eng/core/Log.h"
#include "eng/navigation/NavMesh.h"
#include "tests/engine/navigation/NavTestCourse.h"

using namespace eng;
using namespace navtest;

namespace {

// Samples every segment of the path and reports the first point that comes within `margin`
// of the block's footprint.
bool PathTouchesBlock(const NavPath& path, float margin, Vector3* where) {
  for (size_t i = 1; i < path.corners.size(); ++i) {
    Vector3 a = path.corners[i - 1], b = path.corners[i];
    int n = std::max(1, static_cast<int>(Vector3::Distance(a, b) / 0.05f));
    for (int k = 0; k <= n; ++k) {
      Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(n));
      if (NearBlock(p, margin)) {
        *where = p;
        return true;
      }
    }
  }
  return false;
}

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  NavMesh mesh;
  LogCapture log;
};

}  // namespace

// Low enough to step onto, about waist high, and taller than an agent: in every case the block
// is a hole with an agent radius of clearance, not a step, an island or a roof.
TEST_F(NavMeshTest, SolidBlockIsRoutedAround) {
  for (float height : {0.3f, 1.0f, 3.0f}) {
    SCOPED_TRACE("block height " + std::to_string(height));
    NavBuildResult r = mesh.Build(Course(height), CourseBox());
    ASSERT_EQ(r.status, NavBuildStatus::Built) << r.error;

    NavPath path = mesh.FindPath({0, 0, 10}, {0, 0, 30});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u) << "the path must turn to pass the block";
    EXPECT_GT(path.Length(), 20.1f);
    Vector3 at;
    EXPECT_FALSE(PathTouchesBlock(path, mesh.Settings().agentRadius - 0.1f, &at))
        << "path passes the block at " << at.x << ", " << at.z;

    for (const Vector3& v : mesh.Triangles()) EXPECT_FALSE(NearBlock(v, 0.2f)) << v.x << ", " << v.y << ", " << v.z;
    auto onTop = mesh.FindNearest({0, height, kBlockZ}, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(onTop.has_value()) << "the block's top or inside is on the mesh";
  }
}

TEST_F(NavMeshTest, OpenCourseGivesStraightPathOnTheSurface) {
  ASSERT_EQ(mesh.Build(Course(0), CourseBox()).status, NavBuildStatus::Built);
  NavPath path = mesh.FindPath({0, 1, 10}, {0, 1, 30});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.Length(), 20.f, 0.05f);
  EXPECT_NEAR(path.corners.front().y, 0.f, 0.15f) << "ends are moved down onto the surface";

  auto nearest = mesh.FindNearest({4, 0.5f, 12});
  ASSERT_TRUE(nearest.has_value());
  EXPECT_NEAR(nearest->x, kHalfWidth - mesh.Settings().agentRadius, 0.2f) << "the edge keeps an agent radius";
  EXPECT_FALSE(mesh.FindNearest({20, 0, 12}, {1, 1, 1}).has_value());
}

TEST_F(NavMeshTest, RaycastStopsAtTheBlock) {
  ASSERT_EQ(mesh.Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
  NavRaycastHit blocked = mesh.Raycast({0, 0, 10}, {0, 0, 30});
  EXPECT_TRUE(blocked.hit);
  EXPECT_LT(blocked.position.z, kBlockZ - kBlockHalf);
  EXPECT_GT(blocked.position.z, kBlockZ - kBlockHalf - 1.f);
  EXPECT_NEAR(blocked.distance, blocked.position.z - 10.f, 0.01f);
  EXPECT_LT(blocked.normal.z, -0.9f) << "the edge faces back at the ray";

  NavRaycastHit lane = mesh.Raycast({2, 0, 10}, {2, 0, 30});
  EXPECT_FALSE(lane.hit);
  EXPECT_NEAR(lane.position.z, 30.f, 1e-3f);
}

TEST_F(NavMeshTest, UnreachableEndGivesPartialPath) {
  NavMeshGeometry g = Course(0);
  g.AddBox({0, -0.5f, 50}, Quaternion::Identity(), {3, 0.5f, 4}, true);  // an island past a 6 m gap
  ASSERT_EQ(mesh.Build(g, {{0, 1, 27}, {10, 8, 60}}).status, NavBuildStatus::Built);
  NavPath path = mesh.FindPath({0, 0, 10}, {0, 0, 50});
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().z, kLength - mesh.Settings().agentRadius, 0.3f) << "ends at the near edge of the gap";
}

TEST_F(NavMeshTest, BoxWithNothingWalkableGivesEmptyMesh) {
  struct Case {
    const char* name;
    NavBuildBox box;
  };
  const Case cases[] = {
      {"box away from the course", {{100, 0, 100}, {10, 10, 10}}},
      {"box of size zero", {{0, 0, 20}, {0, 0, 0}}},
      {"box above the course", {{0, 20, 20}, {10, 4, 44}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(mesh.Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
    log.Clear();
    NavBuildResult r = mesh.Build(Course(1.f), c.box);
    EXPECT_EQ(r.status, NavBuildStatus::Empty);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(mesh.IsEmpty()) << "the previous mesh is replaced";
    EXPECT_EQ(mesh.PolygonCount(), 0);
    EXPECT_EQ(mesh.FindPath({0, 0, 10}, {0, 0, 30}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(mesh.FindNearest({0, 0, 10}).has_value());
    for (const LogRecord& rec : log.Records()) EXPECT_NE(rec.level, LogLevel::Error) << rec.text;
  }
}

TEST_F(NavMeshTest, RebuildReplacesTheMesh) {
  ASSERT_EQ(mesh.Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
  const uint64_t v1 = mesh.Version();
  EXPECT_GT(mesh.FindPath({0, 0, 10}, {0, 0, 30}).corners.size(), 2u);

  ASSERT_EQ(mesh.Build(Course(0), CourseBox()).status, NavBuildStatus::Built);
  EXPECT_NE(mesh.Version(), v1);
  EXPECT_EQ(mesh.FindPath({0, 0, 10}, {0, 0, 30}).corners.size(), 2u) << "the block is gone with the old mesh";
}

TEST_F(NavMeshTest, FailedBakeLogsAndLeavesNoMesh) {
  ASSERT_EQ(mesh.Build(Course(0), CourseBox()).status, NavBuildStatus::Built);
  NavBuildSettings bad;
  bad.cellSize = 0;
  NavBuildResult r = mesh.Build(Course(0), CourseBox(), bad);
  EXPECT_EQ(r.status, NavBuildStatus::Failed);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(mesh.IsEmpty()) << "a stale mesh must not outlive a failed bake";
  EXPECT_TRUE(log.ContainsSubstring("NavMesh: the bake failed"));

  NavBuildSettings tiny;
  tiny.cellSize = 0.001f;  // millions of cells over the course box
  EXPECT_EQ(mesh.Build(Course(0), CourseBox(), tiny).status, NavBuildStatus::Failed);
}

// The mesh ends at the box; geometry outside it, solid or not, plays no part.
TEST_F(NavMeshTest, OnlyGeometryInsideTheBoxCounts) {
  NavMeshGeometry g = Course(0);
  g.AddBox({0, 1, 60}, Quaternion::Identity(), {3, 1, 3}, false);
  ASSERT_EQ(mesh.Build(g, {{0, 1, 10}, {10, 8, 20}}).status, NavBuildStatus::Built);
  EXPECT_TRUE(mesh.FindNearest({0, 0, 5}, {0.5f, 0.5f, 0.5f}).has_value());
  EXPECT_FALSE(mesh.FindNearest({0, 0, 30}, {0.5f, 0.5f, 0.5f}).has_value()) << "outside the box there is no mesh";
}

// A long course is baked in tiles: the surface runs on across every seam, and a block standing
// on a seam is still a hole with an agent radius around it.
TEST_F(NavMeshTest, LongCourseIsOneSurfaceAcrossTileSeams) {
  NavBuildSettings settings;
  settings.cellSize = 0.25f;
  settings.cellHeight = 0.2f;
  const float seam = settings.cellSize * 256.f;  // where the first tile ends, from the box's start
  NavMeshGeometry g;
  for (int i = 0; i < 10; ++i)
    g.AddBox({0, -0.5f, 10.f + 20.f * static_cast<float>(i)}, Quaternion::Identity(), {kHalfWidth, 0.5f, 10.f}, true);
  const NavBuildBox box{{0, 1.5f, 100}, {8, 5, 204}};
  const float seamZ = box.Min().z + seam;
  g.AddBox({0, 0.75f, seamZ}, Quaternion::Identity(), {1.f, 0.75f, 1.f}, false);
  ASSERT_EQ(mesh.Build(g, box, settings).status, NavBuildStatus::Built);

  struct Case {
    const char* name;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"along the side, past every seam", {-2, 0, 2}, {-2, 0, 198}},
      {"across the seam beside the block", {2, 0, seamZ - 6}, {2, 0, seamZ + 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavPath path = mesh.FindPath(c.from, c.to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u) << "a straight line on one flat surface";
    EXPECT_NEAR(path.Length(), Vector3::Distance(c.from, c.to), 0.05f);
    EXPECT_FALSE(mesh.Raycast(c.from, c.to).hit) << "no edge at a seam";
  }
  const NavPath around = mesh.FindPath({0, 0, seamZ - 6}, {0, 0, seamZ + 6});
  ASSERT_EQ(around.status, NavPathStatus::Complete);
  EXPECT_GT(around.corners.size(), 2u) << "the block on the seam is walked around";
  // An agent radius of room, less what simplifying the outline cuts off its corners at these cells.
  const float room = 1.f + settings.agentRadius - 0.15f;
  for (size_t i = 1; i < around.corners.size(); ++i)
    for (float t = 0; t <= 1.f; t += 0.02f) {
      const Vector3 p = Vector3::Lerp(around.corners[i - 1], around.corners[i], t);
      ASSERT_FALSE(std::fabs(p.x) < room && std::fabs(p.z - seamZ) < room)
          << "the path passes the block at (" << p.x << ", " << p.z << ")";
    }
}

// Level triangles and upright ones square to an axis (the faces of unturned boxes) are
// rasterised on short paths of our own: the surface must be the one Recast gives for the same
// triangles with one corner nudged a hair along every axis, which none of those paths takes.
TEST_F(NavMeshTest, BoxFacesBakeTheSurfaceRecastGives) {
  NavMeshGeometry level;
  level.AddBox({0, -0.45f, 20}, Quaternion::Identity(), {kHalfWidth, 0.5f, 20}, true);       // top at 0.05
  level.AddBox({1.2f, 0.15f, 12}, Quaternion::Euler(0, 30, 0), {1.5f, 0.1f, 2.f}, true);     // a turned step
  level.AddBox({-1.5f, 0.55f, 28}, Quaternion::Euler(0, 45, 0), {0.8f, 0.5f, 0.8f}, false);  // a turned block
  level.AddBox({0, 0.05f + 0.6f, 20}, Quaternion::Identity(), {kBlockHalf, 0.6f, kBlockHalf}, false);
  NavMeshGeometry tilted;
  const auto& v = level.Vertices();
  const auto& idx = level.Indices();
  for (int t = 0; t < level.TriangleCount(); ++t) {
    Vector3 a = v[static_cast<size_t>(idx[static_cast<size_t>(t) * 3])];
    const Vector3 b = v[static_cast<size_t>(idx[static_cast<size_t>(t) * 3 + 1])];
    const Vector3 c = v[static_cast<size_t>(idx[static_cast<size_t>(t) * 3 + 2])];
    a += Vector3{1e-5f, 1e-5f, 1e-5f};  // neither level nor upright, far too little to move a span
    tilted.AddTriangle(a, b, c, level.IsWalkable(t));
  }
  for (const auto& vol : level.Volumes()) {
    std::vector<Vector3> corners;
    for (Vector2 p : vol.footprint) corners.insert(corners.end(), {{p.x, vol.minY, p.y}, {p.x, vol.maxY, p.y}});
    tilted.AddBlockingVolume(corners);
  }
  for (float cellSize : {0.1f, 0.15f, 0.25f}) {
    SCOPED_TRACE("cell size " + std::to_string(cellSize));
    NavBuildSettings settings;
    settings.cellSize = cellSize;
    NavMesh other;
    ASSERT_EQ(mesh.Build(level, CourseBox(), settings).status, NavBuildStatus::Built);
    ASSERT_EQ(other.Build(tilted, CourseBox(), settings).status, NavBuildStatus::Built);
    EXPECT_EQ(mesh.PolygonCount(), other.PolygonCount());
    const std::vector<Vector3> mine = mesh.Triangles(), recast = other.Triangles();
    ASSERT_EQ(mine.size(), recast.size());
    for (size_t i = 0; i < mine.size(); ++i) ASSERT_LT(Vector3::Distance(mine[i], recast[i]), 1e-3f) << "corner " << i;
  }
}

// Switching the detail sampling off (any distance below one cell) bakes the polygons as they
// are; Recast itself would triangulate garbage at a distance of zero.
TEST_F(NavMeshTest, DetailSamplingCanBeSwitchedOff) {
  for (float cellSize : {0.4f, 0.15f}) {
    SCOPED_TRACE("cell size " + std::to_string(cellSize));
    NavBuildSettings settings;
    settings.cellSize = cellSize;
    settings.detailSampleDistance = 0;
    ASSERT_EQ(mesh.Build(Course(1.f), CourseBox(), settings).status, NavBuildStatus::Built);
    for (Vector3 p : mesh.Triangles()) EXPECT_NEAR(p.y, 0.f, 0.15f) << "the surface lies on the course";
    EXPECT_EQ(mesh.FindPath({0, 0, 2}, {0, 0, 38}).status, NavPathStatus::Complete);
  }
}

// The level scenes bake without the ledge filter. A course edged by rails (walkable colliders,
// as the game's are) with open ends: with the filter or without it, the surface stays on the
// road an agent radius from the rails and from the drops at the ends, never on a rail, and a
// path towards a point past an end stops on the road.
TEST_F(NavMeshTest, WithoutTheLedgeFilterTheSurfaceKeepsAnAgentRadiusFromRailsAndDrops) {
  constexpr float kRail = 0.4f, kRailHeight = 1.2f;
  NavMeshGeometry g;
  g.AddBox({0, -0.5f, kLength * 0.5f}, Quaternion::Identity(), {kHalfWidth + kRail, 0.5f, kLength * 0.5f}, true);
  for (float side : {-1.f, 1.f})
    g.AddBox({side * (kHalfWidth + kRail * 0.5f), kRailHeight * 0.5f, kLength * 0.5f}, Quaternion::Identity(),
             {kRail * 0.5f, kRailHeight * 0.5f, kLength * 0.5f}, true);
  const NavBuildBox box{{0, 1.5f, kLength * 0.5f}, {10, 5, kLength + 4}};
  for (bool filterLedges : {true, false}) {
    SCOPED_TRACE(filterLedges ? "ledge filter on" : "ledge filter off");
    NavBuildSettings settings;
    settings.cellSize = 0.25f;
    settings.cellHeight = 0.2f;
    settings.filterLedges = filterLedges;
    ASSERT_EQ(mesh.Build(g, box, settings).status, NavBuildStatus::Built);
    const float r = settings.agentRadius, eps = 0.02f;
    float widest = 0;
    for (Vector3 p : mesh.Triangles()) {
      ASSERT_NEAR(p.y, 0.f, 0.05f) << "on the road, not on a rail";
      ASSERT_LE(std::fabs(p.x), kHalfWidth - r + eps) << "an agent radius from the rails";
      ASSERT_GE(p.z, r - eps) << "an agent radius from the drop at the start";
      ASSERT_LE(p.z, kLength - r + eps) << "an agent radius from the drop at the end";
      widest = std::max(widest, std::fabs(p.x));
    }
    EXPECT_GT(widest, kHalfWidth - r - 2 * settings.cellSize) << "the surface reaches out to the rails";
    const NavPath past = mesh.FindPath({0, 0, kLength * 0.5f}, {0, 0, kLength + 1});
    ASSERT_FALSE(past.corners.empty());
    EXPECT_LE(past.corners.back().z, kLength - r + eps) << "the path stops on the road";
    EXPECT_GT(past.corners.back().z, kLength - r - 2 * settings.cellSize);
  }
}

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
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

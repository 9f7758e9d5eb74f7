#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "navigation/NavMeshBake.h"

using namespace eng;
using eng::navdetail::RasterSpan;

namespace {

std::string Describe(const RasterSpan& s) {
  return "column (" + std::to_string(s.x) + ", " + std::to_string(s.z) + ") cells " + std::to_string(s.smin) + ".." +
         std::to_string(s.smax) + " area " + std::to_string(s.area);
}

// Boxes on and off the cell lines, walls thinner than a cell along both axes, boxes stacked
// flush and a cell apart, a walkable step under a solid top within a climb (the areas merge), a
// turned box that only Recast rasterises, and a box reaching out of the build box.
// (Where a triangle only touches a cell at one point, Recast's cell-by-cell clipping can leave
// a sliver of three coincident corners and give that cell a span; the short paths give none.)
NavMeshGeometry Fixture() {
  NavMeshGeometry g;
  const Quaternion I = Quaternion::Identity();
  g.AddBox({0, -0.5f, 10}, I, {3, 0.5f, 10}, true);
  g.AddBox({0.37f, 0.33f, 4.61f}, I, {0.83f, 0.33f, 0.57f}, false);
  g.AddBox({-1.03f, 0.6f, 12}, I, {0.02f, 0.6f, 2}, false);
  g.AddBox({1, 0.6f, 15.01f}, I, {1.5f, 0.6f, 0.03f}, true);
  g.AddBox({2, 0.25f, 7}, I, {0.5f, 0.25f, 0.5f}, true);
  g.AddBox({2, 0.75f, 7}, I, {0.5f, 0.25f, 0.5f}, false);
  g.AddBox({2.2f, 0.25f, 9}, I, {0.4f, 0.25f, 0.4f}, true);
  g.AddBox({2.2f, 0.85f, 9}, I, {0.4f, 0.15f, 0.4f}, false);
  g.AddBox({-2, 0.15f, 5}, I, {0.6f, 0.15f, 0.6f}, true);
  g.AddBox({-2.3f, 0.2f, 5.2f}, I, {0.4f, 0.2f, 0.4f}, false);
  g.AddBox({-1.125f, 0.4f, 18.375f}, I, {0.375f, 0.4f, 0.375f}, true);
  g.AddBox({1.5f, 0.3f, 17}, Quaternion::Euler(0, 30, 0), {0.7f, 0.3f, 0.7f}, true);
  g.AddBox({4.9f, 0.5f, 19.9f}, I, {0.5f, 0.5f, 0.5f}, false);
  return g;
}

}  // namespace

// Level faces and upright faces square to an axis take the bake's own short paths: every
// column must get exactly the spans Recast's rasteriser gives the same triangles.
TEST(NavMeshBakeTest, ShortPathsGiveTheSpansRecastGives) {
  const NavMeshGeometry g = Fixture();
  const NavBuildBox box{{0, 1.5f, 10}, {10, 5, 22}};
  struct Case {
    float cellSize, cellHeight;
  };
  for (const Case c : {Case{0.1f, 0.1f}, Case{0.15f, 0.1f}, Case{0.25f, 0.2f}, Case{0.3f, 0.15f}}) {
    SCOPED_TRACE("cells " + std::to_string(c.cellSize) + " x " + std::to_string(c.cellHeight));
    NavBuildSettings s;
    s.cellSize = c.cellSize;
    s.cellHeight = c.cellHeight;
    const std::vector<RasterSpan> mine = navdetail::Rasterize(g, box, s, false);
    const std::vector<RasterSpan> recast = navdetail::Rasterize(g, box, s, true);
    ASSERT_FALSE(recast.empty());
    for (size_t i = 0; i < std::min(mine.size(), recast.size()); ++i)
      ASSERT_EQ(mine[i], recast[i]) << "span " << i << ": " << Describe(mine[i]) << ", Recast " << Describe(recast[i]);
    ASSERT_EQ(mine.size(), recast.size());
  }
}

// A course's compact heightfield has one span a column, and the bake erodes it on a grid of its
// own: the areas must come out exactly as Recast's erosion leaves them, for radii of one to
// eight cells. The course has a hole, a step an agent climbs and one it cannot, a strip too
// narrow to keep, a blocking volume and a turned block, so the boundaries run every way.
TEST(NavMeshBakeTest, OwnErosionLeavesTheAreasRecastLeaves) {
  NavMeshGeometry g;
  const Quaternion I = Quaternion::Identity();
  g.AddBox({0, -0.5f, 4}, I, {3, 0.5f, 4}, true);
  g.AddBox({0, -0.5f, 14}, I, {3, 0.5f, 5}, true);          // a 1 m hole at z 8..9
  g.AddBox({-1.5f, 0.15f, 3}, I, {1, 0.15f, 1}, true);      // a step up 0.3: climbed
  g.AddBox({1.6f, 0.3f, 12}, I, {0.9f, 0.3f, 1.2f}, true);  // a step up 0.6: a wall
  g.AddBox({4.3f, -0.5f, 10}, I, {0.3f, 0.5f, 6}, true);    // a strip 0.6 m wide beside a gap
  g.AddBox({-1.2f, 0.6f, 15}, Quaternion::Euler(0, 35, 0), {0.8f, 0.6f, 0.5f}, false);
  std::vector<Vector3> block;
  for (float x : {0.4f, 1.6f})
    for (float z : {5.1f, 6.3f}) block.insert(block.end(), {{x, 0, z}, {x, 1.5f, z}});
  g.AddBlockingVolume(block);
  const NavBuildBox box{{0.5f, 1.5f, 10}, {10, 5, 22}};
  struct Case {
    float cellSize, agentRadius;
  };
  for (const Case c : {Case{0.25f, 0.2f}, Case{0.25f, 0.4f}, Case{0.25f, 0.75f}, Case{0.1f, 0.4f}, Case{0.1f, 0.8f}}) {
    SCOPED_TRACE("cells " + std::to_string(c.cellSize) + ", agent radius " + std::to_string(c.agentRadius));
    NavBuildSettings s;
    s.cellSize = c.cellSize;
    s.cellHeight = 0.1f;
    s.agentRadius = c.agentRadius;
    const std::vector<int> mine = navdetail::ErodedAreas(g, box, s, false);
    const std::vector<int> recast = navdetail::ErodedAreas(g, box, s, true);
    ASSERT_FALSE(mine.empty()) << "one span a column: the bake's own erosion runs";
    ASSERT_EQ(mine.size(), recast.size());
    int kept = 0, differ = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
      kept += mine[i] != 0 ? 1 : 0;
      differ += mine[i] != recast[i] ? 1 : 0;
    }
    EXPECT_EQ(differ, 0) << "spans whose area differs from Recast's";
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, static_cast<int>(mine.size())) << "the erosion took something";
  }
}

// A bridge over the road puts two spans in a column: the bake's own erosion declines, and
// Recast's erodes as ever.
TEST(NavMeshBakeTest, OwnErosionLeavesLayeredHeightfieldsToRecast) {
  NavMeshGeometry g;
  g.AddBox({0, -0.5f, 10}, Quaternion::Identity(), {3, 0.5f, 10}, true);
  g.AddBox({0, 2.6f, 10}, Quaternion::Identity(), {3, 0.1f, 1.5f}, true);
  const NavBuildBox box{{0, 2, 10}, {8, 6, 22}};
  NavBuildSettings s;
  s.cellSize = 0.25f;
  s.cellHeight = 0.2f;
  EXPECT_TRUE(navdetail::ErodedAreas(g, box, s, false).empty());
  EXPECT_FALSE(navdetail::ErodedAreas(g, box, s, true).empty());
}

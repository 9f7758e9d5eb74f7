#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/navigation/NavMeshBake.h"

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

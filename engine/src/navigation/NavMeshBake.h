#pragma once
// The Recast half of a bake: geometry in, serialised Detour tiles out. Used by NavMesh; kept
// apart so the voxel pipeline and the runtime mesh each stay readable.
//
// The box is baked in square tiles of a fixed number of cells laid from its minimum corner,
// one after the other. A course is long and narrow: baked whole it would be one huge region
// whose outline Recast triangulates and merges in time that grows with the cube of its corners,
// and its voxels would not fit in the cache. Each tile is baked with a margin of its neighbours'
// cells, so the surface at a tile's edge is what a single bake would give there; the box edges
// stay hard edges, exactly as in a single bake.
#include <string>
#include <vector>

#include "eng/navigation/NavMeshGeometry.h"
#include "eng/navigation/NavMeshTypes.h"

namespace eng::navdetail {

struct BakedTile {
  int x = 0;  // column and row in the tile grid
  int z = 0;
  std::vector<unsigned char> data;  // Detour tile data, ready for dtNavMesh::addTile
  int polygonCount = 0;
  int vertexCount = 0;
};

struct BakeOutput {
  NavBuildStatus status = NavBuildStatus::Empty;
  std::string error;
  Vector3 origin;                // the tile grid's minimum corner (the box's)
  float tileSize = 0;            // world size of a tile along x and z
  std::vector<BakedTile> tiles;  // only the tiles with polygons
  int maxTilePolygons = 0;
  int polygonCount = 0;
  int vertexCount = 0;
};

// Cells along each side of a tile.
inline constexpr int kNavTileCells = 256;

BakeOutput Bake(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& settings);

// One span of a solid heightfield: its column, its lowest and highest cell and its area.
struct RasterSpan {
  int x = 0, z = 0;
  int smin = 0, smax = 0;
  int area = 0;
  bool operator==(const RasterSpan&) const = default;
};

// The spans the geometry inside the box rasterises to, in one heightfield over the whole box
// laid as a bake lays it, column by column and bottom up: through the bake's own short paths,
// or with `recastOnly` every triangle through Recast's rasteriser. For tests that hold the one
// to the other.
std::vector<RasterSpan> Rasterize(const NavMeshGeometry& geometry, const NavBuildBox& box,
                                  const NavBuildSettings& settings, bool recastOnly);

// The area of every span of the compact heightfield over the whole box, laid and filtered as a
// bake does, after the erosion by the agent radius: the bake's own erosion, or with
// `recastOnly` Recast's. Empty when the bake's own erosion declines the heightfield (a column
// with more than one span) and leaves it to Recast's.
std::vector<int> ErodedAreas(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& settings,
                             bool recastOnly);

}  // namespace eng::navdetail

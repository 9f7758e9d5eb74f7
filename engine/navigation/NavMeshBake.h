#pragma once
// The Recast half of a bake: geometry in, serialised single-tile Detour mesh data out.
// Used by NavMesh; kept apart so the voxel pipeline and the runtime mesh each stay readable.
#include <string>
#include <vector>

#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshTypes.h"

namespace eng::navdetail {

struct BakeOutput {
  NavBuildStatus status = NavBuildStatus::Empty;
  std::string error;
  std::vector<unsigned char> tileData;  // Detour tile data, ready for dtNavMesh::init
  int polygonCount = 0;
  int vertexCount = 0;
};

BakeOutput BakeTile(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& settings);

}  // namespace eng::navdetail

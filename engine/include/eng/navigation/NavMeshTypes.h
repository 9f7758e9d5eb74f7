#pragma once
// Value types of the navigation layer: bake settings and results, the build box, paths and
// query hits. Positions are world units, slopes degrees.
#include <string>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

// How the walkable surface is voxelised. Agent sizes decide clearance, step height and how far
// the surface keeps away from walls and blocks; the cell sizes trade bake time for detail.
struct NavBuildSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.f;
  float cellSize = 0.15f;   // horizontal voxel size
  float cellHeight = 0.1f;  // vertical voxel size
  // Islands smaller than this (square world units) are dropped, so ledges and the tops of
  // small props do not become stray patches agents could be snapped onto.
  float minRegionArea = 1.5f;
  float mergeRegionArea = 8.f;
  // Drops the cells at a drop deeper than a climb. Off, agents are kept back from drops only by
  // the agent radius the walkable area is eroded by, which is enough where edges have rails.
  bool filterLedges = true;
  float maxEdgeLength = 12.f;
  float maxEdgeError = 1.3f;         // in cells
  float detailSampleDistance = 6.f;  // in cells; below one cell the polygons are not sampled at all
  float detailSampleMaxError = 1.f;  // in cell heights
};

// Axis-aligned world box the mesh is baked in; geometry outside it is ignored.
struct NavBuildBox {
  Vector3 center;
  Vector3 size;
  Vector3 Min() const { return center - size * 0.5f; }
  Vector3 Max() const { return center + size * 0.5f; }
};

enum class NavBuildStatus {
  Built,   // a mesh with at least one polygon
  Empty,   // nothing walkable inside the box: an empty mesh, not an error
  Failed,  // the bake could not run; the mesh is empty and `error` says why
};

struct NavBuildResult {
  NavBuildStatus status = NavBuildStatus::Empty;
  int polygonCount = 0;
  int vertexCount = 0;
  std::string error;
  bool ok() const { return status != NavBuildStatus::Failed; }
};

enum class NavPathStatus {
  Complete,  // the path reaches the end point
  Partial,   // the end is not reachable; the path ends at the closest reachable point
  Invalid,   // no path: a point is off the mesh, or there is no mesh
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vector3> corners;  // start, turning points, end (all on the mesh)
  float Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
  }
};

struct NavRaycastHit {
  bool hit = false;    // a mesh edge stopped the ray before the end point
  Vector3 position;    // where the ray stopped (the end point when nothing was hit)
  Vector3 normal;      // edge normal at the hit, horizontal; zero when nothing was hit
  float distance = 0;  // horizontal distance from the start to `position`
};

// Half extents of the box searched around a point for the nearest mesh polygon.
inline constexpr Vector3 kNavDefaultSearchExtents{2.f, 4.f, 2.f};

}  // namespace eng

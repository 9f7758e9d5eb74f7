#pragma once
// A small course for navigation tests: a flat strip of five track boxes (x -3..3, z 0..40,
// top at y = 0) with an optional solid block standing across the middle of it at z = 20.
#include <cmath>

#include "eng/navigation/NavMesh.h"
#include "eng/navigation/NavMeshGeometry.h"

namespace navtest {

inline constexpr float kHalfWidth = 3.f;
inline constexpr float kLength = 40.f;
inline constexpr float kBlockZ = 20.f;
inline constexpr float kBlockHalf = 1.f;  // the block covers x -1..1, z 19..21

inline eng::NavMeshGeometry Course(float blockHeight) {
  eng::NavMeshGeometry g;
  for (int i = 0; i < 5; ++i)
    g.AddBox({0, -0.5f, 4.f + 8.f * static_cast<float>(i)}, eng::Quaternion::Identity(), {kHalfWidth, 0.5f, 4.f}, true);
  if (blockHeight > 0)
    g.AddBox({0, blockHeight * 0.5f, kBlockZ}, eng::Quaternion::Identity(),
             {kBlockHalf, blockHeight * 0.5f, kBlockHalf}, false);
  return g;
}

inline eng::NavBuildBox CourseBox() { return {{0, 1, kLength * 0.5f}, {10, 8, kLength + 4}}; }

// Whether a point is within `margin` of the block's footprint.
inline bool NearBlock(eng::Vector3 p, float margin) {
  return std::fabs(p.x) < kBlockHalf + margin && std::fabs(p.z - kBlockZ) < kBlockHalf + margin;
}

}  // namespace navtest

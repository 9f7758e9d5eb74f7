#pragma once
// The world-space input of a navigation bake: triangles, each walkable or not, and blocking
// volumes. A walkable triangle becomes floor where it is flat enough; a not-walkable one is
// solid (its top can never be walked on and its sides are walls). A blocking volume removes the
// floor under and inside a convex prism, so a solid block standing on the course is a hole that
// agents route around even where its faces alone would leave floor inside it.
// A triangle faces the side Cross(b - a, c - a) points to; only faces turned up (within the
// slope limit) are floor, so a box's underside never becomes a floor below the track.
#include <vector>

#include "eng/core/Math.h"

namespace eng {

class NavMeshGeometry {
 public:
  struct Volume {
    std::vector<Vector2> footprint;  // convex outline in the xz plane (x, z)
    float minY = 0;
    float maxY = 0;
  };

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable);
  // `indices` holds three vertex indices per triangle.
  void AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, bool walkable);
  // An oriented box; a not-walkable box also adds its blocking volume.
  void AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, bool walkable);
  // The volume of the convex hull of `points` seen from above, between their lowest and highest y.
  void AddBlockingVolume(const std::vector<Vector3>& points);
  void Clear();

  bool Empty() const { return indices_.empty() && volumes_.empty(); }
  int TriangleCount() const { return static_cast<int>(walkable_.size()); }
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  bool IsWalkable(int triangle) const { return walkable_[static_cast<size_t>(triangle)] != 0; }
  const std::vector<Volume>& Volumes() const { return volumes_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  std::vector<unsigned char> walkable_;  // one per triangle
  std::vector<Volume> volumes_;
};

}  // namespace eng

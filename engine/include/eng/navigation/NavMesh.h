#pragma once
// A baked navigation mesh and the queries over it: nearest point, path as corner points, and
// a ray along the surface. Baking again replaces the mesh; an empty box gives an empty mesh.
// Crowds bound to the mesh notice the replacement through Version().
#include <cstdint>
#include <memory>
#include <optional>

#include "eng/navigation/NavMeshGeometry.h"
#include "eng/navigation/NavMeshTypes.h"

namespace eng {

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Bakes `geometry` inside `box`. On failure the mesh is left empty (a stale mesh would let
  // agents walk where the level no longer has ground) and the error is logged.
  NavBuildResult Build(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& settings = {});
  void Clear();

  bool IsEmpty() const;
  int PolygonCount() const;
  // Changes every time the mesh is replaced or cleared.
  uint64_t Version() const;
  const NavBuildSettings& Settings() const;

  // The closest point on the mesh within the box of `halfExtents` around `position`.
  std::optional<Vector3> FindNearest(Vector3 position, Vector3 halfExtents = kNavDefaultSearchExtents) const;
  // Both ends are first moved onto the mesh (searched within `halfExtents`).
  NavPath FindPath(Vector3 start, Vector3 end, Vector3 halfExtents = kNavDefaultSearchExtents) const;
  // Walks from `start` (moved onto the mesh) towards `end` along the surface until a mesh edge.
  NavRaycastHit Raycast(Vector3 start, Vector3 end, Vector3 halfExtents = kNavDefaultSearchExtents) const;
  // Every triangle of the detailed surface, three corners each, for debug drawing and checks.
  std::vector<Vector3> Triangles() const;

 private:
  // The navigation module's own sources reach the library's mesh through NavMeshAccess.
  friend struct NavMeshAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

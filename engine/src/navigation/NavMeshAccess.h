#pragma once
// The library's mesh behind a NavMesh, for the navigation module's own sources (the crowd binds to
// it). Kept out of the public header so that Detour's types stay inside the engine.
class dtNavMesh;

namespace eng {

class NavMesh;

struct NavMeshAccess {
  // Null when the mesh is empty.
  static dtNavMesh* Mesh(const NavMesh& mesh);
};

}  // namespace eng

/*
 * Keeps a square of four corners and two triangles behind a run-once flag; the arrays hold zeros
 * until Initialize has run.
 */
#include "game/authoring/MeshCreator.h"

namespace game {

std::array<eng::Vector3, 4> MeshCreator::meshVertices{};
std::array<int, 6> MeshCreator::meshTriangles{};
std::array<eng::Vector3, 4> MeshCreator::meshNormals{};
std::array<eng::Vector2, 4> MeshCreator::meshUV{};
bool MeshCreator::isInitialize = true;

void MeshCreator::Initialize() {
  if (!isInitialize) return;
  isInitialize = false;
  meshVertices = {eng::Vector3{-5, 0, -5}, eng::Vector3{5, 0, -5}, eng::Vector3{-5, 0, 5}, eng::Vector3{5, 0, 5}};
  // The triangles share the edge between corners 1 and 2 and are wound alike, matching the upward
  // normals.
  meshTriangles = {0, 2, 1, 2, 3, 1};
  meshNormals.fill(eng::Vector3::Up());
  meshUV.fill(eng::Vector2{0, 0});
}

}  // namespace game

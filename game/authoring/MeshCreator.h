#pragma once
// The data of a flat 10 x 10 square in the x-z plane centred on the origin, facing up: the
// ground patch level designers lay under a scene. Filled once, on the first Initialize().
#include <array>

#include "eng/core/Math.h"

namespace game {

struct MeshCreator {
  static std::array<eng::Vector3, 4> meshVertices;
  static std::array<int, 6> meshTriangles;
  static std::array<eng::Vector3, 4> meshNormals;
  static std::array<eng::Vector2, 4> meshUV;
  static bool isInitialize;  // true until the data has been filled

  // Fills the data on the first call; later calls leave it as it is.
  static void Initialize();
};

}  // namespace game

#pragma once
// Builds a grid of cubes for a level designer: `dimension` cubes along x, y and z, spaced
// `cubeSize` apart, under a new object named after the dimensions ("3x2x1") on layer 10.
#include <string>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/core/Object.h"

namespace game {

class RectMaker : public eng::Component {
 public:
  ENG_COMPONENT(RectMaker)

  static constexpr int kRectLayer = 10;

  eng::Vector3 dimension;                // cubes along x, y and z; a fraction adds one more
  eng::Ref<eng::GameObject> cubePrefab;  // template of one cube
  float cubeSize = 1;                    // spacing
  eng::Ref<eng::Transform> parent;       // receives the grid; the scene root when unset

  // The new grid object; cubes are named "i.j.k" counting from 1 along x, y and z.
  eng::GameObject& MakeRect();
  // "3", "2.5": the shortest decimal text that reads back as the same number.
  static std::string DimensionText(float v);

  void RemapRefs(eng::RefRemap& remap) override;
};

}  // namespace game

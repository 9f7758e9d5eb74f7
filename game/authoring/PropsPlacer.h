#pragma once
// Drops props where a level designer clicks: one prop (with a random yaw, or aimed by the
// release point when random rotation is off), or a scatter of props with random yaws inside a
// circle. The designer's tool turns a click into a world point and calls MouseDown/MouseUp.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/core/Object.h"
#include "eng/physics/PhysicsTypes.h"

namespace game {

enum class PlacerType { Single = 0, Feather = 1 };

class PropsPlacer : public eng::Component {
 public:
  ENG_COMPONENT(PropsPlacer)

  eng::Ref<eng::GameObject> targetProp;  // template of the prop
  bool enablePlacer = true;
  bool isRandomRotation = true;
  PlacerType propPlacerType = PlacerType::Single;
  float featherRadius = 2;
  int featherPropCount = 10;
  eng::Ref<eng::Transform> propParents;      // receives the props; the scene root when unset
  uint32_t colliderLayer = eng::kAllLayers;  // what the designer's tool clicks on
  eng::Ref<eng::GameObject> currentObject;   // the last single prop awaiting its aim

  void MouseDown(eng::Vector3 pos);
  void MouseUp(eng::Vector3 pos);

  void RemapRefs(eng::RefRemap& remap) override;

 private:
  eng::GameObject& Place(eng::Vector3 pos);
};

}  // namespace game

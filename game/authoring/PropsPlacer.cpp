/*
 * Copies the prop template into the scene on a press and turns a single prop on the release. Place
 * makes every copy, and currentObject carries the aim from MouseDown to MouseUp.
 */
#include "game/authoring/PropsPlacer.h"

#include "eng/core/Engine.h"

namespace game {
namespace {

eng::Quaternion RandomYaw() { return eng::Quaternion::Euler(0, static_cast<float>(eng::Random::Range(0, 359)), 0); }

}  // namespace

void PropsPlacer::RemapRefs(eng::RefRemap& remap) {
  remap(targetProp);
  remap(propParents);
  remap(currentObject);
}

eng::GameObject& PropsPlacer::Place(eng::Vector3 pos) {
  // The template is used unchecked here; MouseDown has already returned if it is unset.
  const eng::GameObject& prop = *targetProp;
  return eng::Instantiate(prop, pos, prop.transform().rotation(), propParents.get());
}

void PropsPlacer::MouseDown(eng::Vector3 pos) {
  if (!enablePlacer || !targetProp) return;
  if (propPlacerType == PlacerType::Single) {
    eng::GameObject& placed = Place(pos);
    if (isRandomRotation) placed.transform().SetRotation(RandomYaw());
    else currentObject = eng::Ref<eng::GameObject>(placed);
    return;
  }
  for (int n = 0; n < featherPropCount; ++n) {
    const eng::Vector2 u = eng::Random::insideUnitCircle();
    // The offset is level: with radius 2, a draw of (0.5, -0.5) shifts the prop by 1 in x and -1
    // in z.
    eng::GameObject& placed = Place(pos + eng::Vector3{u.x * featherRadius, 0, u.y * featherRadius});
    placed.transform().SetRotation(RandomYaw());
  }
}

void PropsPlacer::MouseUp(eng::Vector3 pos) {
  if (!enablePlacer || isRandomRotation || !currentObject) return;
  currentObject->transform().LookAt(pos);
  // Forgetting the prop keeps a second release from turning it again.
  currentObject.reset();
}

}  // namespace game

#pragma once
// Spins an object about its own axes while it is drawn: `rotateAxis` weighs each Euler axis,
// `speed` is degrees per second per unit of axis, `direction` the sense. A hidden object (its
// renderer switched off) does not turn; an object that has no renderer of its own turns while
// it is active.
#include <functional>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/core/Transform.h"

namespace game {

// Which components draw their object. The engine has no renderer type of its own yet; whoever
// brings one sets this predicate (its renderers are switched on and off through
// Component::SetEnabled). Until then nothing counts as a renderer.
struct RendererQuery {
  static std::function<bool(const eng::Component&)> isRenderer;
  static eng::Component* FindOn(const eng::GameObject& go);
  // On the object and every descendant, inactive ones included.
  static std::vector<eng::Component*> FindInChildren(const eng::GameObject& go);
};

class CircleRotate : public eng::Component {
 public:
  ENG_COMPONENT(CircleRotate)

  float speed = 50;
  eng::Vector3 rotateAxis;
  int direction = 1;
  eng::Ref<eng::Component> thisRenderer;
  eng::Ref<eng::Transform> thisTrans;

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;
};

}  // namespace game

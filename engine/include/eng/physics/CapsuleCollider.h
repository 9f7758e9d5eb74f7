#pragma once
// A capsule collider around `center`: `height` end to end (caps included) along `direction`
// (0 = x, 1 = y, 2 = z), `radius` across. A height below twice the radius gives a sphere.
// Radius and height may change at any time (a diving character shrinks its capsule).
#include "eng/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
 public:
  ENG_COMPONENT(CapsuleCollider)

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  void FillShape(ColliderDef& def) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace eng

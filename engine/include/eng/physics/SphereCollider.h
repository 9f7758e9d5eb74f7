#pragma once
// A sphere collider of `radius` around `center`.
#include "eng/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
 public:
  ENG_COMPONENT(SphereCollider)

  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void FillShape(ColliderDef& def) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng

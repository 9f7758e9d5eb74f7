#pragma once
// A box collider: `size` is the full edge length on each local axis, around `center`.
#include "eng/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  ENG_COMPONENT(BoxCollider)

  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

 protected:
  void FillShape(ColliderDef& def) const override;

 private:
  Vector3 size_ = Vector3::One();
};

}  // namespace eng

/*
 * Box form of a collider: keeps the full size, hands over half extents.
 */
#include "eng/physics/BoxCollider.h"

namespace eng {

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::FillShape(ColliderDef& def) const {
  def.shape = ShapeType::Box;
  def.halfExtents = size_ * 0.5f;
}

}  // namespace eng

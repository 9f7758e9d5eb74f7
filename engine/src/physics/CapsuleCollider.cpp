/*
 * Capsule form of a collider, whose setters store a value and push the shape through ShapeChanged.
 */
#include "eng/physics/CapsuleCollider.h"

#include <cassert>

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  assert(axis >= 0 && axis <= 2 && "a capsule's direction is 0, 1 or 2");
  // With asserts compiled out, an axis out of range is clamped: 5 becomes 2, the z axis.
  direction_ = axis < 0 ? 0 : axis > 2 ? 2 : axis;
  ShapeChanged();
}

void CapsuleCollider::FillShape(ColliderDef& def) const {
  def.shape = ShapeType::Capsule;
  def.radius = radius_;
  def.height = height_;
  def.capsuleAxis = direction_ == 0 ? Axis::X : direction_ == 1 ? Axis::Y : Axis::Z;
}

}  // namespace eng

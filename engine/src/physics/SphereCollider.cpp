/*
 * Describes a sphere for the physics world; a new radius is announced through ShapeChanged.
 */
#include "eng/physics/SphereCollider.h"

namespace eng {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::FillShape(ColliderDef& def) const {
  def.shape = ShapeType::Sphere;
  def.radius = radius_;
}

}  // namespace eng

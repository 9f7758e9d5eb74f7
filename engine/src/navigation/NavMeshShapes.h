#pragma once
// Turns physics collider shapes into bake geometry: a box, sphere or capsule as the physics
// layer defines it (ColliderDef: centre, sizes and scale in the collider's frame), placed at
// the collider frame's world pose. Rounded shapes are tessellated finely enough for voxels of
// a few centimetres; a shape that is not walkable also blocks its whole volume.
#include "eng/core/Math.h"
#include "eng/navigation/NavMeshGeometry.h"
#include "eng/physics/PhysicsTypes.h"

namespace eng {

void AddColliderShape(NavMeshGeometry& geometry, const ColliderDef& shape, Vector3 framePosition,
                      Quaternion frameRotation, bool walkable);

}  // namespace eng

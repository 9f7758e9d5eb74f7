#pragma once
// What a component learns of a solid contact, seen from its own side: the other collider, its
// body and object, where they touch and how fast they met.
#include "eng/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its body, null when it is static
  GameObject* gameObject = nullptr;  // its body's object, or its own when it has no body
  Collider* thisCollider = nullptr;  // the receiving side's collider
  Vector3 point;                     // mean contact point (last known one on exit)
  Vector3 normal;                    // from the other collider towards this one
  Vector3 relativeVelocity;          // this side's velocity relative to the other's, as they met
  int pointCount = 0;
};

}  // namespace eng

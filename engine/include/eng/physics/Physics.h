#pragma once
// Queries and settings of the running engine's physics, for game code.
//
// A ray hit names the collider it struck and the object it belongs to: the object of the
// collider's body, or the collider's own object when it has none. Rays pass through trigger
// volumes unless asked, and never hit a collider they start inside (so a ground probe cast from
// within a character's own capsule sees the floor). Queries see the world as of the last physics
// step and of changes made through the components since; objects moved by hand since then are
// seen where they are after SyncTransforms().
#include <limits>
#include <vector>

#include "eng/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the collider is static
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
};

enum class QueryTriggers : uint8_t { Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // Nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static void SyncTransforms();
};

}  // namespace eng

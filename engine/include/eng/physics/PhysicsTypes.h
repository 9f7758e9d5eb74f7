#pragma once
// Value types of the physics world: handles, definitions, contact events and ray hits.
// Handles are small values passed by copy; a zero index means "none", and a handle whose
// object was destroyed stays harmless: every lookup through it answers "absent".
#include <compare>
#include <cstdint>
#include <functional>

#include "eng/core/Math.h"

namespace eng {

template <class Tag>
struct PhysicsHandle {
  uint32_t index = 0;       // slot + 1; 0 means none
  uint32_t generation = 0;  // bumped each time the slot is reused

  constexpr bool IsNull() const { return index == 0; }
  constexpr explicit operator bool() const { return index != 0; }
  constexpr bool operator==(const PhysicsHandle&) const = default;
  constexpr auto operator<=>(const PhysicsHandle&) const = default;
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct AxisLock {
  bool x = false, y = false, z = false;
  constexpr bool operator==(const AxisLock&) const = default;
  static constexpr AxisLock All() { return {true, true, true}; }
};

// How AddForce applies its vector: a force (N) or an acceleration spread over the coming step,
// an impulse (N s) or a velocity change applied at once.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct BodyDef {
  Vector3 position;
  Quaternion rotation;
  float mass = 1;
  bool kinematic = false;  // moved by the owner; pushes simulated bodies, is never pushed
  bool enabled = true;
  bool useGravity = true;
  // Fraction of the velocity lost per second, 0..1.
  float linearDamping = 0;
  float angularDamping = 0.05f;
  AxisLock freezeRotation;  // world axes
  AxisLock freezePosition;  // world axes
  Vector3 linearVelocity;
  Vector3 angularVelocity;  // radians per second
  uint64_t userData = 0;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };
enum class Axis : uint8_t { X, Y, Z };

struct ColliderDef {
  ShapeType shape = ShapeType::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere and capsule
  float height = 2;                       // capsule, end to end (caps included)
  Axis capsuleAxis = Axis::Y;
  Vector3 center;  // shape centre in the collider's own frame
  // Scales the centre and sizes: a box per axis, a sphere by the largest axis, a capsule's
  // height by its axis and its radius by the larger of the other two.
  Vector3 scale = Vector3::One();
  // Pose of the collider's frame: relative to its body, or the world pose when it has none.
  Vector3 localPosition;
  Quaternion localRotation;
  BodyId body;  // none: a static collider
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;  // 0..31
  float friction = 0.6f;
  float bounciness = 0;
  uint64_t userData = 0;
  // Colliders of one group never touch each other: the parts of one object tree (a character's
  // capsule, its limbs and its sensors). Zero: no group.
  uint64_t group = 0;
};

enum class JointType : uint8_t { ConeTwist, Hinge };

// Anchor and axes are given in world space; the joint keeps the relative pose the two bodies
// have when it is created.
struct JointDef {
  JointType type = JointType::ConeTwist;
  BodyId bodyA;
  BodyId bodyB;
  Vector3 anchor;
  Vector3 axis = Vector3::Right();  // twist axis (cone-twist) or hinge axis
  Vector3 normal = Vector3::Up();   // first swing axis; made perpendicular to `axis`
  // Cone-twist limits, degrees: swing about `normal`, swing about axis x normal, twist about axis.
  float swingLimit1 = 30;
  float swingLimit2 = 30;
  float twistLimit = 20;
  // Hinge limits, degrees, about `axis`.
  float lowerLimit = -45;
  float upperLimit = 45;
  bool collideConnected = false;  // whether the two bodies' colliders touch each other
  bool enabled = true;
};

enum class ContactKind : uint8_t {
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionStay,
  CollisionExit,
};

inline constexpr bool IsTriggerContact(ContactKind k) { return k <= ContactKind::TriggerExit; }

// One change or continuation of a contact between two colliders, gathered during a step.
// Ids are as they were then; the colliders and bodies may have died since.
struct ContactEvent {
  ContactKind kind = ContactKind::TriggerEnter;
  ColliderId colliderA, colliderB;
  BodyId bodyA, bodyB;       // the bodies the colliders belonged to; none for static ones
  Vector3 point;             // mean contact point (last known one for an exit)
  Vector3 normal;            // from B towards A
  Vector3 relativeVelocity;  // of A against B at the point, as they approached
  int pointCount = 0;
};

struct RayResult {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  ColliderId collider;
  BodyId body;  // none when the collider is static
};

}  // namespace eng

template <class Tag>
struct std::hash<eng::PhysicsHandle<Tag>> {
  size_t operator()(const eng::PhysicsHandle<Tag>& h) const noexcept {
    return std::hash<uint64_t>()((uint64_t(h.generation) << 32) | h.index);
  }
};

#pragma once
// The physics world: rigid bodies, colliders, joints, contacts and ray casts over Bullet.
//
// Bodies and colliders are made from definitions and named by handles. A body gathers the
// colliders attached to it into one compound; a collider without a body is static and keeps a
// world pose that may still be moved. Triggers never push; they report contacts with solid
// colliders and with other triggers. Solid contacts need at least one simulated body, trigger
// contacts at least one body of any kind (a static trigger sees kinematic bodies).
//
// Contacts are gathered during Step and read after it with ContactEvents(): an Enter when a pair
// of colliders starts touching, a Stay for every further step, an Exit when it stops, including
// when one of the two is disabled, destroyed, detached or leaves with its body. Nothing calls
// back into the caller during Step, so handlers may change or destroy anything between steps.
#include <memory>
#include <optional>
#include <vector>

#include "eng/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Exactly one fixed step of dt seconds; replaces the previous step's contact events.
  void Step(float dt);
  const std::vector<ContactEvent>& ContactEvents() const;

  void SetGravity(Vector3 g);
  Vector3 Gravity() const;

  // Layer matrix, symmetric; every pair collides by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  // --- bodies ---
  BodyId CreateBody(const BodyDef& def);
  // Its colliders stay, static at their current world pose; its joints are destroyed.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;

  // A disabled body leaves the world with its colliders and joints and keeps pose and velocity.
  void SetBodyEnabled(BodyId id, bool enabled);
  bool IsBodyEnabled(BodyId id) const;
  void SetKinematic(BodyId id, bool kinematic);
  bool IsKinematic(BodyId id) const;

  // Teleport: no velocity is derived from the jump.
  void SetBodyPose(BodyId id, Vector3 position, Quaternion rotation);
  // For kinematic bodies: reach this pose over the next step, pushing what is in the way.
  // A simulated body is teleported instead.
  void MoveKinematic(BodyId id, Vector3 position, Quaternion rotation);
  Vector3 GetBodyPosition(BodyId id) const;
  Quaternion GetBodyRotation(BodyId id) const;

  void SetLinearVelocity(BodyId id, Vector3 v);
  Vector3 GetLinearVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, Vector3 radiansPerSecond);
  Vector3 GetAngularVelocity(BodyId id) const;
  void AddForce(BodyId id, Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId id, Vector3 torque, ForceMode mode = ForceMode::Force);

  void SetMass(BodyId id, float mass);
  float GetMass(BodyId id) const;
  void SetUseGravity(BodyId id, bool on);
  void SetDamping(BodyId id, float linear, float angular);
  void SetFreezeRotation(BodyId id, AxisLock lock);
  void SetFreezePosition(BodyId id, AxisLock lock);
  bool IsSleeping(BodyId id) const;
  void SetBodyUserData(BodyId id, uint64_t data);
  uint64_t GetBodyUserData(BodyId id) const;
  // The configuration as it is now (pose and velocities included).
  std::optional<BodyDef> GetBodyDef(BodyId id) const;
  const std::vector<ColliderId>& GetBodyColliders(BodyId id) const;

  // --- colliders ---
  ColliderId CreateCollider(const ColliderDef& def);
  void DestroyCollider(ColliderId id);
  bool IsValid(ColliderId id) const;

  void SetColliderEnabled(ColliderId id, bool enabled);
  bool IsColliderEnabled(ColliderId id) const;
  void SetTrigger(ColliderId id, bool trigger);
  bool IsTrigger(ColliderId id) const;
  void SetColliderLayer(ColliderId id, int layer);
  int GetColliderLayer(ColliderId id) const;
  // Moves the collider within its body, or in the world when it is static.
  void SetColliderPose(ColliderId id, Vector3 position, Quaternion rotation);
  // Attach to a body (pose relative to it) or, with a null body, make static (world pose).
  void SetColliderGroup(ColliderId id, uint64_t group);
  void AttachCollider(ColliderId id, BodyId body, Vector3 position, Quaternion rotation);
  BodyId GetColliderBody(ColliderId id) const;
  // World pose of the collider's frame (the centre offset not included).
  Vector3 GetColliderWorldPosition(ColliderId id) const;
  Quaternion GetColliderWorldRotation(ColliderId id) const;

  void SetBoxHalfExtents(ColliderId id, Vector3 halfExtents);
  void SetSphereRadius(ColliderId id, float radius);
  void SetCapsuleSize(ColliderId id, float radius, float height);
  void SetColliderCenter(ColliderId id, Vector3 center);
  void SetColliderScale(ColliderId id, Vector3 scale);
  // Takes the shape fields of `shape` (kind, sizes, axis, centre, scale) in one change.
  void SetColliderShape(ColliderId id, const ColliderDef& shape);
  void SetColliderMaterial(ColliderId id, float friction, float bounciness);
  void SetColliderUserData(ColliderId id, uint64_t data);
  uint64_t GetColliderUserData(ColliderId id) const;
  std::optional<ColliderDef> GetColliderDef(ColliderId id) const;

  // --- joints ---
  JointId CreateJoint(const JointDef& def);
  void DestroyJoint(JointId id);
  bool IsValid(JointId id) const;
  void SetJointEnabled(JointId id, bool enabled);
  bool IsJointEnabled(JointId id) const;

  // --- queries ---
  // Closest hit along the ray within maxDistance. Colliders that contain the origin are not hit,
  // so a probe cast from inside a character's own capsule sees the ground below it.
  std::optional<RayResult> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  // Every hit along the ray, nearest first, one per collider.
  std::vector<RayResult> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

  size_t BodyCount() const;
  size_t ColliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

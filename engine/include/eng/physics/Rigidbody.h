#pragma once
// A rigid body on a scene object. It gathers the colliders of its object and of descendants that
// have no body of their own. A simulated body moves its object after every physics step; a
// kinematic one follows its object (set by animation or code) before every step and pushes what
// it meets on the way. Moving the object of a simulated body from outside teleports the body.
// Switched off (or its object deactivated) it leaves the world and keeps its velocity; switched
// on again it starts from its object's pose.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  ENG_COMPONENT(Rigidbody)
  Rigidbody() = default;
  // A copy takes the settings; its world body is its own.
  Rigidbody(const Rigidbody& o) : Component(o), def_(o.def_) {}
  ~Rigidbody() override;

  float mass() const { return def_.mass; }
  void SetMass(float mass);
  // Fractions of the velocity lost per second, 0..1.
  float drag() const { return def_.linearDamping; }
  void SetDrag(float drag);
  float angularDrag() const { return def_.angularDamping; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return def_.useGravity; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return def_.kinematic; }
  // Turning kinematic, the body jumps to its object's pose at the next step instead of sweeping
  // there, so a ragdoll standing up flings nothing.
  void SetIsKinematic(bool kinematic);
  AxisLock freezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(AxisLock lock);
  AxisLock freezePosition() const { return def_.freezePosition; }
  void SetFreezePosition(AxisLock lock);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 v);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // The body's pose in the world (its object's before it has a body).
  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic: reach the pose over the next step. Simulated: teleport. The object moves too.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  bool IsSleeping() const;

  BodyId bodyId() const { return id_; }
  // Changes whenever any body joins or leaves the world, is switched on or off, or goes: what a
  // collider's search for its body found holds while this stays the same.
  static uint64_t StateEpoch() { return stateEpoch_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The physics system's steps, before and after the world step.
  void SyncToWorld(PhysicsWorld& world);
  void SyncFromWorld(PhysicsWorld& world);

 private:
  PhysicsWorld* World() const;
  void Release();
  static void BodiesChanged() { ++stateEpoch_; }
  static inline uint64_t stateEpoch_ = 1;

  BodyDef def_;
  BodyId id_;
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  bool snap_ = false;
};

}  // namespace eng

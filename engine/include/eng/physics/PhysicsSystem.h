#pragma once
// The engine's physics: one PhysicsWorld, stepped in the frame loop's physics step, and the
// bookkeeping that ties it to the Rigidbody, Collider and Joint components.
//
// Each physics step:
//   1. transforms into the world: kinematic bodies move to their objects' poses (pushing what
//      they meet), a simulated body whose object was moved from outside is teleported there,
//      colliders follow their objects' poses, scales and layers and join the nearest body;
//   2. one world step;
//   3. simulated bodies write their poses to their objects, parents before children;
//   4. contacts are delivered: OnTriggerEnter/Stay/Exit(Collider&) or
//      OnCollisionEnter/Stay/Exit(const Collision&) to every component of each collider's object
//      and, when the collider belongs to a body on another object, of the body's object too.
// A contact step may switch colliders, bodies and objects on and off or destroy them: delivery
// skips whatever is gone or inactive and goes on with the rest.
#include <unordered_map>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/physics/PhysicsWorld.h"

namespace eng {

class Collider;
class Rigidbody;
class Joint;

class PhysicsSystem final : public EngineSystem {
 public:
  // The running engine's physics, made on first use.
  static PhysicsSystem& Get();
  // Null when there is no engine or nothing has used physics yet.
  static PhysicsSystem* Find();

  PhysicsWorld& world() { return world_; }

  void OnPhysicsStep(float dt) override;
  // Step 1 alone; queries made between steps may want it after moving objects.
  void SyncTransforms();

  // A component registers once it has its world record and stays until it is destroyed, so a
  // contact can still name it while it is switched off.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Joint& joint);
  void Unregister(Joint& joint);

  Collider* FindCollider(ColliderId id) const;
  Rigidbody* FindRigidbody(BodyId id) const;

 private:
  void WriteBackBodies();
  void DeliverContacts();

  PhysicsWorld world_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::unordered_map<ColliderId, Collider*> colliderById_;
  std::unordered_map<BodyId, Rigidbody*> bodyById_;
};

}  // namespace eng

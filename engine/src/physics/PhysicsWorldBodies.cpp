// Rigid bodies: creation, state switches, poses, velocities and forces.
#include <algorithm>
#include <cassert>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// GetBodyColliders hands out a reference, so the empty answer for a dead id needs an object that
// outlives the call.
const std::vector<ColliderId> kNoColliders;

}  // namespace

// The record goes into the pool before its user index is set, because the slot is known only once
// Add has returned an id. The local record has been moved from by then, so the work goes on with
// the one fetched from the pool.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  Impl& w = *impl_;
  BodyRec rec;
  rec.def = def;
  rec.compound = std::make_unique<btCompoundShape>();
  // Bullet takes a mass of zero to mean a static body, so the mass is floored: a def with mass 0
  // is built with 0.0001 and stays dynamic.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(def.mass, 1e-4f), nullptr, rec.compound.get());
  rec.body = std::make_unique<btRigidBody>(info);
  btTransform t = MakeTransform(def.position, def.rotation);
  rec.body->setWorldTransform(t);
  rec.body->setInterpolationWorldTransform(t);
  rec.body->setUserIndex2(kBodyObject);
  BodyId id = w.bodies.Add(std::move(rec));
  BodyRec& b = *w.bodies.Get(id);
  // The user index is the slot, one less than the id's index: index 5 is stored as 4.
  b.body->setUserIndex(static_cast<int>(id.index - 1));
  w.LinkBody(id);
  // Going through the setters masks the starting velocities with the body's axis factors and wakes
  // the body if they are not zero.
  SetLinearVelocity(id, def.linearVelocity);
  SetAngularVelocity(id, def.angularVelocity);
  return id;
}

// Joints die with the body, but its colliders live on: each becomes a static collider at the place
// where it stood.
void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  // The loop runs over a copy, so it does not depend on the body's joint list staying unchanged
  // while joints are destroyed.
  for (JointId j : std::vector<JointId>(b->joints)) DestroyJoint(j);
  b = w.bodies.Get(id);
  w.UnlinkBody(*b);
  const btTransform bodyPose = b->body->getWorldTransform();
  const std::vector<ColliderId> owned = b->colliders;
  b->colliders.clear();
  for (ColliderId cid : owned) {
    ColliderRec& c = *w.colliders.Get(cid);
    // Without a body, the local pose of a collider is its world pose. With an unrotated body at
    // (10, 0, 0), a collider at local (1, 0, 0) ends up at (11, 0, 0).
    const btTransform frame = bodyPose * MakeTransform(c.def.localPosition, c.def.localRotation);
    c.def.body = {};
    c.def.localPosition = FromBt(frame.getOrigin());
    c.def.localRotation = FromBt(frame.getRotation());
    // The new epoch no longer matches the one stored with a touching pair, so GatherContacts ends
    // that pair even if the shapes still touch.
    ++c.epoch;
    w.LinkStatic(cid);
  }
  w.bodies.Remove(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b || b->def.enabled == enabled) return;
  // Switching off and on again between two steps must still show as an exit and a new enter. The
  // pair itself would look unbroken; the raised epoch gives it away.
  if (!enabled)
    for (ColliderId cid : b->colliders) ++w.colliders.Get(cid)->epoch;
  w.EditBody(id, [&] { b->def.enabled = enabled; });
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b && b->def.enabled;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b || b->def.kinematic == kinematic) return;
  w.EditBody(id, [&] { b->def.kinematic = kinematic; });
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b && b->def.kinematic;
}

// A teleport: the body appears at the new pose, keeps its velocity and sweeps nothing on the way.
void PhysicsWorld::SetBodyPose(BodyId id, Vector3 position, Quaternion rotation) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  const btTransform t = MakeTransform(position, rotation);
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);  // so a kinematic body derives no speed from it
  // The world inertia depends on the rotation, and setWorldTransform does not refresh it.
  b->body->updateInertiaTensor();
  if (b->inWorld) {
    // Bounds are refreshed at once, so that queries made before the next step find the body in its
    // new place.
    w.world.updateSingleAabb(b->body.get());
    if (!b->def.kinematic) b->body->activate(true);
  }
  w.MoveTriggers(*b, true);
}

// Moves a kinematic body so that it pushes others; other bodies are simply teleported. A move of
// 0.5 units before a step of 0.02 s gives a velocity of 25 units per second.
void PhysicsWorld::MoveKinematic(BodyId id, Vector3 position, Quaternion rotation) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  if (!b->def.kinematic) {
    SetBodyPose(id, position, rotation);
    return;
  }
  // Only the current transform moves: Bullet derives the body's velocity over the next step
  // from the distance to the interpolation transform, which is how it pushes what it meets.
  b->body->setWorldTransform(MakeTransform(position, rotation));
  if (b->inWorld) w.world.updateSingleAabb(b->body.get());
  w.MoveTriggers(*b, true);
}

Vector3 PhysicsWorld::GetBodyPosition(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? FromBt(b->body->getWorldTransform().getOrigin()) : Vector3{};
}

Quaternion PhysicsWorld::GetBodyRotation(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? FromBt(b->body->getWorldTransform().getRotation()) : Quaternion{};
}

// The factor clears locked axes: (3, 4, 0) with X locked becomes (0, 4, 0). A zero velocity does
// not wake a sleeping body.
void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 v) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b) return;
  b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
  if (v.SqrMagnitude() > 0) b->body->activate(true);
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? FromBt(b->body->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 radiansPerSecond) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b) return;
  b->body->setAngularVelocity(ToBt(radiansPerSecond) * b->body->getAngularFactor());
  if (radiansPerSecond.SqrMagnitude() > 0) b->body->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? FromBt(b->body->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->def.kinematic) return;
  btRigidBody& rb = *b->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides the force by the mass, so it is multiplied in first: acceleration 10 on mass
    // 2 is a force of 20. The floor matches the one in CreateBody.
    case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(b->def.mass, 1e-4f)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // setLinearVelocity applies no axis factor of its own, unlike the force and impulse calls, so
    // locked axes are masked here.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->def.kinematic) return;
  btRigidBody& rb = *b->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    case ForceMode::Acceleration: {
      // Torque = I * alpha, with the world inertia rebuilt from the local diagonal.
      const btVector3 inv = rb.getInvInertiaDiagLocal();
      // A zero inverse means the body cannot turn about that axis. It stays zero instead of being
      // divided: (0.5, 0, 0.25) gives (2, 0, 4).
      const btVector3 diag(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
      const btMatrix3x3& r = rb.getWorldTransform().getBasis();
      // Read from the right: the acceleration is turned into the body's frame, scaled by the
      // diagonal there and turned back into world space.
      rb.applyTorque(r * (diag * (r.transpose() * t)));
      break;
    }
  }
  rb.activate(true);
}

// The mass is stored as given, and GetMass returns that value without any floor.
void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  b->def.mass = mass;
  w.ApplyBodyProperties(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->def.mass : 0.f;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  b->def.useGravity = on;
  w.ApplyBodyProperties(*b);
  // A sleeping body would otherwise hang where it is after gravity is switched on.
  if (!b->def.kinematic && b->inWorld) b->body->activate(true);
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  b->def.linearDamping = linear;
  b->def.angularDamping = angular;
  w.ApplyBodyProperties(*b);
}

void PhysicsWorld::SetFreezeRotation(BodyId id, AxisLock lock) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  b->def.freezeRotation = lock;
  w.ApplyBodyProperties(*b);
  // Scaling comes after ApplyBodyProperties, with the factor then in force, so spin about a locked
  // axis does not linger.
  b->body->setAngularVelocity(b->body->getAngularVelocity() * b->body->getAngularFactor());
}

void PhysicsWorld::SetFreezePosition(BodyId id, AxisLock lock) {
  Impl& w = *impl_;
  BodyRec* b = w.bodies.Get(id);
  if (!b) return;
  b->def.freezePosition = lock;
  w.ApplyBodyProperties(*b);
  b->body->setLinearVelocity(b->body->getLinearVelocity() * b->body->getLinearFactor());
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  // True just for a body Bullet has put to sleep; one that is merely about to sleep still counts
  // as awake.
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t data) {
  if (BodyRec* b = impl_->bodies.Get(id)) b->def.userData = data;
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->def.userData : 0;
}

// The stored def keeps the pose and velocities from creation, since the setters write those to the
// Bullet body alone. They are therefore read back live into the copy.
std::optional<BodyDef> PhysicsWorld::GetBodyDef(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  if (!b) return std::nullopt;
  BodyDef d = b->def;
  d.position = GetBodyPosition(id);
  d.rotation = GetBodyRotation(id);
  d.linearVelocity = GetLinearVelocity(id);
  d.angularVelocity = GetAngularVelocity(id);
  return d;
}

// The reference shows the live list. Creating, attaching or destroying colliders changes it, so
// copy it before doing so in a loop.
const std::vector<ColliderId>& PhysicsWorld::GetBodyColliders(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->colliders : kNoColliders;
}

}  // namespace eng

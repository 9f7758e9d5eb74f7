// The world's life, its step, gravity and the layer matrix.
#include "eng/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cassert>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Compound children are filtered one by one, so colliders of one body may sit on different
// layers. Bullet offers this hook only as a global; each shape names the world it belongs to.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* w0 = static_cast<const PhysicsWorld::Impl*>(s0->getUserPointer());
  auto* w1 = static_cast<const PhysicsWorld::Impl*>(s1->getUserPointer());
  if (!w0 || w0 != w1) return true;
  const ColliderRec* c0 = w0->colliders.AtSlot(static_cast<uint32_t>(s0->getUserIndex()));
  const ColliderRec* c1 = w0->colliders.AtSlot(static_cast<uint32_t>(s1->getUserIndex()));
  if (!c0 || !c1) return true;
  return w0->LayersCollide(c0->def.layer, c1->def.layer);
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
  for (uint32_t& row : layerMatrix) row = kAllLayers;
}

PhysicsWorld::Impl::~Impl() {
  // The records die before the Bullet world (members go in reverse order), so take every
  // object out first; the world's own destructor would touch them.
  joints.ForEach([&](JointId, JointRec& j) {
    if (j.inWorld) world.removeConstraint(j.constraint.get());
  });
  bodies.ForEach([&](BodyId, BodyRec& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
  });
  colliders.ForEach([&](ColliderId, ColliderRec& c) {
    if (c.objectInWorld) world.removeCollisionObject(c.object.get());
  });
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  assert(dt > 0 && "a physics step needs a positive length");
  if (dt <= 0) return;
  Impl& w = *impl_;
  w.bodies.ForEach([](BodyId, BodyRec& b) {
    b.stepLinearVelocity = b.body->getLinearVelocity();
    b.stepAngularVelocity = b.body->getAngularVelocity();
  });
  // No sub-steps: exactly one internal step of dt.
  w.world.stepSimulation(dt, 0, dt);
  w.bodies.ForEach([&](BodyId, BodyRec& b) {
    if (b.inWorld && !b.def.kinematic) w.MoveTriggers(b, false);
  });
  // Bullet refreshes bounds at the start of a step; queries between steps need them now.
  w.world.updateAabbs();
  w.GatherContacts();
}

const std::vector<ContactEvent>& PhysicsWorld::ContactEvents() const { return impl_->events; }

void PhysicsWorld::SetGravity(Vector3 g) {
  Impl& w = *impl_;
  w.gravity = g;
  w.world.setGravity(ToBt(g));
  // The world only updates awake bodies; sleeping ones must get it too.
  w.bodies.ForEach([&](BodyId, BodyRec& b) { w.ApplyBodyProperties(b); });
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  assert(a >= 0 && a < kPhysicsLayerCount && b >= 0 && b < kPhysicsLayerCount && "layer out of 0..31");
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return;
  Impl& w = *impl_;
  if (w.LayersCollide(a, b) == collide) return;
  if (collide) {
    w.layerMatrix[a] |= 1u << b;
    w.layerMatrix[b] |= 1u << a;
  } else {
    w.layerMatrix[a] &= ~(1u << b);
    w.layerMatrix[b] &= ~(1u << a);
  }
  w.RelinkAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
  return impl_->LayersCollide(a, b);
}

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.Count(); }
size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.Count(); }

}  // namespace eng

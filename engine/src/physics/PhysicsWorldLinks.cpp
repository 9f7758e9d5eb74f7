// How records enter and leave the Bullet world, and which objects may pair.
#include <algorithm>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Used by LinkBody for a body with no enabled solid collider to take a friction from.
constexpr float kDefaultFriction = 0.6f;

// Bullet multiplies motion by these factors, so a lock on x alone gives (0, 1, 1) and stops
// movement on that axis only.
btVector3 Factor(AxisLock lock) { return {lock.x ? 0.f : 1.f, lock.y ? 0.f : 1.f, lock.z ? 0.f : 1.f}; }

// Neither moved by the physics step nor a trigger: a static collider or a kinematic body. Two of
// these never produce anything, and they are most of the pairs the broadphase meets in a crowd
// (kinematic capsules against each other and the road), so they are turned away on Bullet's own
// flags before the records are looked up. A collider object on a body is always a trigger.
bool Inert(const btCollisionObject* o) {
  return o->isStaticOrKinematicObject() && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

}  // namespace

// Bullet asks this when two bounding boxes start to overlap and keeps the pair if allowed. A later
// change to layers, groups or joints is not seen until an object leaves the world and returns,
// which is why edits go through unlink and link.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl_.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Joins the matrix rows of the set bits: layers 0b101 gives layerMatrix[0] | layerMatrix[2], and 0
// gives 0.
uint32_t PhysicsWorld::Impl::HitLayers(uint32_t layers) const {
  uint32_t out = 0;
  for (int i = 0; i < kPhysicsLayerCount; ++i)
    if ((layers >> i) & 1u) out |= layerMatrix[i];
  return out;
}

// Looking at one side is enough, since CreateJoint writes the entry into both bodies.
bool PhysicsWorld::Impl::Joined(BodyId a, BodyId b) const {
  const BodyRec* ra = bodies.Get(a);
  return ra && std::find(ra->noCollide.begin(), ra->noCollide.end(), b) != ra->noCollide.end();
}

// Turns a Bullet object back into its record through the user indices. The result stays invalid
// when the slot is free or the kind is unknown, and callers must check that first.
ObjectInfo PhysicsWorld::Impl::Describe(const btCollisionObject* obj) const {
  ObjectInfo info;
  const auto slot = static_cast<uint32_t>(obj->getUserIndex());
  if (obj->getUserIndex2() == kBodyObject) {
    const BodyRec* b = bodies.AtSlot(slot);
    if (!b) return info;
    info.valid = true;
    info.body = bodies.IdAtSlot(slot);
    info.simulated = !b->def.kinematic;
    info.layers = b->solidLayers;
    info.hitLayers = b->hitLayers;
    // The first attached collider decides the group, even if it is a trigger or disabled.
    if (!b->colliders.empty())
      if (const ColliderRec* first = colliders.Get(b->colliders.front())) info.group = first->def.group;
  } else if (obj->getUserIndex2() == kColliderObject) {
    const ColliderRec* c = colliders.AtSlot(slot);
    if (!c) return info;
    info.valid = true;
    info.body = c->def.body;
    info.trigger = c->def.isTrigger;
    info.layers = 1u << c->def.layer;
    // The layer indexes the matrix directly, so it must be below kPhysicsLayerCount.
    info.hitLayers = layerMatrix[c->def.layer];
    info.group = c->def.group;
    if (const BodyRec* b = bodies.Get(c->def.body)) info.simulated = !b->def.kinematic;
  }
  return info;
}

// The cheap flag test comes first, then the records are read and the remaining rules can each turn
// the pair away.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  if (Inert(o0) && Inert(o1)) return false;  // nothing would move, nothing would sense
  ObjectInfo a = Describe(o0), b = Describe(o1);
  if (!a.valid || !b.valid) return false;
  if (!a.body && !b.body) return false;  // static never meets static
  if (a.body == b.body) return false;    // a body's own colliders
  // Group 0 means no group, so two ungrouped objects can still meet.
  if (a.group != 0 && a.group == b.group) return false;
  if (!a.trigger && !b.trigger && !a.simulated && !b.simulated) return false;  // nothing would move
  // Only one direction is tested, so this relies on a symmetric layerMatrix. For a body these are
  // the masks of all its solid colliders together, so one matching layer lets the whole pair
  // through; a body without solid colliders has no layers and meets nothing.
  if (!(a.hitLayers & b.layers)) return false;
  if (a.body && b.body && Joined(a.body, b.body)) return false;
  return true;
}

// An object of its own names its collider directly and ignores childIndex. A body needs the index
// of the compound child that was touched; -1 or an index out of range gives an empty id.
ColliderId PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
  const auto slot = static_cast<uint32_t>(obj->getUserIndex());
  if (obj->getUserIndex2() == kColliderObject) return colliders.IdAtSlot(slot);
  if (obj->getUserIndex2() != kBodyObject) return {};
  const BodyRec* b = bodies.AtSlot(slot);
  if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return {};
  return b->children[static_cast<size_t>(childIndex)];
}

// The collider's own pose, without the scaled centre that ShapeWorldTransform includes. With no
// live body the local pose is already the world pose.
btTransform PhysicsWorld::Impl::ColliderFrameWorld(const ColliderRec& c) const {
  btTransform local = MakeTransform(c.def.localPosition, c.def.localRotation);
  if (const BodyRec* b = bodies.Get(c.def.body)) return b->body->getWorldTransform() * local;
  return local;
}

btTransform PhysicsWorld::Impl::ShapeWorldTransform(const ColliderRec& c) const {
  btTransform local = ShapeLocalTransform(c.def);
  if (const BodyRec* b = bodies.Get(c.def.body)) return b->body->getWorldTransform() * local;
  return local;
}

// Must run before the object is added, because Bullet computes its first bounding box from the
// shape and transform set here.
void PhysicsWorld::Impl::PrepareObject(ColliderRec& c) {
  btCollisionObject* obj = c.object.get();
  obj->setCollisionShape(c.shape.get());
  int flags = c.def.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Triggers riding on bodies never sleep, so sleeping bodies still meet them.
  obj->forceActivationState(c.def.body ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  obj->setFriction(c.def.friction);
  obj->setRestitution(c.def.bounciness);
  obj->setWorldTransform(ShapeWorldTransform(c));
}

// LinkBody calls this after filling the compound and before adding the body, as the inertia is
// read from the children. Mass has to be set before gravity, since Bullet turns the acceleration
// into a force using the mass.
void PhysicsWorld::Impl::ApplyBodyProperties(BodyRec& b) {
  btRigidBody* rb = b.body.get();
  const int flags =
      rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.def.kinematic) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic one must not be.
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet takes a mass of 0 as static, so a simulated body gets at least a tiny one.
    const float mass = std::max(b.def.mass, 1e-4f);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // bodies without solid colliders
    // A single shape computes its own inertia, while a compound only estimates one from its
    // bounding box.
    if (b.children.size() == 1) b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
    else if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->setCollisionFlags(flags);
    // Left over from being kinematic, this state would keep the body from ever falling asleep.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
  }
  rb->setLinearFactor(Factor(b.def.freezePosition));
  rb->setAngularFactor(Factor(b.def.freezeRotation));
  // Bullet scales velocity by (1 - damping)^dt, so a drag of 1 or more, clamped to 1, removes all
  // velocity in one step.
  rb->setDamping(std::clamp(b.def.linearDamping, 0.f, 1.f), std::clamp(b.def.angularDamping, 0.f, 1.f));
  if (b.def.useGravity && !b.def.kinematic) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity));
  } else {
    // Without the flag, addRigidBody would put the world's gravity back on the body.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  // setMassProps stores inertia in the body's own axes; this turns it into world axes for the
  // current rotation.
  rb->updateInertiaTensor();
}

// Also works on a body already out of the world. Joint constraints stay where they are; the
// UpdateJointLink calls at the end of LinkBody settle them.
void PhysicsWorld::Impl::UnlinkBody(BodyRec& b) {
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  b.triggerObjects = false;
  for (ColliderId cid : b.colliders) {
    ColliderRec& c = *colliders.Get(cid);
    if (c.objectInWorld) world.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
  }
  // Going from the last child down avoids Bullet's swap of the last child into the freed index.
  // The children list is emptied with it because both must match index for index.
  for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);
  b.children.clear();
}

// Expects a body that UnlinkBody has emptied, since shapes and children are appended here. Every
// id in b.colliders must be live.
void PhysicsWorld::Impl::LinkBody(BodyId id) {
  BodyRec& b = *bodies.Get(id);
  b.solidLayers = 0;
  float friction = -1, bounce = 0;
  for (ColliderId cid : b.colliders) {
    ColliderRec& c = *colliders.Get(cid);
    if (!c.def.enabled || c.def.isTrigger) continue;
    b.compound->addChildShape(ShapeLocalTransform(c.def), c.shape.get());
    b.children.push_back(cid);
    b.solidLayers |= 1u << c.def.layer;
    // The body takes its lowest friction and highest bounce: frictions 0.6 and 0.2 give 0.2,
    // bounces 0 and 0.5 give 0.5. The starting -1 means none seen yet.
    friction = friction < 0 ? c.def.friction : std::min(friction, c.def.friction);
    bounce = std::max(bounce, c.def.bounciness);
  }
  // Adding children only grows the box, so it is recomputed to drop the extent of removed ones.
  b.compound->recalculateLocalAabb();
  b.hitLayers = HitLayers(b.solidLayers);
  b.body->setCollisionShape(b.compound.get());
  b.body->setFriction(friction < 0 ? kDefaultFriction : friction);
  b.body->setRestitution(bounce);
  ApplyBodyProperties(b);
  if (b.def.enabled) {
    world.addRigidBody(b.body.get());
    b.inWorld = true;
    // A sleeping body would not react to its new shape or settings.
    if (!b.def.kinematic) b.body->activate(true);
  }
  // Triggers follow the body, so a disabled body leaves them all out of the world.
  for (ColliderId cid : b.colliders) {
    ColliderRec& c = *colliders.Get(cid);
    if (!b.inWorld || !c.def.enabled || !c.def.isTrigger) continue;
    PrepareObject(c);
    world.addCollisionObject(c.object.get());
    c.objectInWorld = true;
    b.triggerObjects = true;
  }
  // Runs last because a joint may only be in the world while both bodies are, and inWorld is now
  // settled.
  for (JointId j : b.joints) UpdateJointLink(j);
}

// Bullet does not move these separate objects with the body. Without updateAabbs their broadphase
// boxes stay at the old place until refreshed.
void PhysicsWorld::Impl::MoveTriggers(BodyRec& b, bool updateAabbs) {
  // Most bodies have none: their colliders are all parts of the body's own shape.
  if (!b.triggerObjects) return;
  const btTransform& bt = b.body->getWorldTransform();
  for (ColliderId cid : b.colliders) {
    ColliderRec& c = *colliders.Get(cid);
    if (!c.objectInWorld) continue;
    c.object->setWorldTransform(bt * ShapeLocalTransform(c.def));
    if (updateAabbs) world.updateSingleAabb(c.object.get());
  }
}

void PhysicsWorld::Impl::UnlinkStatic(ColliderRec& c) {
  if (c.objectInWorld) world.removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

// The object is prepared even when disabled, but only an enabled one enters the world.
void PhysicsWorld::Impl::LinkStatic(ColliderId id) {
  ColliderRec& c = *colliders.Get(id);
  PrepareObject(c);
  if (!c.def.enabled) return;
  world.addCollisionObject(c.object.get());
  c.objectInWorld = true;
}

// Rebuilds every layer mask and has all pairs filtered again. Attached colliders are skipped in
// the second loop because editing their body has already handled them.
void PhysicsWorld::Impl::RelinkAll() {
  for (BodyId id : bodies.Ids()) EditBody(id, [] {});
  for (ColliderId id : colliders.Ids()) {
    ColliderRec& c = *colliders.Get(id);
    if (c.def.body) continue;
    UnlinkStatic(c);
    LinkStatic(id);
  }
}

// Brings the constraint in line with what is wanted: joint enabled and both bodies in the world.
// Repeated calls change nothing.
void PhysicsWorld::Impl::UpdateJointLink(JointId id) {
  JointRec* j = joints.Get(id);
  if (!j) return;
  const BodyRec* a = bodies.Get(j->def.bodyA);
  const BodyRec* b = bodies.Get(j->def.bodyB);
  const bool want = j->def.enabled && a && b && a->inWorld && b->inWorld;
  // The false leaves collisions between the two bodies to the noCollide lists instead of Bullet.
  if (want && !j->inWorld) world.addConstraint(j->constraint.get(), false);
  if (!want && j->inWorld) world.removeConstraint(j->constraint.get());
  j->inWorld = want;
}

// Erases a single entry, so two bodies held by two such joints stay apart until both joints are
// gone.
void PhysicsWorld::Impl::RemoveNoCollide(BodyId from, BodyId other) {
  BodyRec* b = bodies.Get(from);
  if (!b) return;
  auto it = std::find(b->noCollide.begin(), b->noCollide.end(), other);
  if (it != b->noCollide.end()) b->noCollide.erase(it);
}

}  // namespace eng

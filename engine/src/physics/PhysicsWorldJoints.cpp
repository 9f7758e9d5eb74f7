// Joints between two bodies: cone-twist (shoulders, hips, neck) and hinge (knees, elbows).
#include <algorithm>
#include <cassert>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// The joint's frame in world space. Bullet twists a cone about the frame's x axis and turns a
// hinge about its z axis.
btTransform JointFrame(const JointDef& def) {
  btVector3 axis = ToBt(def.axis.Normalized());
  if (axis.length2() < 1e-8f) axis = btVector3(1, 0, 0);
  btVector3 normal = ToBt(def.normal);
  normal -= axis * axis.dot(normal);
  if (normal.length2() < 1e-8f) {
    btVector3 other;
    btPlaneSpace1(axis, normal, other);
  }
  normal.normalize();
  btMatrix3x3 basis;
  if (def.type == JointType::Hinge) {
    const btVector3 third = axis.cross(normal);  // z = axis, x = normal, y = z x x
    basis.setValue(normal.x(), third.x(), axis.x(), normal.y(), third.y(), axis.y(), normal.z(), third.z(), axis.z());
  } else {
    const btVector3 third = axis.cross(normal);  // x = axis, y = normal, z = x x y
    basis.setValue(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(), normal.z(), third.z());
  }
  return btTransform(basis, ToBt(def.anchor));
}

}  // namespace

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
  Impl& w = *impl_;
  BodyRec* a = w.bodies.Get(def.bodyA);
  BodyRec* b = w.bodies.Get(def.bodyB);
  assert(a && b && def.bodyA != def.bodyB && "a joint needs two different live bodies");
  if (!a || !b || def.bodyA == def.bodyB) return {};

  const btTransform frame = JointFrame(def);
  const btTransform inA = a->body->getWorldTransform().inverse() * frame;
  const btTransform inB = b->body->getWorldTransform().inverse() * frame;
  JointRec rec;
  rec.def = def;
  if (def.type == JointType::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(*a->body, *b->body, inA, inB, false);
    hinge->setLimit(def.lowerLimit * kDeg2Rad, def.upperLimit * kDeg2Rad);
    rec.constraint = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
    // Bullet's first swing span turns about the frame's z axis, the second about y (`normal`).
    cone->setLimit(def.swingLimit2 * kDeg2Rad, def.swingLimit1 * kDeg2Rad, def.twistLimit * kDeg2Rad);
    rec.constraint = std::move(cone);
  }
  JointId id = w.joints.Add(std::move(rec));
  a->joints.push_back(id);
  b->joints.push_back(id);
  if (!def.collideConnected) {
    a->noCollide.push_back(def.bodyB);
    b->noCollide.push_back(def.bodyA);
    // Pairs already made between the two must be filtered again.
    w.EditBody(def.bodyA, [] {});
  }
  w.UpdateJointLink(id);
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  JointRec* j = w.joints.Get(id);
  if (!j) return;
  const JointDef def = j->def;
  if (j->inWorld) w.world.removeConstraint(j->constraint.get());
  j->inWorld = false;
  w.joints.Remove(id);
  for (BodyId bid : {def.bodyA, def.bodyB}) {
    if (BodyRec* b = w.bodies.Get(bid)) {
      auto it = std::find(b->joints.begin(), b->joints.end(), id);
      if (it != b->joints.end()) b->joints.erase(it);
    }
  }
  if (!def.collideConnected) {
    w.RemoveNoCollide(def.bodyA, def.bodyB);
    w.RemoveNoCollide(def.bodyB, def.bodyA);
    if (w.bodies.Get(def.bodyA)) w.EditBody(def.bodyA, [] {});
  }
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->joints.Get(id) != nullptr; }

void PhysicsWorld::SetJointEnabled(JointId id, bool enabled) {
  JointRec* j = impl_->joints.Get(id);
  if (!j) return;
  j->def.enabled = enabled;
  impl_->UpdateJointLink(id);
}

bool PhysicsWorld::IsJointEnabled(JointId id) const {
  const JointRec* j = impl_->joints.Get(id);
  return j && j->def.enabled;
}

}  // namespace eng

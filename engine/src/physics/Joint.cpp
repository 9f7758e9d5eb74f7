/*
 * Keeps a joint in the physics world between this object's body and the connected one. The
 * component stays registered while disabled, and SyncToWorld makes the joint once both bodies have
 * ids and remakes it when either id changes.
 */
#include "eng/physics/Joint.h"

#include "eng/physics/PhysicsSystem.h"

namespace eng {

Joint::~Joint() { Release(); }

void Joint::OnEnable() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  if (!registered_) {
    sys.Register(*this);
    registered_ = true;
  }
  SyncToWorld(sys.world());
}

void Joint::OnDisable() {
  if (PhysicsSystem* sys = PhysicsSystem::Find(); sys && id_) sys->world().SetJointEnabled(id_, false);
}

void Joint::OnDestroy() { Release(); }

void Joint::Release() {
  if (!registered_) return;
  if (PhysicsSystem* sys = PhysicsSystem::Find()) {
    if (id_) sys->world().DestroyJoint(id_);
    sys->Unregister(*this);
  }
  id_ = {};
  registered_ = false;
}

void Joint::SyncToWorld(PhysicsWorld& world) {
  const Rigidbody* own = gameObject().GetComponent<Rigidbody>();
  const Rigidbody* other = connected_.get();
  const BodyId a = own ? own->bodyId() : BodyId{};
  const BodyId b = other ? other->bodyId() : BodyId{};
  if (id_ && (!world.IsValid(id_) || a != madeA_ || b != madeB_)) {
    world.DestroyJoint(id_);  // a dead id is ignored
    id_ = {};
  }
  // Without two different bodies no joint is made, and a later sync tries again.
  if (!id_ && a && b && a != b) {
    JointDef def;
    FillJoint(def);
    def.bodyA = a;
    def.bodyB = b;
    // The anchor and axes go to world space from the pose at creation. FillJoint runs first
    // because it may set the normal being turned.
    def.anchor = transform().TransformPoint(anchor_);
    def.axis = transform().TransformDirection(axis_);
    def.normal = transform().TransformDirection(def.normal);
    def.collideConnected = enableCollision_;
    id_ = world.CreateJoint(def);
    madeA_ = a;
    madeB_ = b;
  }
  if (id_) world.SetJointEnabled(id_, isActiveAndEnabled());
}

}  // namespace eng

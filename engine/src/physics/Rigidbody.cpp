/*
 * Keeps an object's transform and its physics body in step. Settings are stored in def_ and passed
 * on when a body exists, so they can be set before OnEnable creates it. SyncToWorld pushes moves
 * made on the transform, and SyncFromWorld brings simulated motion back. Both compare with the
 * last agreed pose in lastPosition_ and lastRotation_, which is how an outside move is told from
 * physics motion. Disabling keeps the body, while Release destroys it.
 */
#include "eng/physics/Rigidbody.h"

#include <cmath>

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "eng/physics/PhysicsSystem.h"

namespace eng {

namespace {

// The limit is on the squared distance, so it amounts to 1e-5 units.
bool SamePosition(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// q and -q are the same rotation, hence the absolute value. The limit is roughly 0.05 degrees.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.9999999f; }

}  // namespace

// After OnDestroy the id is already empty, so Release returns at once.
Rigidbody::~Rigidbody() {
  Release();
  BodiesChanged();
}

// Null without a physics system or before the body is created; callers then use def_ or the
// transform, or do nothing.
PhysicsWorld* Rigidbody::World() const {
  PhysicsSystem* sys = PhysicsSystem::Find();
  return sys && id_ ? &sys->world() : nullptr;
}

void Rigidbody::SetMass(float mass) {
  def_.mass = mass;
  if (PhysicsWorld* w = World()) w->SetMass(id_, mass);
}

void Rigidbody::SetDrag(float drag) {
  def_.linearDamping = drag;
  if (PhysicsWorld* w = World()) w->SetDamping(id_, def_.linearDamping, def_.angularDamping);
}

void Rigidbody::SetAngularDrag(float drag) {
  def_.angularDamping = drag;
  if (PhysicsWorld* w = World()) w->SetDamping(id_, def_.linearDamping, def_.angularDamping);
}

void Rigidbody::SetUseGravity(bool on) {
  def_.useGravity = on;
  if (PhysicsWorld* w = World()) w->SetUseGravity(id_, on);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (def_.kinematic == kinematic) return;
  def_.kinematic = kinematic;
  if (PhysicsWorld* w = World()) w->SetKinematic(id_, kinematic);
  // Makes the next SyncToWorld set the pose directly, even if unchanged, instead of going through
  // MoveKinematic.
  if (kinematic) snap_ = true;
}

void Rigidbody::SetFreezeRotation(AxisLock lock) {
  def_.freezeRotation = lock;
  if (PhysicsWorld* w = World()) w->SetFreezeRotation(id_, lock);
}

void Rigidbody::SetFreezePosition(AxisLock lock) {
  def_.freezePosition = lock;
  if (PhysicsWorld* w = World()) w->SetFreezePosition(id_, lock);
}

Vector3 Rigidbody::velocity() const {
  PhysicsWorld* w = World();
  return w ? w->GetLinearVelocity(id_) : def_.linearVelocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  // Before the body exists the value waits in def_, which OnEnable hands to CreateBody.
  if (PhysicsWorld* w = World()) w->SetLinearVelocity(id_, v);
  else def_.linearVelocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
  PhysicsWorld* w = World();
  return w ? w->GetAngularVelocity(id_) : def_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
  if (PhysicsWorld* w = World()) w->SetAngularVelocity(id_, v);
  else def_.angularVelocity = v;
}

// Without a body the force is dropped, not stored.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (PhysicsWorld* w = World()) w->AddForce(id_, force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (PhysicsWorld* w = World()) w->AddTorque(id_, torque, mode);
}

Vector3 Rigidbody::position() const {
  PhysicsWorld* w = World();
  return w ? w->GetBodyPosition(id_) : transform().position();
}

Quaternion Rigidbody::rotation() const {
  PhysicsWorld* w = World();
  return w ? w->GetBodyRotation(id_) : transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
  transform().SetPosition(p);
  // Recorded as the agreed pose so that the next SyncToWorld does not take this for an outside
  // move and send it again.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  if (PhysicsWorld* w = World()) {
    if (def_.kinematic) w->MoveKinematic(id_, lastPosition_, lastRotation_);
    else w->SetBodyPose(id_, lastPosition_, lastRotation_);
  }
}

void Rigidbody::MoveRotation(Quaternion q) {
  transform().SetRotation(q);
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  if (PhysicsWorld* w = World()) {
    if (def_.kinematic) w->MoveKinematic(id_, lastPosition_, lastRotation_);
    else w->SetBodyPose(id_, lastPosition_, lastRotation_);
  }
}

bool Rigidbody::IsSleeping() const {
  PhysicsWorld* w = World();
  return w && w->IsSleeping(id_);
}

void Rigidbody::OnEnable() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  PhysicsWorld& world = sys.world();
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  if (!id_) {
    BodyDef d = def_;
    d.position = lastPosition_;
    d.rotation = lastRotation_;
    d.enabled = true;
    id_ = world.CreateBody(d);
    sys.Register(*this);
  } else {
    // The transform may have moved while the body was disabled, so the pose is set before it is
    // enabled.
    world.SetBodyPose(id_, lastPosition_, lastRotation_);
    world.SetBodyEnabled(id_, true);
  }
  BodiesChanged();
  // The body has just received the current pose, so no pending snap is needed.
  snap_ = false;
  // Colliders that woke before this body join it now rather than at the next step.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
    if (c->FindBody() == this) c->SyncToWorld(world);
}

void Rigidbody::OnDisable() {
  BodiesChanged();
  if (PhysicsWorld* w = World()) w->SetBodyEnabled(id_, false);
}

void Rigidbody::OnDestroy() {
  Release();
  BodiesChanged();
}

// Safe to repeat only because id_ is cleared at the end, which happens even when the physics
// system is already gone.
void Rigidbody::Release() {
  if (!id_) return;
  if (PhysicsSystem* sys = PhysicsSystem::Find()) {
    // Its colliders stay in the world, static, until their own step attaches them elsewhere.
    sys->world().DestroyBody(id_);
    sys->Unregister(*this);
  }
  id_ = {};
  BodiesChanged();
}

void Rigidbody::SyncToWorld(PhysicsWorld& world) {
  if (!id_ || !isActiveAndEnabled()) return;
  const Vector3 p = transform().position();
  const Quaternion q = transform().rotation();
  if (snap_) {
    world.SetBodyPose(id_, p, q);
    snap_ = false;
  } else if (!SamePosition(p, lastPosition_) || !SameRotation(q, lastRotation_)) {
    if (def_.kinematic) world.MoveKinematic(id_, p, q);
    else world.SetBodyPose(id_, p, q);
  }
  lastPosition_ = p;
  lastRotation_ = q;
}

// A kinematic body is driven by its transform, so nothing is read back for it.
void Rigidbody::SyncFromWorld(PhysicsWorld& world) {
  if (!id_ || !isActiveAndEnabled() || def_.kinematic) return;
  const Vector3 p = world.GetBodyPosition(id_);
  const Quaternion q = world.GetBodyRotation(id_);
  // A body at rest does not touch the transform.
  if (!SamePosition(p, lastPosition_) || !SameRotation(q, lastRotation_)) transform().SetPositionAndRotation(p, q);
  // What the object reads back may differ from p by rounding; that is not a move from outside.
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

}  // namespace eng

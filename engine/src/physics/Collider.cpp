/*
 * Keeps a collider in the physics world in step with its component. OnEnable creates and registers
 * it; from then on SyncToWorld finds the body it belongs to, works out its pose and sends only
 * what differs from the last values sent. Disabling merely switches the world's collider off,
 * while Release destroys it. The walks up the hierarchy in FindBody and TreeGroup are cached
 * because each sync needs both.
 */
#include "eng/physics/Collider.h"

#include <cmath>

#include "eng/core/GameObject.h"
#include "eng/physics/PhysicsSystem.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

namespace {

// The limit is on the squared distance, so 1e-10 means a difference of 0.00001 units.
bool SamePosition(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// A quaternion and its negative are the same rotation, hence the absolute value.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.9999999f; }

}  // namespace

Collider::~Collider() { Release(); }

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (PhysicsSystem* sys = PhysicsSystem::Find(); sys && id_) sys->world().SetTrigger(id_, trigger);
}

void Collider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(float friction, float bounciness) {
  friction_ = friction;
  bounciness_ = bounciness;
  if (PhysicsSystem* sys = PhysicsSystem::Find(); sys && id_)
    sys->world().SetColliderMaterial(id_, friction, bounciness);
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsSystem* sys = PhysicsSystem::Find();
  if (!sys || !id_) return nullptr;
  return sys->FindRigidbody(sys->world().GetColliderBody(id_));
}

ColliderDef Collider::Definition() const {
  ColliderDef def;
  FillShape(def);
  def.center = center_;
  def.scale = transform().lossyScale();
  // The world pose goes into the local fields, as for a collider without a body. SyncToWorld
  // replaces it with a pose relative to the body once there is one.
  def.localPosition = transform().position();
  def.localRotation = transform().rotation();
  def.isTrigger = isTrigger_;
  def.layer = gameObject().layer();
  def.friction = friction_;
  def.bounciness = bounciness_;
  def.group = TreeGroup();
  return def;
}

bool Collider::FoundBodyStillHolds() const {
  if (foundEpoch_ != Rigidbody::StateEpoch()) return false;
  const Transform* p = transform().parent();
  // Comparing the remembered parents one by one catches a reparenting anywhere between the
  // collider and its body.
  for (uint8_t i = 0; i < foundChainLength_; ++i, p = p->parent())
    if (p != foundChain_[i]) return false;
  // Without a body the walk went to the root, which must still be the root.
  return foundBody_ || !p;
}

Rigidbody* Collider::FindBody() const {
  if (FoundBodyStillHolds()) return foundBody_;
  Rigidbody* found = nullptr;
  size_t parents = 0;
  bool cacheable = true;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (t != &transform()) {
      if (parents < foundChain_.size()) foundChain_[parents] = t;
      else cacheable = false;
      ++parents;
    }
    // A body that is disabled or has no id yet is passed over, and the walk goes on to the next
    // one above.
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        body && body->isActiveAndEnabled() && body->bodyId()) {
      found = body;
      break;
    }
  }
  foundBody_ = found;
  foundChainLength_ = static_cast<uint8_t>(cacheable ? parents : 0);
  foundEpoch_ = cacheable ? Rigidbody::StateEpoch() : 0;
  return found;
}

void Collider::OnEnable() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  PhysicsWorld& world = sys.world();
  if (!id_) {
    ColliderDef def = Definition();  // static at its pose; SyncToWorld attaches it
    // Remembering what the definition holds keeps the sync below from sending the same values
    // again.
    lastPosition_ = def.localPosition;
    lastRotation_ = def.localRotation;
    lastScale_ = def.scale;
    lastLayer_ = def.layer;
    lastGroup_ = def.group;
    id_ = world.CreateCollider(def);
    // Registration files the collider under its id, so the id must exist by now.
    sys.Register(*this);
  } else {
    world.SetColliderEnabled(id_, true);
  }
  SyncToWorld(world);
}

void Collider::OnDisable() {
  if (PhysicsSystem* sys = PhysicsSystem::Find(); sys && id_) sys->world().SetColliderEnabled(id_, false);
}

void Collider::OnDestroy() { Release(); }

void Collider::Release() {
  if (!id_) return;
  if (PhysicsSystem* sys = PhysicsSystem::Find()) {
    sys->world().DestroyCollider(id_);
    sys->Unregister(*this);
  }
  // Cleared last, because Unregister looks the collider up by this id. A second Release, from the
  // destructor after OnDestroy, then returns at once.
  id_ = {};
}

uint64_t Collider::TreeGroup() const {
  // The topmost object above (or at) this one that carries a body: a character's root, whose
  // capsule, limbs and sensors never need to report touching each other.
  const Transform* parent = transform().parent();
  if (groupParent_ == parent && groupKnown_) return group_;
  const GameObject* top = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Rigidbody>()) top = &t->gameObject();
  groupParent_ = parent;
  groupKnown_ = true;
  // The address serves only as a number that colliders under the same top object share; it is zero
  // when no object in the chain has a body.
  group_ = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(top));
  return group_;
}

void Collider::SyncToWorld(PhysicsWorld& world) {
  if (!id_ || !isActiveAndEnabled()) return;
  Rigidbody* body = FindBody();
  const BodyId want = body ? body->bodyId() : BodyId{};
  Vector3 position;
  Quaternion rotation;
  if (!body) {
    position = transform().position();
    rotation = transform().rotation();
  } else {
    // Composed from the local values up to the body's object, so a pose that did not change
    // reads back bit for bit the same however far the body has travelled.
    const Transform& bodyTransform = body->transform();
    // The loop does not run for a collider on the body's own object, which leaves the offset at
    // its starting value.
    for (const Transform* t = &transform(); t != &bodyTransform; t = t->parent()) {
      position = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), position);
      rotation = t->localRotation() * rotation;
    }
    // The body's scale is applied to the offset here: a child at (1, 0, 0) under a body scaled by
    // 2 sits at (2, 0, 0).
    position = Vector3::Scale(bodyTransform.lossyScale(), position);
  }
  // A change of body changes the frame of the pose, so the pose is sent along even if its numbers
  // happen to match.
  if (world.GetColliderBody(id_) != want) {
    world.AttachCollider(id_, want, position, rotation);
    lastPosition_ = position;
    lastRotation_ = rotation;
  } else if (!SamePosition(position, lastPosition_) || !SameRotation(rotation, lastRotation_)) {
    world.SetColliderPose(id_, position, rotation);
    lastPosition_ = position;
    lastRotation_ = rotation;
  }
  const Vector3 scale = transform().lossyScale();
  if (!SamePosition(scale, lastScale_)) {
    world.SetColliderScale(id_, scale);
    lastScale_ = scale;
  }
  const uint64_t group = TreeGroup();
  if (group != lastGroup_) {
    world.SetColliderGroup(id_, group);
    lastGroup_ = group;
  }
  const int layer = gameObject().layer();
  if (layer != lastLayer_) {
    world.SetColliderLayer(id_, layer);
    lastLayer_ = layer;
  }
}

void Collider::ShapeChanged() {
  PhysicsSystem* sys = PhysicsSystem::Find();
  if (!sys || !id_) return;
  ColliderDef def;
  FillShape(def);
  def.center = center_;
  // Uses the scale the world already has; a newer transform scale is sent by the next SyncToWorld.
  def.scale = lastScale_;
  sys->world().SetColliderShape(id_, def);
}

}  // namespace eng

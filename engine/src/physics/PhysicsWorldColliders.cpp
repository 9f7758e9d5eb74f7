// Colliders: shapes, attachment, switches and sizes.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Floor for half extents and radii, so that a zero size or scale still gives a shape with some
// volume.
constexpr float kMinSize = 1e-3f;
// Upper limit for a box margin. BuildShape goes below it once the smallest half extent is under
// 0.2.
constexpr float kMaxMargin = 0.04f;

int AxisIndex(Axis a) { return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2; }
float Component(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

// Turns the def's sizes and scale into the final dimensions. BuildShape and ShapeContains both
// start here, so the Bullet shape and the containment test agree. The scale's sign is dropped, as
// a mirrored shape has the same size.
ShapeSize physics_detail::EffectiveSize(const ColliderDef& def) {
  const Vector3 s{std::fabs(def.scale.x), std::fabs(def.scale.y), std::fabs(def.scale.z)};
  ShapeSize out;
  switch (def.shape) {
    case ShapeType::Box:
      out.halfExtents = {std::max(def.halfExtents.x * s.x, kMinSize), std::max(def.halfExtents.y * s.y, kMinSize),
                         std::max(def.halfExtents.z * s.z, kMinSize)};
      break;
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 with scale (1, 2, 3) gives
    // 1.5.
    case ShapeType::Sphere: out.radius = std::max(def.radius * std::max({s.x, s.y, s.z}), kMinSize); break;
    case ShapeType::Capsule: {
      const int a = AxisIndex(def.capsuleAxis);
      const float along = Component(s, a);
      // The two axes other than the capsule's own, found by wrapping round: for Y (1) these are Z
      // (2) and X (0).
      const float across = std::max(Component(s, (a + 1) % 3), Component(s, (a + 2) % 3));
      // The height includes both caps. Unscaled, height 2 and radius 0.5 leave a half segment of
      // 0.5; height 0.8 would give -0.1 and is cut to 0.
      out.radius = std::max(def.radius * across, kMinSize);
      // A capsule shorter than its two caps is a sphere.
      out.halfSegment = std::max(def.height * along * 0.5f - out.radius, 0.f);
      break;
    }
  }
  return out;
}

// The scale is baked into the dimensions, while the centre is left to ShapeLocalTransform. The
// shape comes back without user pointer or index; the caller must set both before linking it.
// Bullet's capsule height runs between the cap centres, hence twice the half segment.
std::unique_ptr<btCollisionShape> physics_detail::BuildShape(const ColliderDef& def) {
  const ShapeSize size = EffectiveSize(def);
  switch (def.shape) {
    case ShapeType::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(size.halfExtents));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      const float smallest = std::min({size.halfExtents.x, size.halfExtents.y, size.halfExtents.z});
      // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the limit of 0.04
      // applies.
      box->setMargin(std::min(kMaxMargin, smallest * 0.2f));
      return box;
    }
    case ShapeType::Sphere: return std::make_unique<btSphereShape>(size.radius);
    case ShapeType::Capsule:
      switch (def.capsuleAxis) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(size.radius, size.halfSegment * 2);
        case Axis::Y: return std::make_unique<btCapsuleShape>(size.radius, size.halfSegment * 2);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(size.radius, size.halfSegment * 2);
      }
  }
  return nullptr;
}

// Pose of the shape relative to its body, or in the world for a collider without one. The centre
// is scaled with its sign, unlike the sizes: centre (0, 1, 0) with scale (1, -2, 1) moves to (0,
// -2, 0) before the rotation.
btTransform physics_detail::ShapeLocalTransform(const ColliderDef& def) {
  return MakeTransform(def.localPosition, def.localRotation) *
         btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(def.center, def.scale)));
}

// Tests in the shape's own frame, where boxes are aligned to the axes and capsules centred on the
// origin. The comparisons are strict, so a point exactly on the surface is outside.
bool physics_detail::ShapeContains(const ColliderDef& def, const btTransform& shapeWorld, const btVector3& point) {
  const btVector3 p = shapeWorld.invXform(point);
  const ShapeSize size = EffectiveSize(def);
  switch (def.shape) {
    case ShapeType::Box:
      return std::fabs(p.x()) < size.halfExtents.x && std::fabs(p.y()) < size.halfExtents.y &&
             std::fabs(p.z()) < size.halfExtents.z;
    case ShapeType::Sphere: return p.length2() < size.radius * size.radius;
    case ShapeType::Capsule: {
      const int a = AxisIndex(def.capsuleAxis);
      btVector3 onSegment(0, 0, 0);
      // Nearest point of the capsule's inner segment. With a half segment of 0.5, a point at 1.3
      // along the axis is measured from 0.5, and one at 0.2 from its own height.
      onSegment[a] = std::clamp(p[a], -size.halfSegment, size.halfSegment);
      return (p - onSegment).length2() < size.radius * size.radius;
    }
  }
  return false;
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
  Impl& w = *impl_;
  assert(def.layer >= 0 && def.layer < kPhysicsLayerCount && "collider layer out of 0..31");
  ColliderRec rec;
  rec.def = def;
  // The layer is used as a bit position and a row of the layer matrix, so it must stay in range
  // even where asserts are off: 40 becomes 31.
  rec.def.layer = std::clamp(def.layer, 0, kPhysicsLayerCount - 1);
  if (def.body && !w.bodies.Get(def.body)) {
    assert(!"collider attached to a dead body");
    // Where asserts are off, the collider becomes static and its local pose is taken as a world
    // pose.
    rec.def.body = {};
  }
  rec.object = std::make_unique<btCollisionObject>();
  rec.object->setUserIndex2(kColliderObject);
  ColliderId id = w.colliders.Add(std::move(rec));
  ColliderRec& c = *w.colliders.Get(id);
  c.object->setUserIndex(static_cast<int>(id.index - 1));
  c.shape = BuildShape(c.def);
  // ChildShapesMayTouch finds the world and the collider through these two values. Without the
  // pointer it would let the shape touch every layer.
  c.shape->setUserPointer(&w);
  c.shape->setUserIndex(static_cast<int>(id.index - 1));
  if (c.def.body) {
    w.EditBody(c.def.body, [&] { w.bodies.Get(c.def.body)->colliders.push_back(id); });
  } else {
    w.LinkStatic(id);
  }
  return id;
}

// The collider is taken out of its body or the world before the record goes, since the record owns
// the shape and object that Bullet points to.
void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderRec* c = w.colliders.Get(id);
  if (!c) return;
  if (BodyId body = c->def.body) {
    w.EditBody(body, [&] {
      auto& list = w.bodies.Get(body)->colliders;
      // Relies on the rule that a collider naming a body is in that body's list exactly once; the
      // result of find is not checked.
      list.erase(std::find(list.begin(), list.end(), id));
    });
  } else {
    w.UnlinkStatic(*c);
  }
  w.colliders.Remove(id);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  ColliderRec* c = impl_->colliders.Get(id);
  if (!c || c->def.enabled == enabled) return;
  // Raised on disabling alone, which is enough to make an off and on between two steps end the old
  // contact and begin a new one.
  if (!enabled) ++c->epoch;
  impl_->EditCollider(id, [&] { c->def.enabled = enabled; });
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c && c->def.enabled;
}

// No epoch change is needed, because GatherContacts compares the pair's trigger state itself.
// Switching there and back between two steps leaves the contact unbroken.
void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
  ColliderRec* c = impl_->colliders.Get(id);
  if (!c || c->def.isTrigger == trigger) return;
  impl_->EditCollider(id, [&] { c->def.isTrigger = trigger; });
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c && c->def.isTrigger;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  assert(layer >= 0 && layer < kPhysicsLayerCount && "collider layer out of 0..31");
  ColliderRec* c = impl_->colliders.Get(id);
  // A layer out of range is ignored here and the old one kept, whereas CreateCollider clamps it.
  if (!c || layer < 0 || layer >= kPhysicsLayerCount || c->def.layer == layer) return;
  impl_->EditCollider(id, [&] { c->def.layer = layer; });
}

int PhysicsWorld::GetColliderLayer(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? c->def.layer : 0;
}

// The pose is relative to the body if there is one, otherwise it is in world space.
void PhysicsWorld::SetColliderPose(ColliderId id, Vector3 position, Quaternion rotation) {
  Impl& w = *impl_;
  ColliderRec* c = w.colliders.Get(id);
  if (!c) return;
  if (c->def.body) {
    w.EditCollider(id, [&] {
      c->def.localPosition = position;
      c->def.localRotation = rotation;
    });
    return;
  }
  // A static collider only moves; its pairs stay and are filtered as before.
  c->def.localPosition = position;
  c->def.localRotation = rotation;
  c->object->setWorldTransform(ShapeLocalTransform(c->def));
  if (c->objectInWorld) w.world.updateSingleAabb(c->object.get());
}

void PhysicsWorld::SetColliderGroup(ColliderId id, uint64_t group) {
  // Pairs already found keep going; new ones between the group's colliders are left out.
  if (ColliderRec* c = impl_->colliders.Get(id)) c->def.group = group;
}

// Moves a collider to another body, or makes it static if the body id is empty; the pose is in the
// new owner's frame, or the world's. A dead body is refused before anything changes.
void PhysicsWorld::AttachCollider(ColliderId id, BodyId body, Vector3 position, Quaternion rotation) {
  Impl& w = *impl_;
  ColliderRec* c = w.colliders.Get(id);
  if (!c) return;
  if (body && !w.bodies.Get(body)) {
    assert(!"attaching a collider to a dead body");
    return;
  }
  // Contacts made under the old owner end at the next step, even if the collider goes back to the
  // same body.
  ++c->epoch;
  if (BodyId old = c->def.body) {
    // The old owner is settled while the def still names it. Changing the def first would break
    // the match between the def and the body's list.
    w.EditBody(old, [&] {
      auto& list = w.bodies.Get(old)->colliders;
      list.erase(std::find(list.begin(), list.end(), id));
    });
  } else {
    w.UnlinkStatic(*c);
  }
  c->def.body = body;
  c->def.localPosition = position;
  c->def.localRotation = rotation;
  if (body) w.EditBody(body, [&] { w.bodies.Get(body)->colliders.push_back(id); });
  else w.LinkStatic(id);
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? c->def.body : BodyId{};
}

Vector3 PhysicsWorld::GetColliderWorldPosition(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? FromBt(impl_->ColliderFrameWorld(*c).getOrigin()) : Vector3{};
}

Quaternion PhysicsWorld::GetColliderWorldRotation(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? FromBt(impl_->ColliderFrameWorld(*c).getRotation()) : Quaternion{};
}

namespace {

// Applies a change of size or centre: a new shape, put in place of the old one.
template <class F>
void Reshape(PhysicsWorld::Impl& w, ColliderId id, F&& change) {
  ColliderRec* c = w.colliders.Get(id);
  if (!c) return;
  w.EditCollider(id, [&] {
    // The assignment below destroys the old shape, so the swap has to happen inside the edit. The
    // new shape starts blank and needs its world pointer and slot again for layer filtering.
    change(c->def);
    c->shape = BuildShape(c->def);
    c->shape->setUserPointer(&w);
    c->shape->setUserIndex(static_cast<int>(id.index - 1));
  });
}

}  // namespace

// The def keeps the raw size. Scale and minimum are applied on each rebuild, so a later scale
// change starts from the unscaled value.
void PhysicsWorld::SetBoxHalfExtents(ColliderId id, Vector3 halfExtents) {
  Reshape(*impl_, id, [&](ColliderDef& d) { d.halfExtents = halfExtents; });
}

void PhysicsWorld::SetSphereRadius(ColliderId id, float radius) {
  Reshape(*impl_, id, [&](ColliderDef& d) { d.radius = radius; });
}

void PhysicsWorld::SetCapsuleSize(ColliderId id, float radius, float height) {
  Reshape(*impl_, id, [&](ColliderDef& d) {
    d.radius = radius;
    d.height = height;
  });
}

void PhysicsWorld::SetColliderCenter(ColliderId id, Vector3 center) {
  Reshape(*impl_, id, [&](ColliderDef& d) { d.center = center; });
}

void PhysicsWorld::SetColliderScale(ColliderId id, Vector3 scale) {
  Reshape(*impl_, id, [&](ColliderDef& d) { d.scale = scale; });
}

// Takes over the geometry alone; body, pose, layer, trigger flag, material and user data stay as
// they are.
void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderDef& shape) {
  Reshape(*impl_, id, [&](ColliderDef& d) {
    d.shape = shape.shape;
    d.halfExtents = shape.halfExtents;
    d.radius = shape.radius;
    d.height = shape.height;
    d.capsuleAxis = shape.capsuleAxis;
    d.center = shape.center;
    d.scale = shape.scale;
  });
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, float friction, float bounciness) {
  ColliderRec* c = impl_->colliders.Get(id);
  if (!c) return;
  impl_->EditCollider(id, [&] {
    c->def.friction = friction;
    c->def.bounciness = bounciness;
  });
}

void PhysicsWorld::SetColliderUserData(ColliderId id, uint64_t data) {
  if (ColliderRec* c = impl_->colliders.Get(id)) c->def.userData = data;
}

uint64_t PhysicsWorld::GetColliderUserData(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? c->def.userData : 0;
}

// A copy of the stored def. For an attached collider the pose stays relative to the body, so the
// body's motion does not show in it.
std::optional<ColliderDef> PhysicsWorld::GetColliderDef(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  if (!c) return std::nullopt;
  return c->def;
}

}  // namespace eng

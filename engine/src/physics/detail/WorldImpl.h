#pragma once
// Private to the physics .cpp files: the Bullet side of PhysicsWorld. Nothing outside
// engine/physics includes this header.
//
// Mapping: a body is one btRigidBody whose compound shape holds its enabled solid colliders
// (child index -> collider in BodyRec::children). Static colliders and triggers have a
// btCollisionObject of their own; a trigger on a body follows the body's pose. A Bullet object's
// user index is the slot of its record, user index 2 says which pool; a collider's shape carries
// its collider's slot and the world, so compound children can be told apart in contacts.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/physics/PhysicsWorld.h"
#include "physics/detail/SlotPool.h"

namespace eng::physics_detail {

enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vector3 p, Quaternion q) { return btTransform(ToBt(q.Normalized()), ToBt(p)); }

struct ColliderRec {
  ColliderDef def;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // used while static or a trigger on a body
  bool objectInWorld = false;
  uint32_t epoch = 0;  // bumped when its contacts must end even if it still touches
};

struct BodyRec {
  BodyDef def;  // pose and velocities live in `body`
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderId> colliders;  // attached, in attach order
  std::vector<ColliderId> children;   // compound child index -> collider
  std::vector<JointId> joints;
  std::vector<BodyId> noCollide;  // joined without collideConnected (one entry per joint)
  uint32_t solidLayers = 0;       // layers of the compound's children
  uint32_t hitLayers = 0;         // layers those collide with
  bool inWorld = false;
  bool triggerObjects = false;  // some of its colliders are triggers with objects of their own
  btVector3 stepLinearVelocity{0, 0, 0};
  btVector3 stepAngularVelocity{0, 0, 0};
};

struct JointRec {
  JointDef def;
  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
};

struct PairKey {
  ColliderId a, b;  // a < b
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    return std::hash<ColliderId>()(k.a) * 31u ^ std::hash<ColliderId>()(k.b);
  }
};

struct PairState {
  bool trigger = false;
  BodyId bodyA, bodyB;
  uint32_t epochA = 0, epochB = 0;
  Vector3 point, normal, relativeVelocity;
  int pointCount = 0;
};

// The parts of an object that decide whether it may pair with another.
struct ObjectInfo {
  bool valid = false;
  BodyId body;
  bool simulated = false;  // attached to a simulated (non-kinematic) body
  bool trigger = false;
  uint32_t layers = 0;
  uint32_t hitLayers = 0;
  uint64_t group = 0;  // the colliders' group; a body takes its first collider's
};

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsWorld::Impl& impl_;
};

// Effective sizes of a collider after its scale.
struct ShapeSize {
  Vector3 halfExtents;
  float radius = 0;
  float halfSegment = 0;  // capsule: half the distance between the cap centres
};
ShapeSize EffectiveSize(const ColliderDef& def);
std::unique_ptr<btCollisionShape> BuildShape(const ColliderDef& def);
// The shape's pose in the collider's parent frame (body or world): pose, then scaled centre.
btTransform ShapeLocalTransform(const ColliderDef& def);
bool ShapeContains(const ColliderDef& def, const btTransform& shapeWorld, const btVector3& point);

}  // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // Structure changes take an object out of the Bullet world, edit, and put it back, so the
  // broadphase pairs are filtered anew.
  void UnlinkBody(physics_detail::BodyRec& b);
  void LinkBody(BodyId id);
  void UnlinkStatic(physics_detail::ColliderRec& c);
  void LinkStatic(ColliderId id);
  template <class F>
  void EditBody(BodyId id, F&& edit) {
    UnlinkBody(*bodies.Get(id));
    edit();
    LinkBody(id);
  }
  template <class F>
  void EditCollider(ColliderId id, F&& edit) {
    BodyId body = colliders.Get(id)->def.body;
    if (body) {
      EditBody(body, edit);
    } else {
      UnlinkStatic(*colliders.Get(id));
      edit();
      LinkStatic(id);
    }
  }
  void RelinkAll();
  void ApplyBodyProperties(physics_detail::BodyRec& b);
  void PrepareObject(physics_detail::ColliderRec& c);
  // Carries a body's trigger objects to its current pose.
  void MoveTriggers(physics_detail::BodyRec& b, bool updateAabbs);
  void UpdateJointLink(JointId id);
  void RemoveNoCollide(BodyId from, BodyId other);

  btTransform ShapeWorldTransform(const physics_detail::ColliderRec& c) const;
  btTransform ColliderFrameWorld(const physics_detail::ColliderRec& c) const;
  physics_detail::ObjectInfo Describe(const btCollisionObject* obj) const;
  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
  ColliderId ColliderOf(const btCollisionObject* obj, int childIndex) const;
  bool LayersCollide(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }
  uint32_t HitLayers(uint32_t layers) const;
  bool Joined(BodyId a, BodyId b) const;

  void GatherContacts();

  // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms (3.6 MB), far
  // more than a level's few hundred pairs; past the pool's end the dispatcher allocates from the
  // heap, so a bigger scene still works.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::OverlapFilter filter{*this};

  physics_detail::SlotPool<physics_detail::BodyRec, BodyId> bodies;
  physics_detail::SlotPool<physics_detail::ColliderRec, ColliderId> colliders;
  physics_detail::SlotPool<physics_detail::JointRec, JointId> joints;
  uint32_t layerMatrix[kPhysicsLayerCount];
  Vector3 gravity{0, -9.81f, 0};

  std::vector<ContactEvent> events;
  std::unordered_map<physics_detail::PairKey, physics_detail::PairState, physics_detail::PairKeyHash> pairs;
};

}  // namespace eng

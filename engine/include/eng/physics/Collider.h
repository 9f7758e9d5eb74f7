#pragma once
// A collision shape on a scene object. With an active Rigidbody on its object or an ancestor it
// is part of that body; without one it is static and follows its object wherever it is moved.
// Its layer is its object's layer. A trigger volume reports contacts and pushes nothing.
// BoxCollider, SphereCollider and CapsuleCollider give the shape.
#include <array>
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider() = default;
  // A copy takes the settings; its world record is its own.
  Collider(const Collider& o)
      : Component(o),
        isTrigger_(o.isTrigger_),
        center_(o.center_),
        friction_(o.friction_),
        bounciness_(o.bounciness_) {}
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  void SetMaterial(float friction, float bounciness);

  // The body this collider is part of now; null while static.
  Rigidbody* attachedRigidbody() const;
  ColliderId colliderId() const { return id_; }
  // The shape as the physics layer sees it: kind, sizes, centre and the object's scale, posed at
  // the object's world position and rotation.
  ColliderDef Definition() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The physics system's step: follows the object's pose, scale and layer and the nearest body.
  void SyncToWorld(PhysicsWorld& world);
  // The nearest active Rigidbody with a world body, on this object or above it.
  Rigidbody* FindBody() const;

 protected:
  // Kind and sizes of the shape (centre, scale and pose are filled here).
  virtual void FillShape(ColliderDef& def) const = 0;
  // Subclasses call this when a size changes.
  void ShapeChanged();

 private:
  void Release();

  bool isTrigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0;

  ColliderId id_;
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  Vector3 lastScale_ = Vector3::One();
  int lastLayer_ = 0;
  uint64_t lastGroup_ = 0;
  // FindBody's last answer and the parents it walked (up to the body's object, or to the root
  // when there is none); it holds while no body changed state and every parent is the same.
  mutable Rigidbody* foundBody_ = nullptr;
  mutable uint64_t foundEpoch_ = 0;
  mutable std::array<const Transform*, 6> foundChain_{};
  mutable uint8_t foundChainLength_ = 0;
  bool FoundBodyStillHolds() const;
  mutable const Transform* groupParent_ = nullptr;
  mutable bool groupKnown_ = false;
  mutable uint64_t group_ = 0;
  // Colliders under one root object share a group and never report contacts with each other.
  uint64_t TreeGroup() const;
};

}  // namespace eng

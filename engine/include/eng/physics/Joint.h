#pragma once
// A joint between the Rigidbody of its own object and `connectedBody`. Anchor and axes are in
// the object's local space; the joint holds the relative pose the two bodies have when it is
// first made (when both bodies exist). CharacterJoint (a cone with twist) and HingeJoint give
// the kind and limits. Switched off, the joint lets go until it is switched on again.
#include "eng/core/GameObject.h"
#include "eng/physics/PhysicsTypes.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

class PhysicsWorld;

class Joint : public Component {
 public:
  Joint() = default;
  // A copy takes the settings; its world joint is its own.
  Joint(const Joint& o)
      : Component(o),
        connected_(o.connected_),
        anchor_(o.anchor_),
        axis_(o.axis_),
        enableCollision_(o.enableCollision_) {}
  ~Joint() override;

  Rigidbody* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody* body) { connected_ = body; }
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor) { anchor_ = anchor; }
  Vector3 axis() const { return axis_; }
  void SetAxis(Vector3 axis) { axis_ = axis; }
  // Whether the two joined bodies' colliders touch each other; off by default.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on) { enableCollision_ = on; }
  JointId jointId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapRefs(RefRemap& remap) override { remap(connected_); }

  // The physics system's step: makes the joint once both bodies exist, and makes it anew when
  // one of them was replaced.
  void SyncToWorld(PhysicsWorld& world);

 protected:
  // Kind, secondary axis and limits (anchor, axis and bodies are filled here).
  virtual void FillJoint(JointDef& def) const = 0;

 private:
  void Release();

  Ref<Rigidbody> connected_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::Right();
  bool enableCollision_ = false;

  JointId id_;
  BodyId madeA_, madeB_;
  bool registered_ = false;
};

}  // namespace eng

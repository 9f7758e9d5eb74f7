#pragma once
// A ball joint with a cone of swing and a twist about `axis`, as shoulders, hips and necks of a
// ragdoll want. `swingAxis` (local) is the first swing axis; limits are degrees either way.
#include "eng/physics/Joint.h"

namespace eng {

class CharacterJoint final : public Joint {
 public:
  ENG_COMPONENT(CharacterJoint)

  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vector3 axis) { swingAxis_ = axis; }
  // Swing about `swingAxis`, swing about axis x swingAxis, twist about `axis`.
  void SetLimits(float swing1, float swing2, float twist) {
    swing1_ = swing1;
    swing2_ = swing2;
    twist_ = twist;
  }

 protected:
  void FillJoint(JointDef& def) const override {
    def.type = JointType::ConeTwist;
    def.normal = swingAxis_;
    def.swingLimit1 = swing1_;
    def.swingLimit2 = swing2_;
    def.twistLimit = twist_;
  }

 private:
  Vector3 swingAxis_ = Vector3::Up();
  float swing1_ = 30, swing2_ = 30, twist_ = 20;
};

}  // namespace eng

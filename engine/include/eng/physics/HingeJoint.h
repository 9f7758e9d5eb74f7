#pragma once
// A hinge about `axis`, as knees and elbows of a ragdoll want; limits in degrees from the pose
// the bodies had when the joint was made.
#include <cmath>

#include "eng/physics/Joint.h"

namespace eng {

class HingeJoint final : public Joint {
 public:
  ENG_COMPONENT(HingeJoint)

  void SetLimits(float lower, float upper) {
    lower_ = lower;
    upper_ = upper;
  }
  float lowerLimit() const { return lower_; }
  float upperLimit() const { return upper_; }

 protected:
  void FillJoint(JointDef& def) const override {
    def.type = JointType::Hinge;
    // Any direction across the hinge serves as its reference.
    def.normal = std::fabs(axis().y) < 0.9f ? Vector3::Up() : Vector3::Right();
    def.lowerLimit = lower_;
    def.upperLimit = upper_;
  }

 private:
  float lower_ = -90, upper_ = 0;
};

}  // namespace eng

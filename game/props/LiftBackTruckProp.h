#pragma once
// A lift-back truck whose carrier tips when the player passes and spills its load.
#include <vector>

#include "eng/core/Math.h"
#include "eng/core/Routine.h"
#include "game/props/DynamicPropBase.h"

namespace eng {
class Rigidbody;
}

namespace game {

class LiftBackTruckProp : public DynamicPropBase {
 public:
  ENG_COMPONENT(LiftBackTruckProp)

  static constexpr float kTipAngle = -45.f;
  static constexpr float kTipStep = 1.5f;  // degrees per physics step

  void RemapRefs(eng::RefRemap& remap) override;

  void ResetProp() override;
  void Awake() override;
  void ActivateProp() override;

  eng::Routine RotateCarrier();

  eng::Ref<eng::Transform> carrierTransform;  // template
  std::vector<eng::Ref<eng::Rigidbody>> childBodies;
  std::vector<eng::Vector3> initBodyPos;
  std::vector<eng::Vector3> initBodyRot;
};

}  // namespace game

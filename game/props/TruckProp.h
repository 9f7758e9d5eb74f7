#pragma once
// A truck that drives onto the course from the side when the player passes its trigger.
#include "eng/core/Math.h"
#include "eng/core/Routine.h"
#include "game/props/DynamicPropBase.h"

namespace eng {
class AudioSource;
}

namespace game {

class TruckProp : public DynamicPropBase {
 public:
  ENG_COMPONENT(TruckProp)

  // How far to the side (along the truck's right) it waits before it drives in.
  static constexpr float kParkDistance = 15.f;
  static constexpr float kArriveSqrDistance = 0.02f;

  void RemapRefs(eng::RefRemap& remap) override;

  void ResetProp() override;
  void Awake() override;
  void ActivateProp() override;

  eng::Routine MoveToPos(eng::Vector3 pos);

  eng::Ref<eng::Transform> moveTarget;  // template: the truck body that moves
  float moveSpeed = 10.f;               // template, units per second, > 0
  eng::Vector3 initPos;
  eng::Ref<eng::AudioSource> thisAudio;

 private:
  void ParkAside();
};

}  // namespace game

#pragma once
// A moving obstacle: armed until the player runs into one of its trigger volumes, then performs
// its motion once. Each kind overrides creation (Awake), activation and reset.
#include <vector>

#include "eng/core/Component.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class DynamicPropBase : public eng::Component {
 public:
  ENG_COMPONENT(DynamicPropBase)

  void RemapRefs(eng::RefRemap& remap) override;

  // Back to the armed state: the kind's reset, then the base's. Called after the prop has gone
  // back to its pool.
  virtual void ResetProp();
  // Creation: takes the warning effect.
  void Awake() override;
  // Set off: triggers off, then the kind's motion.
  virtual void ActivateProp();

  void OnTriggerEnter(eng::Collider& other) override;

  bool isPropActivated = false;
  std::vector<eng::Ref<eng::Collider>> thisTriggers;  // template
  eng::Ref<eng::ParticleSystem> warningParticle;

 protected:
  void SetTriggersEnabled(bool on);
};

}  // namespace game

#pragma once
// A crane whose rope lets go of its pipes when the player passes.
#include <vector>

#include "eng/core/Math.h"
#include "game/props/DynamicPropBase.h"

namespace eng {
class Rigidbody;
}

namespace game {

class CraneProp : public DynamicPropBase {
 public:
  ENG_COMPONENT(CraneProp)

  void RemapRefs(eng::RefRemap& remap) override;

  void ResetProp() override;
  void Awake() override;
  void ActivateProp() override;

  std::vector<eng::Ref<eng::Rigidbody>> pipeBody;  // template
  eng::Ref<eng::GameObject> ropeGo;                // template
  std::vector<eng::Vector3> initBodyPos;
  std::vector<eng::Vector3> initBodyRot;
};

}  // namespace game

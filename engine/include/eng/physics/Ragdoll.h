#pragma once
// The limbs of a character that can fall limp: limb bodies joined by joints, each with its
// colliders. Standing, the bodies are kinematic and follow the animated pose and the colliders
// are trigger volumes (they report touches and push nothing); fallen, the colliders are solid and
// the bodies simulated, so the character collapses where it is. Either way round, any number of
// times. The character's own main body and collider are the owner's business.
#include <vector>

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

class Ragdoll final : public Component {
 public:
  ENG_COMPONENT(Ragdoll)

  std::vector<Ref<Rigidbody>> bodies;
  std::vector<Ref<Collider>> colliders;

  // Fills both lists from the descendants (inactive ones too) that carry bodies of their own;
  // the object's own body is not a limb. A limb's colliders are those it gathers.
  void CollectLimbs();
  void SetFallen(bool fallen);
  bool isFallen() const { return fallen_; }

  void RemapRefs(RefRemap& remap) override {
    remap(bodies);
    remap(colliders);
  }

 private:
  bool fallen_ = false;
};

}  // namespace eng

#pragma once
// The limbs of a character that can fall limp: limb bodies joined by joints, each with its
// colliders. Standing, the bodies are kinematic and follow the animated pose and the colliders
// are trigger volumes (they report touches and push nothing); fallen, the colliders are solid and
// the bodies simulated, so the character collapses where it is. Standing up again puts every limb
// back in its rest pose, still. Either way round, any number of times. The character's own main
// body and collider are the owner's business.
#include <vector>

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

// A limb's local pose when the character stands, index for index with its limb bodies.
struct LimbPose {
  Vector3 localPosition;
  Quaternion localRotation;
};
using LimbRestPoses = std::vector<LimbPose>;

// The current local poses of `bodies` (an identity pose where a body is gone).
LimbRestPoses CaptureLimbPoses(const std::vector<Ref<Rigidbody>>& bodies);

// The one ragdoll switch. Fallen: colliders solid, bodies simulated. Standing: colliders trigger
// volumes, bodies kinematic, at rest (no speed) and back in `rest` (limbs past its end keep their
// pose). Missing limbs are skipped.
void SetRagdollFallen(bool fallen, const std::vector<Ref<Collider>>& colliders,
                      const std::vector<Ref<Rigidbody>>& bodies, const LimbRestPoses& rest);

class Ragdoll final : public Component {
 public:
  ENG_COMPONENT(Ragdoll)

  std::vector<Ref<Rigidbody>> bodies;
  std::vector<Ref<Collider>> colliders;

  // Fills both lists from the descendants (inactive ones too) that carry bodies of their own, and
  // takes their present poses as the rest pose; the object's own body is not a limb. A limb's
  // colliders are those it gathers.
  void CollectLimbs();
  void SetFallen(bool fallen);
  bool isFallen() const { return fallen_; }

  void RemapRefs(RefRemap& remap) override {
    remap(bodies);
    remap(colliders);
  }

 private:
  bool fallen_ = false;
  LimbRestPoses rest_;
};

}  // namespace eng

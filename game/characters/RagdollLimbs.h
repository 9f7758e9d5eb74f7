#pragma once
// Switching a character's ragdoll limbs: upright they are kinematic trigger volumes back in their
// rest pose; fallen they are solid and simulated.
#include <utility>
#include <vector>

#include "eng/core/Transform.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"

namespace game {

using LimbRestPoses = std::vector<std::pair<eng::Vector3, eng::Quaternion>>;

inline void SetRagdollLimbs(bool fallen, const std::vector<eng::Ref<eng::Collider>>& colliders,
                            const std::vector<eng::Ref<eng::Rigidbody>>& bodies, const LimbRestPoses& rest) {
  if (!fallen)
    for (size_t i = 0; i < bodies.size() && i < rest.size(); ++i)
      if (eng::Rigidbody* limb = bodies[i].get()) {
        limb->transform().SetLocalPosition(rest[i].first);
        limb->transform().SetLocalRotation(rest[i].second);
      }
  for (const eng::Ref<eng::Collider>& c : colliders)
    if (c) c->SetIsTrigger(!fallen);
  for (const eng::Ref<eng::Rigidbody>& b : bodies)
    if (b) b->SetIsKinematic(!fallen);
}

}  // namespace game

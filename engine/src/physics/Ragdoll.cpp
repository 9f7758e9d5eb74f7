/*
 * Switches a set of limbs between posed and simulated. Standing limbs are kinematic with trigger
 * colliders; fallen ones are simulated and solid. CollectLimbs must run before SetFallen, with the
 * limbs in their rest pose, because standing up puts back the local poses it captured.
 */
#include "eng/physics/Ragdoll.h"

#include <algorithm>

namespace eng {

LimbRestPoses CaptureLimbPoses(const std::vector<Ref<Rigidbody>>& bodies) {
  LimbRestPoses poses;
  poses.reserve(bodies.size());
  for (const Ref<Rigidbody>& limb : bodies) {
    if (!limb) {
      // Keeps poses[i] paired with bodies[i], which SetRagdollFallen relies on.
      poses.push_back({});
      continue;
    }
    const Transform& t = limb->transform();
    poses.push_back({t.localPosition(), t.localRotation()});
  }
  return poses;
}

void SetRagdollFallen(bool fallen, const std::vector<Ref<Collider>>& colliders,
                      const std::vector<Ref<Rigidbody>>& bodies, const LimbRestPoses& rest) {
  for (const Ref<Collider>& c : colliders)
    if (c) c->SetIsTrigger(!fallen);
  for (const Ref<Rigidbody>& b : bodies)
    if (b) b->SetIsKinematic(!fallen);
  if (fallen) return;
  // Nothing else poses a limb once it has fallen; the body takes the pose at the next step.
  for (size_t i = 0; i < bodies.size() && i < rest.size(); ++i) {
    Rigidbody* limb = bodies[i].get();
    if (!limb) continue;
    // Clears the speed left from the fall before the limb is posed.
    limb->SetVelocity(Vector3::Zero());
    limb->SetAngularVelocity(Vector3::Zero());
    limb->transform().SetLocalPosition(rest[i].localPosition);
    limb->transform().SetLocalRotation(rest[i].localRotation);
  }
}

void Ragdoll::CollectLimbs() {
  bodies.clear();
  colliders.clear();
  // Inactive children are included, but a body on this object itself is not a limb.
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true))
    if (&body->gameObject() != &gameObject()) bodies.emplace_back(body);
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
    // The limb a collider belongs to is the nearest body above it, whether awake yet or not.
    Rigidbody* owner = nullptr;
    for (const Transform* t = &c->transform(); t && !owner; t = t->parent())
      owner = t->gameObject().GetComponent<Rigidbody>();
    // Colliders that belong to this object's own body, or to none, are left out.
    if (owner && std::any_of(bodies.begin(), bodies.end(), [&](const Ref<Rigidbody>& b) { return b.get() == owner; }))
      colliders.emplace_back(c);
  }
  rest_ = CaptureLimbPoses(bodies);
}

void Ragdoll::SetFallen(bool fallen) {
  fallen_ = fallen;
  SetRagdollFallen(fallen, colliders, bodies, rest_);
}

}  // namespace eng

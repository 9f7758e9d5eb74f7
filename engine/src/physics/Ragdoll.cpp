#include "eng/physics/Ragdoll.h"

#include <algorithm>

namespace eng {

void Ragdoll::CollectLimbs() {
  bodies.clear();
  colliders.clear();
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true))
    if (&body->gameObject() != &gameObject()) bodies.emplace_back(body);
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
    // The limb a collider belongs to is the nearest body above it, whether awake yet or not.
    Rigidbody* owner = nullptr;
    for (const Transform* t = &c->transform(); t && !owner; t = t->parent()) owner = t->gameObject().GetComponent<Rigidbody>();
    if (owner && std::any_of(bodies.begin(), bodies.end(), [&](const Ref<Rigidbody>& b) { return b.get() == owner; }))
      colliders.emplace_back(c);
  }
}

void Ragdoll::SetFallen(bool fallen) {
  fallen_ = fallen;
  for (const Ref<Collider>& c : colliders)
    if (c) c->SetIsTrigger(!fallen);
  for (const Ref<Rigidbody>& b : bodies)
    if (b) b->SetIsKinematic(!fallen);
}

}  // namespace eng

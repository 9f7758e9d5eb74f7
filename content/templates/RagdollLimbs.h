#pragma once
// Building a character template's ragdoll: limbs with kinematic bodies, upright, joined to their
// parent limb by a character joint.
#include "eng/core/GameObject.h"
#include "eng/physics/CharacterJoint.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"

namespace content::ragdoll {

struct Limb {
  eng::GameObject* go;
  eng::Rigidbody* body;
  eng::Collider* collider;
};

inline Limb MakeLimb(eng::Transform& parent, const char* name, eng::Vector3 localPos, float mass, int layer = 0) {
  eng::GameObject& go = eng::GameObject::Create(name, parent);
  go.SetLayer(layer);
  go.transform().SetLocalPosition(localPos);
  eng::Rigidbody& body = go.AddComponent<eng::Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(true);
  return {&go, &body, nullptr};
}

inline void Join(const Limb& limb, const Limb& to, float swing, float twist) {
  auto& joint = limb.go->AddComponent<eng::CharacterJoint>();
  joint.SetConnectedBody(to.body);
  joint.SetAxis(eng::Vector3::Up());
  joint.SetSwingAxis(eng::Vector3::Right());
  joint.SetLimits(swing, swing, twist);
}

}  // namespace content::ragdoll

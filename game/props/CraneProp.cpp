/*
 * Drops a crane's pipes by hiding the rope and handing the bodies to the physics, and puts
 * everything back on reset. Awake must have recorded the starting poses before ResetProp reads
 * them.
 */
#include "game/props/CraneProp.h"

#include "eng/core/GameObject.h"
#include "eng/physics/Rigidbody.h"

namespace game {

void CraneProp::RemapRefs(eng::RefRemap& remap) {
  DynamicPropBase::RemapRefs(remap);
  remap(pipeBody);
  remap(ropeGo);
}

void CraneProp::Awake() {
  DynamicPropBase::Awake();
  initBodyPos.clear();
  initBodyRot.clear();
  for (const auto& pipe : pipeBody) {
    // An empty reference still gets a zero entry, so that index i means the same pipe here and in
    // ResetProp.
    initBodyPos.push_back(pipe ? pipe->transform().localPosition() : eng::Vector3{});
    initBodyRot.push_back(pipe ? pipe->transform().localEulerAngles() : eng::Vector3{});
  }
}

void CraneProp::ActivateProp() {
  DynamicPropBase::ActivateProp();
  if (eng::GameObject* rope = ropeGo.get()) rope->SetActive(false);
  for (const auto& pipe : pipeBody)
    if (pipe) pipe->SetIsKinematic(false);
}

void CraneProp::ResetProp() {
  if (eng::GameObject* rope = ropeGo.get()) rope->SetActive(true);
  for (size_t i = 0; i < pipeBody.size(); ++i) {
    eng::Rigidbody* pipe = pipeBody[i].get();
    if (!pipe) continue;
    // The pipe is taken from the physics and stilled before its recorded pose is restored.
    pipe->SetIsKinematic(true);
    pipe->SetVelocity(eng::Vector3::Zero());
    pipe->SetAngularVelocity(eng::Vector3::Zero());
    pipe->transform().SetLocalPosition(initBodyPos[i]);
    pipe->transform().SetLocalEulerAngles(initBodyRot[i]);
  }
  DynamicPropBase::ResetProp();
}

}  // namespace game

/*
 * Tips a truck's carrier about its local z axis and frees the rigid bodies beneath it, then can
 * put everything back for another run. Awake must come first, because it records the local poses
 * that a reset restores; activation frees the bodies and starts the tipping routine.
 */
#include "game/props/LiftBackTruckProp.h"

#include "eng/core/GameObject.h"
#include "eng/physics/Rigidbody.h"
#include "game/flow/GlobalClass.h"

namespace game {

void LiftBackTruckProp::RemapRefs(eng::RefRemap& remap) {
  DynamicPropBase::RemapRefs(remap);
  remap(carrierTransform);
  remap(childBodies);
}

void LiftBackTruckProp::Awake() {
  DynamicPropBase::Awake();
  // The three lists run in parallel: index i stands for one body, its local position and its local
  // rotation. They are cleared and filled together.
  childBodies.clear();
  initBodyPos.clear();
  initBodyRot.clear();
  eng::Transform* carrier = carrierTransform.get();
  if (!carrier) return;
  for (eng::Rigidbody* body : carrier->gameObject().GetComponentsInChildren<eng::Rigidbody>(true)) {
    childBodies.emplace_back(body);
    initBodyPos.push_back(body->transform().localPosition());
    initBodyRot.push_back(body->transform().localEulerAngles());
  }
}

void LiftBackTruckProp::ActivateProp() {
  DynamicPropBase::ActivateProp();
  for (const auto& body : childBodies)
    if (body) body->SetIsKinematic(false);
  StartCoroutine(RotateCarrier());
}

void LiftBackTruckProp::ResetProp() {
  if (eng::Transform* carrier = carrierTransform.get()) carrier->SetLocalEulerAngles({0, 0, 0});
  for (size_t i = 0; i < childBodies.size(); ++i) {
    eng::Rigidbody* body = childBodies[i].get();
    if (!body) continue;
    // A kinematic body ignores gravity and contacts, so it holds its restored pose until the next
    // activation.
    body->SetIsKinematic(true);
    body->SetVelocity(eng::Vector3::Zero());
    body->SetAngularVelocity(eng::Vector3::Zero());
    body->transform().SetLocalPosition(initBodyPos[i]);
    body->transform().SetLocalEulerAngles(initBodyRot[i]);
  }
  DynamicPropBase::ResetProp();
}

eng::Routine LiftBackTruckProp::RotateCarrier() {
  float angle = 0;
  // The angle goes -1.5, -3 and so on, reaching exactly -45 after 30 physics steps.
  while (angle > kTipAngle) {
    angle -= kTipStep;
    if (eng::Transform* carrier = carrierTransform.get()) carrier->SetLocalEulerAngles({0, 0, angle});
    co_await GlobalClass::update_FixedUpdate;
  }
}

}  // namespace game

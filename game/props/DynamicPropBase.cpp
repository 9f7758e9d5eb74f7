/*
 * Fires an obstacle once when the player enters a trigger, then ignores further entries until it
 * is reset. isPropActivated and the triggers' enabled state change together, so overrides of
 * ActivateProp and ResetProp must call the base versions.
 */
#include "game/props/DynamicPropBase.h"

#include "eng/core/GameObject.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/physics/Collider.h"
#include "game/characters/PlayerControl.h"

namespace game {

void DynamicPropBase::RemapRefs(eng::RefRemap& remap) {
  remap(thisTriggers);
  remap(warningParticle);
}

void DynamicPropBase::Awake() {
  warningParticle = eng::Ref<eng::ParticleSystem>(gameObject().GetComponentInChildren<eng::ParticleSystem>(true));
}

void DynamicPropBase::SetTriggersEnabled(bool on) {
  for (const auto& trigger : thisTriggers)
    if (trigger) trigger->SetEnabled(on);
}

void DynamicPropBase::ActivateProp() {
  isPropActivated = true;
  SetTriggersEnabled(false);
}

void DynamicPropBase::ResetProp() {
  isPropActivated = false;
  SetTriggersEnabled(true);
}

void DynamicPropBase::OnTriggerEnter(eng::Collider& other) {
  if (isPropActivated) return;
  if (eng::ParticleSystem* ps = warningParticle.get()) ps->Play();
  const eng::GameObject& go = other.gameObject();
  // Both the layer and the component must match. The call is virtual, so it runs the motion of the
  // derived kind.
  if (go.layer() == PlayerControl::kPlayerLayer && go.GetComponent<PlayerControl>()) ActivateProp();
}

}  // namespace game

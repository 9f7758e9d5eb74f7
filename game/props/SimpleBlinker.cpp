/*
 * Toggles a cached list of renderers from a frame countdown that runs only while blinking is
 * active.
 */
#include "game/props/SimpleBlinker.h"

#include "eng/core/GameObject.h"
#include "game/props/CircleRotate.h"

namespace game {

ENG_METHOD_TABLE(SimpleBlinker, eng::Component, eng::Bind("EnableBlinker", &SimpleBlinker::EnableBlinker),
                 eng::Bind("DisableBlinker", &SimpleBlinker::DisableBlinker))

void SimpleBlinker::RemapRefs(eng::RefRemap& r) { r(thisRenderers); }

void SimpleBlinker::Start() {
  if (thisRenderers.empty())
    for (eng::Component* c : RendererQuery::FindInChildren(gameObject())) thisRenderers.emplace_back(c);
}

void SimpleBlinker::Update() {
  if (!isActive) return;
  // With an interval of 3 the counter goes 2, 1, 0, then -1, so the flip comes on the fourth
  // update.
  if (--blinkFlipTimer >= 0) return;
  // The flag still describes the current state here, so hidden renderers are switched on and shown
  // ones off before it is inverted.
  SetRenderers(isInvisible);
  isInvisible = !isInvisible;
  blinkFlipTimer = blinkInterval;
}

void SimpleBlinker::EnableBlinker() {
  if (isActive) return;
  isActive = true;
  blinkFlipTimer = blinkInterval;
}

void SimpleBlinker::DisableBlinker() {
  if (!isActive) return;
  isActive = false;
  SetRenderers(true);
}

void SimpleBlinker::SetRenderers(bool on) {
  for (const eng::Ref<eng::Component>& r : thisRenderers)
    if (eng::Component* c = r.get()) c->SetEnabled(on);
}

}  // namespace game

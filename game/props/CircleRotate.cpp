/*
 * Turns an object a little each frame and finds renderers through a predicate supplied from
 * outside. Start looks for a renderer only when none was assigned, and Update reads its enabled
 * flag, so the turn pauses while that is off.
 */
#include "game/props/CircleRotate.h"

#include "eng/core/Engine.h"

namespace game {

std::function<bool(const eng::Component&)> RendererQuery::isRenderer;

eng::Component* RendererQuery::FindOn(const eng::GameObject& go) {
  // Calling an empty std::function would throw.
  if (!isRenderer) return nullptr;
  for (const auto& c : go.components())
    if (isRenderer(*c)) return c.get();
  return nullptr;
}

std::vector<eng::Component*> RendererQuery::FindInChildren(const eng::GameObject& go) {
  std::vector<eng::Component*> out;
  if (!isRenderer) return out;
  for (eng::Component* c : go.GetComponentsInChildren<eng::Component>(true))
    if (isRenderer(*c)) out.push_back(c);
  return out;
}

void CircleRotate::RemapRefs(eng::RefRemap& r) {
  r(thisRenderer);
  r(thisTrans);
}

void CircleRotate::Start() {
  if (!thisRenderer) thisRenderer = eng::Ref<eng::Component>(RendererQuery::FindOn(gameObject()));
  thisTrans = eng::Ref<eng::Transform>(transform());
}

void CircleRotate::Update() {
  if (eng::Component* r = thisRenderer.get(); r && !r->enabled()) return;
  // Speed 50, axis weight 1 and a 0.02 s frame turn it by 1 degree.
  transform().Rotate(rotateAxis * (eng::Time::deltaTime() * speed * static_cast<float>(direction)));
}

}  // namespace game

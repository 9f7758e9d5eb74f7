/*
 * Registers a light with the RenderWorld while it is enabled, and reads or writes the shared
 * ambient colours and the main light kept there.
 */
#include "eng/render/Light.h"

#include "eng/core/Transform.h"
#include "render/RenderWorld.h"

namespace eng {

// world_ is left out, so the copy joins the RenderWorld through its own OnEnable.
Light::Light(const Light& o)
    : Component(o),
      color_(o.color_),
      intensity_(o.intensity_),
      shadows_(o.shadows_),
      shadowStrength_(o.shadowStrength_) {}

Light::~Light() {
  if (world_) world_->Unregister(*this);
}

void Light::SetAmbient(Color sky, Color ground) {
  RenderWorld::Get().settings().ambientSky = sky;
  RenderWorld::Get().settings().ambientGround = ground;
}

Color Light::ambientSky() { return RenderWorld::Get().settings().ambientSky; }
Color Light::ambientGround() { return RenderWorld::Get().settings().ambientGround; }

Light* Light::main() {
  RenderWorld* w = RenderWorld::Find();
  return w ? w->mainLight() : nullptr;
}

Vector3 Light::direction() const {
  Vector3 d = transform().forward().Normalized();
  // A forward without length falls back to straight down.
  return d.SqrMagnitude() > 0 ? d : Vector3{0, -1, 0};
}

void Light::OnEnable() { RenderWorld::Get().Register(*this); }

void Light::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace eng

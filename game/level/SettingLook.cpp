/*
 * Writes one set of look values to the ambient light, the main camera and the main light. These
 * targets are shared by the scene, so the look applied last replaces the earlier ones.
 */
#include "game/level/SettingLook.h"

#include "eng/core/GameObject.h"
#include "eng/render/Camera.h"
#include "eng/render/Light.h"

namespace game {

void SettingLook::Awake() { Apply(); }

void SettingLook::Apply() const {
  eng::Light::SetAmbient(look.ambientSky, look.ambientGround);
  if (eng::Camera* camera = eng::Camera::main()) {
    camera->SetSkyColors(look.skyTop, look.skyHorizon, look.skyGround);
    camera->SetFog(true);
    camera->SetFogColor(look.fogColor);
    camera->SetFogRange(look.fogStart, look.fogEnd);
  }
  if (eng::Light* sun = eng::Light::main()) {
    sun->SetColor(look.sunColor);
    sun->SetIntensity(look.sunIntensity);
    sun->transform().SetLocalEulerAngles(look.sunAngles);
  }
}

}  // namespace game

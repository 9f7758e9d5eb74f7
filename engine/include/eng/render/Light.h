#pragma once
// A directional light, shining along its object's forward. The renderer lights the scene with the
// first active, enabled light (in the order lights were enabled); with shadows on, objects that
// cast shadows darken what lies beneath them by `shadowStrength`.
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

class RenderWorld;

class Light final : public Component {
 public:
  ENG_COMPONENT(Light)
  Light() = default;
  Light(const Light& o);
  ~Light() override;

  static Light* main();

  // The scene-wide ambient light, a hemisphere: what a surface facing up receives from the sky,
  // and one facing down from the ground. It lights every light's scene alike.
  static void SetAmbient(Color sky, Color ground);
  static Color ambientSky();
  static Color ambientGround();

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  bool shadows() const { return shadows_; }
  void SetShadows(bool on) { shadows_ = on; }
  // 0: no visible shadow, 1: only ambient light in the shadow.
  float shadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s) { shadowStrength_ = mathf::Clamp01(s); }
  // The direction the light travels (unit length), from the transform's forward.
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  Color color_{1, 0.96f, 0.9f, 1};
  float intensity_ = 1;
  bool shadows_ = true;
  float shadowStrength_ = 0.6f;
  RenderWorld* world_ = nullptr;
};

}  // namespace eng

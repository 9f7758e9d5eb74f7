#pragma once
// A view of the scene: a perspective projection from its object's transform (looking along the
// transform's forward), what it clears to (a colour or a vertical sky gradient), linear fog, and
// which layers it shows. The renderer draws with the main camera: the first camera, in the order
// cameras were enabled, that is active and enabled. Changes (the far distance included) show from
// the next frame drawn.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

class RenderWorld;

enum class CameraClear { SolidColor, SkyGradient };

struct CameraRay {
  Vector3 origin{};
  Vector3 direction{};  // unit length
};

class Camera final : public Component {
 public:
  ENG_COMPONENT(Camera)
  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;

  // The camera the renderer draws with; null when none is active and enabled.
  static Camera* main();

  // Vertical, in degrees (1..179).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // Kept above 0; a far plane at or before the near one is moved just past it.
  void SetNearClipPlane(float d);
  void SetFarClipPlane(float d);

  CameraClear clearFlags() const { return clear_; }
  void SetClearFlags(CameraClear c) { clear_ = c; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // The sky gradient: the zenith colour at the top, the horizon colour at eye level, the ground
  // colour below it.
  Color skyTopColor() const { return skyTop_; }
  Color skyHorizonColor() const { return skyHorizon_; }
  Color skyGroundColor() const { return skyGround_; }
  void SetSkyColors(Color top, Color horizon, Color ground) {
    skyTop_ = top;
    skyHorizon_ = horizon;
    skyGround_ = ground;
  }

  // Linear fog: none before fogStart, the full fog colour from fogEnd on (distances from the
  // camera). The far plane pulls fogEnd in, so geometry fades out rather than being cut off.
  bool fog() const { return fog_; }
  void SetFog(bool on) { fog_ = on; }
  Color fogColor() const { return fogColor_; }
  void SetFogColor(Color c) { fogColor_ = c; }
  float fogStart() const { return fogStart_; }
  float fogEnd() const { return fogEnd_; }
  void SetFogRange(float start, float end);
  // The distance at which fog is complete once the far plane is taken into account.
  float EffectiveFogEnd() const;
  float EffectiveFogStart() const;

  // Bit n shows layer n.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }

  // Matrices for a screen of the given aspect (width / height).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix(float aspect) const;
  Matrix4 viewProjectionMatrix(float aspect) const { return projectionMatrix(aspect) * worldToCameraMatrix(); }

  // Screen pixels (origin bottom-left) and depth: z is the distance in front of the camera
  // (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const;
  // The ray from the camera through a screen pixel.
  CameraRay ScreenPointToRay(Vector2 screen, float screenWidth, float screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  CameraClear clear_ = CameraClear::SkyGradient;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  Color skyTop_{0.36f, 0.58f, 0.86f, 1};
  Color skyHorizon_{0.78f, 0.87f, 0.95f, 1};
  Color skyGround_{0.55f, 0.58f, 0.60f, 1};
  bool fog_ = false;
  Color fogColor_{0.78f, 0.87f, 0.95f, 1};
  float fogStart_ = 50;
  float fogEnd_ = 300;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  RenderWorld* world_ = nullptr;
};

}  // namespace eng

#pragma once
// What the renderer draws, kept as the components come and go: the live cameras, lights and mesh
// renderers in the order they became active and enabled, the scene-wide look (ambient light,
// shadow reach) and the pictures UI sprites name. An engine system without steps of its own,
// made on first use, so game code sets these up the same with or without a window.
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Math.h"
#include "eng/render/SpriteLibrary.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;

struct RenderSettings {
  // Hemisphere ambient: what a surface facing up receives, and one facing down.
  Color ambientSky{0.42f, 0.45f, 0.50f, 1};
  Color ambientGround{0.24f, 0.23f, 0.22f, 1};
  // Shadows are drawn up to this distance from the camera (further ones fade out).
  float shadowDistance = 60;
  // Texels per side of the shadow map. The filtered taps spread an edge over three texels, so
  // 1024 stays soft at the default reach; a software rasteriser pays for every texel a frame.
  int shadowMapSize = 1024;
};

class RenderWorld final : public EngineSystem {
 public:
  RenderWorld() = default;
  ~RenderWorld() override;

  // The running engine's render world, made on first use.
  static RenderWorld& Get();
  // Null without an engine or before anything registered.
  static RenderWorld* Find();

  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  SpriteLibrary& sprites() { return sprites_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

  // Bookkeeping of the components; each registers while it is active and enabled.
  void Register(Camera& c);
  void Unregister(Camera& c);
  void Register(Light& l);
  void Unregister(Light& l);
  void Register(MeshRenderer& r);
  void Unregister(MeshRenderer& r);

 private:
  RenderSettings settings_;
  SpriteLibrary sprites_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
};

}  // namespace eng

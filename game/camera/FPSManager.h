#pragma once
// Adapts the game camera's far clipping distance to the measured frame rate, so a slow device
// draws less of the distant scene: about 20 frames a second or fewer give 150, 35 or more 400,
// and the distance glides toward its target rather than jumping. It sits on the game camera's
// object in the boot scene, with that camera as `_targetCam`.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/render/Camera.h"

namespace game {

class FPSManager : public eng::Component {
 public:
  ENG_COMPONENT(FPSManager)

  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr float kMinFarClip = 150.f;
  static constexpr float kMaxFarClip = 400.f;

  int32_t m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;
  int32_t m_CurrentFps = 0;
  eng::Ref<eng::Camera> _targetCam;
  float mVar = 16.667f;   // slope of the distance rule
  float cVar = -183.32f;  // its intercept
  float targetFarclip = 0;

  // The far distance the rule gives for a measured rate.
  float FarClipFor(int32_t fps) const;

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;
};

}  // namespace game

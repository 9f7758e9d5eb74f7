#pragma once
// Adapts the game camera's far clipping distance to the measured frame rate, so a slow device
// draws less of the distant scene: about 20 frames a second or fewer give 150, 35 or more 400,
// and the distance glides toward its target rather than jumping.
//
// The engine has no camera component yet: `_targetCam` is the component whose presence and
// switch gate the adaptation, and the distance itself lives in `farClipPlane`, handed to
// `applyFarClip` (when set) each time it changes, for whoever draws the scene.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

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
  eng::Ref<eng::Component> _targetCam;
  float mVar = 16.667f;   // slope of the distance rule
  float cVar = -183.32f;  // its intercept
  float targetFarclip = 0;

  // The camera's far clipping distance, world units.
  float farClipPlane = 1000.f;
  std::function<void(float)> applyFarClip;

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;
};

}  // namespace game

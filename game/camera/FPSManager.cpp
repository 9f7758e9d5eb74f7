/*
 * Counts frames over half-second periods, converts each count to a rate and a clamped far
 * distance, and blends the camera's far plane toward it every frame.
 */
#include "game/camera/FPSManager.h"

#include <algorithm>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"

namespace game {

void FPSManager::RemapRefs(eng::RefRemap& r) { r(_targetCam); }

// A straight line, then the limits: 25 frames a second give -183.32 + 16.667 * 25, about 233.4.
float FPSManager::FarClipFor(int32_t fps) const {
  return std::clamp(cVar + mVar * static_cast<float>(fps), kMinFarClip, kMaxFarClip);
}

void FPSManager::Start() { m_FpsNextPeriod = eng::Time::realtimeSinceStartup() + fpsMeasurePeriod; }

void FPSManager::Update() {
  eng::Camera* cam = _targetCam.get();
  if (!cam || !cam->isActiveAndEnabled()) return;
  ++m_FpsAccumulator;
  if (eng::Time::realtimeSinceStartup() > m_FpsNextPeriod) {
    m_CurrentFps = static_cast<int32_t>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsNextPeriod += fpsMeasurePeriod;
    m_FpsAccumulator = 0;
    targetFarclip = FarClipFor(m_CurrentFps);
  }
  cam->SetFarClipPlane(eng::mathf::Lerp(cam->farClipPlane(), targetFarclip, eng::Time::deltaTime()));
}

}  // namespace game

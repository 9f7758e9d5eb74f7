/*
 * Keeps a camera's lens and fog settings within usable ranges and turns them into matrices and
 * conversions between world and screen. The setters clamp on entry, so the matrix code reads the
 * fields as they are. The view is taken from the transform at each call. Enabling registers the
 * camera with the render world; disabling or destroying it unregisters it if world_ is set.
 */
#include "eng/render/Camera.h"

#include "eng/core/Transform.h"
#include "render/RenderWorld.h"
#include "render/ViewMath.h"

namespace eng {

// world_ is left out: the registration belongs to the source camera, not to its copy.
Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView_(o.fieldOfView_),
      near_(o.near_),
      far_(o.far_),
      clear_(o.clear_),
      background_(o.background_),
      skyTop_(o.skyTop_),
      skyHorizon_(o.skyHorizon_),
      skyGround_(o.skyGround_),
      fog_(o.fog_),
      fogColor_(o.fogColor_),
      fogStart_(o.fogStart_),
      fogEnd_(o.fogEnd_),
      cullingMask_(o.cullingMask_) {}

Camera::~Camera() {
  if (world_) world_->Unregister(*this);
}

Camera* Camera::main() {
  RenderWorld* w = RenderWorld::Find();
  return w ? w->mainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.f, 179.f); }

void Camera::SetNearClipPlane(float d) {
  near_ = std::max(d, 1e-3f);
  // Pushing near past far moves far along, so the depth range never collapses: near 100 with far
  // 50 gives far 101.001.
  if (far_ <= near_) far_ = near_ * 1.01f + 1e-3f;
}

void Camera::SetFarClipPlane(float d) { far_ = std::max(d, near_ * 1.01f + 1e-3f); }

void Camera::SetFogRange(float start, float end) {
  fogStart_ = std::max(start, 0.f);
  fogEnd_ = std::max(end, fogStart_ + 1e-3f);
}

float Camera::EffectiveFogEnd() const { return std::min(fogEnd_, far_); }

float Camera::EffectiveFogStart() const {
  // A nearer far plane compresses the whole fog range, keeping its proportions.
  if (fogEnd_ <= far_) return fogStart_;
  // With fog from 50 to 200 and far at 100, fog starts at 25 and ends at 100.
  return fogStart_ * far_ / fogEnd_;
}

Matrix4 Camera::worldToCameraMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

Matrix4 Camera::projectionMatrix(float aspect) const {
  return PerspectiveMatrix(fieldOfView_, aspect > 0 ? aspect : 1.f, near_, far_);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const {
  const float aspect = screenHeight > 0 ? screenWidth / screenHeight : 1.f;
  Vector4 clip = Multiply(viewProjectionMatrix(aspect), {world.x, world.y, world.z, 1});
  const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  // The returned z is the distance along the view direction, negative behind the camera, not a
  // depth buffer value.
  const float depth = Vector3::Dot(world - transform().position(), transform().forward());
  return {(clip.x / w * 0.5f + 0.5f) * screenWidth, (clip.y / w * 0.5f + 0.5f) * screenHeight, depth};
}

CameraRay Camera::ScreenPointToRay(Vector2 screen, float screenWidth, float screenHeight) const {
  const float aspect = screenHeight > 0 ? screenWidth / screenHeight : 1.f;
  const Matrix4 inverse = viewProjectionMatrix(aspect).Inverse();
  const float nx = screenWidth > 0 ? screen.x / screenWidth * 2 - 1 : 0;
  const float ny = screenHeight > 0 ? screen.y / screenHeight * 2 - 1 : 0;
  // The ray starts on the near plane, not at the camera's position.
  Vector3 nearPoint = inverse.MultiplyPoint({nx, ny, -1});
  Vector3 farPoint = inverse.MultiplyPoint({nx, ny, 1});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

void Camera::OnEnable() { RenderWorld::Get().Register(*this); }

void Camera::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace eng

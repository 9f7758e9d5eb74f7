/*
 * Turns one finger's drag into two virtual axes and draws the stick under that finger. A press is
 * accepted only when no stick is held, no popup is open and no UI lies beneath; it sets the centre
 * where the finger landed. Moves go through Steer, which computes the value, publishes it and
 * redraws, while lifting, cancelling, disabling or a popup ends in Release. Place is the one spot
 * that shows, hides and positions the two images, so each change of state ends with a call to it.
 */
#include "game/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/input/VirtualAxes.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Texture2D.h"
#include "eng/ui/UIEventSystem.h"
#include "game/input/TouchScript.h"

namespace game {
namespace {

constexpr int kTextureSize = 128;
constexpr float kKnobShare = 0.45f;  // knob radius over the rim's

// A soft-edged disc, or a ring of `ring` width (a share of the radius) with a faint fill: the two
// pictures of the joystick, made once.
std::shared_ptr<const eng::Texture2D> Circle(float ring) {
  auto t = eng::Texture2D::Make(kTextureSize, kTextureSize, {0, 0, 0, 0});
  const float r = kTextureSize * 0.5f;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      // The half pixel measures from the pixel's middle, which keeps the picture symmetric about
      // its centre at 64.
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = std::clamp(r - d, 0.f, 1.f);  // one pixel of smoothing at the rim
      float alpha = edge;
      if (ring > 0) {
        // With ring 0.12 the band starts at 64 * 0.88 = 56.32 pixels from the centre. At distance
        // 60 inner is 1 and alpha is full; at distance 30 inner is 0 and alpha stays at the faint
        // 0.25.
        const float inner = std::clamp(d - r * (1 - ring), 0.f, 1.f);
        alpha = edge * (0.25f + 0.75f * inner);
      }
      t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(alpha * 255.f + 0.5f)});
    }
  }
  return t;
}

const std::shared_ptr<const eng::Texture2D>& RingTexture() {
  static const auto t = Circle(0.12f);
  return t;
}

const std::shared_ptr<const eng::Texture2D>& KnobTexture() {
  static const auto t = Circle(0);
  return t;
}

eng::Image& MakeImage(eng::Transform& canvas, const char* name, std::shared_ptr<const eng::Texture2D> texture,
                      eng::Color color) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, canvas);
  // Both anchors sit in the canvas's corner and the pivot in the image's middle, so the anchored
  // position set in Place is the point the image is centred on.
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0.5f, 0.5f});
  eng::Image& img = rt.gameObject().AddComponent<eng::Image>();
  eng::Sprite sprite;
  sprite.name = name;
  sprite.texture = std::move(texture);
  img.SetSprite(sprite);
  img.SetColor(color);
  // The joystick must never hide a button from the finger, nor itself from a second press.
  img.SetRaycastTarget(false);
  // Starts hidden; Place switches the image on once a finger holds the stick.
  rt.gameObject().SetActive(false);
  return img;
}

}  // namespace

OnScreenJoystick& OnScreenJoystick::Create(eng::Scene* scene) {
  eng::GameObject& go = eng::GameObject::Create("OnScreenJoystick", scene);
  // The canvas is added before the joystick, so that Awake finds it and does not add its own.
  eng::Canvas& canvas = go.AddComponent<eng::Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  return go.AddComponent<OnScreenJoystick>();
}

void OnScreenJoystick::Awake() {
  eng::Canvas* canvas = gameObject().GetComponent<eng::Canvas>();
  if (!canvas) {
    canvas = &gameObject().AddComponent<eng::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
  }
  // Images are made only when the references are empty, so a copy whose references were remapped
  // to its own images does not get a second pair.
  if (!base_) base_ = eng::Ref<eng::Image>(MakeImage(transform(), "JoystickBase", RingTexture(), {1, 1, 1, 0.55f}));
  if (!knobImage_)
    knobImage_ = eng::Ref<eng::Image>(MakeImage(transform(), "JoystickKnob", KnobTexture(), {1, 1, 1, 0.85f}));
}

void OnScreenJoystick::RemapRefs(eng::RefRemap& remap) {
  remap(base_);
  remap(knobImage_);
}

eng::Image* OnScreenJoystick::baseImage() const { return base_.get(); }
eng::Image* OnScreenJoystick::knobImage() const { return knobImage_.get(); }

float OnScreenJoystick::radius() const {
  const eng::Engine& e = eng::Engine::Get();
  const float shorter = static_cast<float>(std::min(e.screenWidth(), e.screenHeight()));
  // The floor of 8 pixels also keeps the radius above zero, since Steer divides by it.
  return std::max(8.f, shorter * radiusShare);
}

bool OnScreenJoystick::PointerDown(int pointerId, eng::Vector2 screen) {
  if (active() || !isActiveAndEnabled() || TouchScript::isPopupPresent) return false;
  if (eng::UIEventSystem::Get().IsPointerOverUI(screen)) return false;
  pointerId_ = pointerId;
  centre_ = screen;
  knob_ = screen;
  // A fresh press reads as zero on both axes until the finger moves, because the centre is the
  // finger's own position.
  value_ = {};
  eng::VirtualAxes::Set(kHorizontalAxis, 0, kSource);
  eng::VirtualAxes::Set(kVerticalAxis, 0, kSource);
  Place();
  return true;
}

void OnScreenJoystick::PointerMove(int pointerId, eng::Vector2 screen) {
  if (pointerId != pointerId_ || !active()) return;
  Steer(screen);
}

void OnScreenJoystick::PointerUp(int pointerId, eng::Vector2 screen) {
  if (pointerId != pointerId_ || !active()) return;
  Steer(screen);
  Release();
}

void OnScreenJoystick::PointerCancel(int pointerId) {
  if (pointerId == pointerId_) Release();
}

void OnScreenJoystick::Steer(eng::Vector2 screen) {
  const float r = radius();
  eng::Vector2 offset = screen - centre_;
  const float distance = offset.Magnitude();
  if (distance > r) {
    // The centre trails the finger at the rim's distance.
    centre_ = screen - offset * (r / distance);
    offset = screen - centre_;
  }
  knob_ = screen;
  const float m = std::min(1.f, offset.Magnitude() / r);
  // The range beyond the dead zone is stretched back to 0 to 1, so the output grows from zero
  // without a jump: with a dead zone of 0.1, m = 0.55 gives 0.5. The top stays at 1.
  value_ = m <= deadZone ? eng::Vector2{} : offset.Normalized() * ((m - deadZone) / (1 - deadZone));
  eng::VirtualAxes::Set(kHorizontalAxis, value_.x, kSource);
  eng::VirtualAxes::Set(kVerticalAxis, value_.y, kSource);
  Place();
}

void OnScreenJoystick::Release() {
  pointerId_ = kNoPointer;
  value_ = {};
  // Only this source's contribution is withdrawn, and only if an axes object currently exists.
  if (eng::VirtualAxes* axes = eng::VirtualAxes::Current()) axes->ReleaseSource(kSource);
  Place();
}

void OnScreenJoystick::LateUpdate() {
  // A popup takes the screen: the stick lets go rather than being drawn over it.
  if (TouchScript::isPopupPresent && active()) Release();
  // Repeated each frame so the images follow a change of screen size or canvas scale even while
  // the finger rests.
  Place();
}

void OnScreenJoystick::OnDisable() {
  if (active()) Release();
}

void OnScreenJoystick::Place() {
  eng::Canvas* canvas = gameObject().GetComponent<eng::Canvas>();
  const float r = radius();
  auto put = [&](eng::Image* img, eng::Vector2 at, float size) {
    if (!img) return;
    img->gameObject().SetActive(active());
    if (!active() || !canvas) return;
    eng::RectTransform& rt = eng::RectTransform::Of(img->gameObject());
    const float k = canvas->scaleFactor();
    // Sizes come in as screen pixels and are divided by the canvas scale: 200 pixels at scale 2
    // become 100 canvas units.
    rt.SetSizeDelta({size / k, size / k});
    rt.SetAnchoredPosition(canvas->ScreenToCanvas(at));
  };
  put(base_.get(), centre_, 2 * r);
  put(knobImage_.get(), knob_, 2 * r * kKnobShare);
}

}  // namespace game

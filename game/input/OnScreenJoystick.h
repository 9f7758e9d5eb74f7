#pragma once
// The floating joystick of a touch screen: a press anywhere the UI does not catch puts its centre
// under the finger, dragging moves the knob, and the knob's offset steers the axes
// "PlayerHorizontal" and "PlayerVertical" (screen right and up, -1..1) through its own axes source
// until the finger lifts. Dragging beyond the rim pulls the centre along, so turning back answers
// at once. One finger steers at a time; other fingers are left to the UI.
//
// It draws itself with two images (the base ring and the knob) on a canvas of its own above the
// screens, shown only while a finger steers; neither image catches pointers.
//
//   auto& stick = game::OnScreenJoystick::Create(&engine.scenes().PersistentScene());
//   stick.PointerDown(0, {200, 300});  // the window's pointer events, screen pixels
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class Image;
class Scene;
}  // namespace eng

namespace game {

class OnScreenJoystick : public eng::Component {
 public:
  ENG_COMPONENT(OnScreenJoystick)

  static constexpr const char* kSource = "joystick";
  static constexpr const char* kHorizontalAxis = "PlayerHorizontal";
  static constexpr const char* kVerticalAxis = "PlayerVertical";
  // Above every screen; the ad overlay lies above it.
  static constexpr int kSortingOrder = 900;

  // A joystick object "OnScreenJoystick" with its canvas and images, in `scene` (the loaded
  // scene when null).
  static OnScreenJoystick& Create(eng::Scene* scene = nullptr);

  // The window's pointers, in screen pixels (origin bottom-left). Down answers whether the
  // joystick took the pointer: not over the UI, and no other finger steering.
  bool PointerDown(int pointerId, eng::Vector2 screen);
  void PointerMove(int pointerId, eng::Vector2 screen);
  void PointerUp(int pointerId, eng::Vector2 screen);
  void PointerCancel(int pointerId);

  // The state, for whoever draws it or tests it.
  bool active() const { return pointerId_ != kNoPointer; }
  int pointerId() const { return pointerId_; }
  eng::Vector2 centre() const { return centre_; }
  eng::Vector2 knob() const { return knob_; }
  // The axes it feeds: (0, 0) inside the dead zone, then growing from 0 to length 1 at the rim.
  eng::Vector2 value() const { return value_; }
  // The rim's distance from the centre in screen pixels: a share of the shorter screen side.
  float radius() const;

  float radiusShare = 0.11f;
  float deadZone = 0.12f;  // share of the radius

  eng::Image* baseImage() const;
  eng::Image* knobImage() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void RemapRefs(eng::RefRemap& remap) override;

 private:
  static constexpr int kNoPointer = -1000000;

  void Steer(eng::Vector2 screen);
  void Release();
  void Place();

  int pointerId_ = kNoPointer;
  eng::Vector2 centre_{};
  eng::Vector2 knob_{};
  eng::Vector2 value_{};
  eng::Ref<eng::Image> base_;
  eng::Ref<eng::Image> knobImage_;
};

}  // namespace game

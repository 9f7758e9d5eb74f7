/*
 * Polls the touches once a frame and publishes what they mean in static fields. Update first lets
 * EvaluateTouch resolve the pressed, released and clicked objects, which in turn runs the swipe
 * and pinch detection, and then follows the held pointer if dragging is enabled. The object
 * lookups all go through RaycastScreen. Positions and distances needed between frames live in the
 * instance, while the results are shared by the whole game.
 */
#include "game/input/TouchScript.h"

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/input/Touches.h"
#include "eng/physics/Physics.h"
#include "game/screens/ScreenFade.h"

namespace game {

eng::Ref<eng::GameObject> TouchScript::TouchingObject;
eng::Ref<eng::GameObject> TouchScript::TouchedObject;
eng::Ref<eng::GameObject> TouchScript::ClickedObject;
eng::Ref<eng::GameObject> TouchScript::DragObject;
bool TouchScript::isPopupPresent = false;
bool TouchScript::isDragEnabled = false;
SwipeType TouchScript::Swipe = SwipeType::None;
PinchType TouchScript::Pinch = PinchType::None;

// Resets the static fields only; an instance keeps its currObj, prevPos and isFirstTouch.
void TouchScript::ResetShared() {
  TouchingObject.reset();
  TouchedObject.reset();
  ClickedObject.reset();
  DragObject.reset();
  isPopupPresent = false;
  isDragEnabled = false;
  Swipe = SwipeType::None;
  Pinch = PinchType::None;
}

void TouchScript::Awake() { mainCam = eng::Ref<eng::Camera>(eng::Camera::main()); }

// The shared results are static and belong to no instance, so they are left out here.
void TouchScript::RemapRefs(eng::RefRemap& remap) {
  remap(currObj);
  remap(mainCam);
}

eng::GameObject* TouchScript::RaycastScreen(eng::Vector2 screen) {
  // The boot fade stands in front of the world while its collider is on: a touch reaches nothing
  // behind it.
  if (const ScreenFade* fade = ScreenFade::screenFade(); fade && fade->colliderEnabled) return nullptr;
  // The camera may wake after this component (or go with a scene): look again while it is absent.
  if (!mainCam) mainCam = eng::Ref<eng::Camera>(eng::Camera::main());
  const eng::Camera* cam = mainCam.get();
  if (!cam) return nullptr;
  const eng::Engine& e = eng::Engine::Get();
  const eng::CameraRay ray =
      cam->ScreenPointToRay(screen, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, touchLayer)) return nullptr;
  return hit.gameObject;
}

// Length decides first, then the longer axis, with ties going to the horizontal. At sensitivity
// 20, (15, 10) is about 18 long and gives SamePosition, while (30, -40) gives Down.
SwipeType TouchScript::ClassifySwipe(eng::Vector2 d, float sensitivity) {
  if (!(d.Magnitude() > sensitivity)) return SwipeType::SamePosition;
  if (std::fabs(d.y) > std::fabs(d.x)) return d.y > 1.f ? SwipeType::Up : SwipeType::Down;
  return d.x >= 1.f ? SwipeType::Right : SwipeType::Left;
}

void TouchScript::Update() {
  if (isPopupPresent) {
    ReleaseDrag();
    return;
  }
  EvaluateTouch();
  if (isDragEnabled) DetectDrag();
}

void TouchScript::EvaluateTouch() {
  if (eng::Touches::touchCount() > 0) {
    const eng::Touch& t = eng::Touches::GetTouch(0);
    if (t.phase == eng::TouchPhase::Began) {
      // Both results outlive the touch that set them and are cleared only when the next one
      // begins, so pollers can read them for many frames.
      TouchedObject.reset();
      ClickedObject.reset();
      if (eng::GameObject* hit = RaycastScreen(t.position)) {
        TouchingObject = eng::Ref<eng::GameObject>(hit);
        currObj = eng::Ref<eng::GameObject>(hit);
      }
    } else if (t.phase == eng::TouchPhase::Ended) {
      TouchingObject.reset();
      if (eng::GameObject* hit = RaycastScreen(t.position)) {
        TouchedObject = eng::Ref<eng::GameObject>(hit);
        // Only the two ends are compared: a finger that leaves the object and comes back still
        // clicks it.
        if (currObj.get() == hit) ClickedObject = eng::Ref<eng::GameObject>(hit);
      }
    }
  }
  DetectSwipeAndPinch();
}

void TouchScript::DetectSwipeAndPinch() {
  const int count = eng::Touches::touchCount();
  if (count == 0) return;
  const eng::Touch& first = eng::Touches::GetTouch(0);
  if (first.phase == eng::TouchPhase::Began) LastPosition = first.position;
  if (first.phase == eng::TouchPhase::Ended) {
    UpPosition = first.position - LastPosition;
    Swipe = ClassifySwipe(UpPosition, SwipeSensivity);
  }
  if (count >= 2) {
    const eng::Touch& second = eng::Touches::GetTouch(1);
    if (second.phase == eng::TouchPhase::Began)
      InitialDistance = eng::Vector2::Distance(first.position, second.position);
    if (first.phase == eng::TouchPhase::Moved && second.phase == eng::TouchPhase::Moved) {
      const float d = eng::Vector2::Distance(first.position, second.position);
      // Measured against the distance at the second finger's press, not the last frame: from 200
      // pixels, spreading to 300 and closing to 250 still reads Increase.
      if (d < InitialDistance) Pinch = PinchType::Decrease;
      else if (d > InitialDistance) Pinch = PinchType::Increase;
      // Leaving here skips the reset below, which applies whenever the two fingers are not both
      // moving.
      return;
    }
  }
  Pinch = PinchType::None;
}

void TouchScript::DetectDrag() {
  if (eng::Touches::GetMouseButton(0)) {
    const eng::Vector2 p = eng::Touches::mousePosition();
    const eng::Vector3 pointer{p.x, p.y, 0};
    // prevPos follows on every held frame, so slow movement does not add up: ten frames of 3
    // pixels never pass the limit of 5.
    if (eng::Vector3::Distance(pointer, prevPos) > kDragMinMove) {
      if (eng::GameObject* hit = RaycastScreen(p)) {
        DragObject = eng::Ref<eng::GameObject>(hit);
        isFirstTouch = true;
      }
    }
    prevPos = pointer;
  }
  if (eng::Touches::GetMouseButtonUp(0) || !eng::Touches::GetMouseButton(0)) ReleaseDrag();
}

// Called repeatedly while nothing is held; the flag limits it to one clearing per drag.
void TouchScript::ReleaseDrag() {
  if (!isFirstTouch) return;
  DragObject.reset();
  isFirstTouch = false;
}

}  // namespace game

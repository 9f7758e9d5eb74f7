#pragma once
// The touch interpreter. Each frame it casts rays from the main camera through the first touch
// to find the scene objects touched, pressed and released on the same object (clicked) and
// dragged; it classifies a finished touch as a swipe in one of four directions and two moving
// fingers as a pinch in or out. The results are shared fields any component may poll.
//
// `isPopupPresent` suspends all of it while a popup screen is open: the results freeze and a
// held drag is let go. Screens set it when they open and clear it when they close.
//
// Screen positions are pixels, origin bottom-left, y upward.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/core/Object.h"
#include "eng/physics/PhysicsTypes.h"
#include "eng/render/Camera.h"

namespace game {

enum class SwipeType { None = 0, SamePosition = 1, Left = 2, Right = 3, Up = 4, Down = 5 };
enum class PinchType { Increase = 0, Decrease = 1, None = 2 };

class TouchScript : public eng::Component {
 public:
  ENG_COMPONENT(TouchScript)

  // Rays reach this far: in effect without limit.
  static constexpr float kRayLength = 2147483648.f;
  // Pixels the held pointer must move in a frame before the object under it counts as dragged.
  static constexpr float kDragMinMove = 5.f;

  // Shared results and switches, one set for the whole game.
  static eng::Ref<eng::GameObject> TouchingObject;  // under touch 0 when it began; none once it ends
  static eng::Ref<eng::GameObject> TouchedObject;   // under touch 0 when it ended
  static eng::Ref<eng::GameObject> ClickedObject;   // a touch that ended on the object it began on
  static eng::Ref<eng::GameObject> DragObject;      // under the held pointer (drag detection only)
  static bool isPopupPresent;
  static bool isDragEnabled;
  static SwipeType Swipe;
  static PinchType Pinch;

  // Puts every shared field back to its initial value (a new boot, a test).
  static void ResetShared();

  eng::Ref<eng::GameObject> currObj;  // hit when the current touch began
  float SwipeSensivity = 20.f;        // minimum length in pixels of a swipe
  float InitialDistance = 0;          // pixels between the two fingers when the second went down
  uint32_t touchLayer = eng::kAllLayers;
  bool isFirstTouch = true;       // a drag object may be set and has to be let go
  eng::Vector3 prevPos;           // pointer position of the previous held frame
  eng::Ref<eng::Camera> mainCam;  // the scene's main camera, found when the component wakes
  eng::Vector2 LastPosition;      // where touch 0 began
  eng::Vector2 UpPosition;        // end minus begin of the last finished touch

  void Awake() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& remap) override;

  void ClearCurrTouchObject() { currObj.reset(); }

  // The object a ray from the main camera through the screen point hits first on `touchLayer`:
  // the object of the hit body, or of the collider when it has none. Null without a camera or a
  // hit.
  eng::GameObject* RaycastScreen(eng::Vector2 screen);
  // The classification of a finished touch that moved by `displacement`.
  static SwipeType ClassifySwipe(eng::Vector2 displacement, float sensitivity);

 private:
  void EvaluateTouch();
  void DetectSwipeAndPinch();
  void DetectDrag();
  void ReleaseDrag();
};

}  // namespace game

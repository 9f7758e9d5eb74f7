#pragma once
// A marker that keeps a UI element over a point of the 3D world: after the frame's updates (when
// the camera has moved for the frame) it projects the point with the main camera and puts the
// element at the matching place of its canvas. Hidden until Init and after HideMeter.
//
// The element's local position is measured from the canvas's centre, so the marker belongs
// directly under the canvas (or under an element that fills it, centred).
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class InGameUI : public eng::Component {
 public:
  ENG_COMPONENT(InGameUI)

  static constexpr float kPlaneDistance = 20.f;

  void Awake() override;
  void LateUpdate() override;
  void RemapRefs(eng::RefRemap& r) override;

  void Init(eng::Vector3 targetPosition);
  void HideMeter();

  // The canvas's size in canvas units; zero when the marker is under no canvas.
  eng::Vector2 CanvasSize() const;

  bool isVisible = false;
  eng::Vector3 localOffset;
  eng::Ref<eng::GameObject> baseObj;
  eng::Ref<eng::RectTransform> _myCanvas;
  eng::Vector3 targetPos;
  eng::Ref<eng::Transform> thisTrans;
  eng::Vector3 worldPoint;
  // The view and distance given to the canvas when the marker wakes. The engine's canvases draw
  // over the whole screen in canvas units, so neither changes where the marker shows.
  eng::Ref<eng::Canvas> canvasCamera;
  float canvasPlaneDistance = 0;

 private:
  eng::Ref<eng::Canvas> canvas_;
};

}  // namespace game

#pragma once
// The root of a UI tree, drawn over the whole screen after the 3D scene. Its rectangle is the
// screen measured in canvas units (screen pixels divided by the scale factor of a CanvasScaler on
// the same object, 1 without one), with its pivot at the centre.
//
// Canvases draw by ascending sort order (equal orders in the order they were enabled), each over
// the ones before; inside a canvas, elements draw in hierarchy order (a parent before its
// children, children in sibling order), so later elements lie on top. A Canvas below another
// Canvas is an ordinary element of the outer one.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/ui/Rect.h"

namespace eng {

class Canvas final : public Component {
 public:
  ENG_COMPONENT(Canvas)

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  Vector2 screenSize() const;
  // The canvas's size in canvas units.
  Vector2 size() const;
  RectFrame RootFrame() const;
  bool isRootCanvas() const;

  Vector2 ScreenToCanvas(Vector2 screen) const;  // canvas units, bottom-left 0, 0
  Vector2 CanvasToScreen(Vector2 canvas) const;

  // The layout pass: every RectTransform of the tree writes its placement into its Transform.
  // Runs when the canvas is enabled and when the screen or the scale changes.
  void UpdateLayout();
  // Whether the screen or the scale changed since the last layout pass.
  bool LayoutOutdated() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void LayoutChildren(const RectFrame& frame, Transform& t);

  int sortingOrder_ = 0;
  Vector2 laidOutScreen_;
  float laidOutScale_ = 0;
};

}  // namespace eng

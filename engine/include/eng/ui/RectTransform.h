#pragma once
// The rectangle of a UI element, a component beside the object's Transform.
//
// The rectangle is laid out inside the parent's rectangle: the anchors (fractions 0..1 of the
// parent's rectangle, min and max) give a reference area, `sizeDelta` is added to the area's
// size, and the element's pivot (a fraction 0..1 of its own rectangle) sits `anchoredPosition`
// away from the anchor point (the point of the reference area at the pivot's fractions).
// The top of a tree is a root Canvas, whose rectangle is the whole canvas; an object without a
// RectTransform takes its parent's rectangle, moved by its local position.
//
// The Transform carries the same placement: its local position is the pivot's place in the
// parent's own space (whose origin is the parent's pivot), and its local scale (x, y) scales the
// element and its children around the pivot. Other code may move UI elements through the
// Transform (tweens, screen placement); such a move wins over the stored anchored position
// until the next layout pass, which takes it over. Rotation is not part of UI layout.
#include <optional>
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/ui/Rect.h"

namespace eng {

class Canvas;
class GameObject;

class RectTransform final : public Component {
 public:
  ENG_COMPONENT(RectTransform)

  // A new UI element under `parent`: 100 x 100 units, centred in it.
  static RectTransform& Create(std::string name, Transform& parent);
  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Sets sizeDelta so that the rectangle has this size under the parent's current rectangle.
  void SetSize(Vector2 size);
  // Fills the parent's rectangle (anchors 0..1, no size delta, centred).
  void Stretch();

  // The element's rectangle in its own space, relative to its pivot, in canvas units.
  Rect rect() const;
  // Where the element lies on the screen.
  RectFrame frame() const;
  // The rectangle in screen pixels (origin bottom-left).
  Rect screenRect() const { return frame().ScreenRect(); }
  // The rectangle in canvas units (the canvas's bottom-left is 0, 0).
  Rect canvasRect() const;
  // The root canvas this element belongs to; null when it is under none.
  Canvas* canvas() const;

  // A screen point in the element's own space (relative to its pivot); empty when the element
  // has no extent on an axis.
  std::optional<Vector2> ScreenPointToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const { return screenRect().Contains(screen); }

  // The layout pass for this element: takes over a move made through the Transform, and writes
  // the placement the anchors imply into the Transform's local position (z kept).
  void ApplyToTransform();
  void ApplyToTransform(const Rect& parentLocal) { Sync(parentLocal); }

  // The frame of any object of a UI tree, and of a child from its parent's frame (for walks
  // over a whole tree without recomputing the parents).
  static RectFrame FrameOf(const Transform& t);
  static RectFrame ChildFrame(const RectFrame& parent, const Transform& child);
  // The frame of the screen itself, for objects under no canvas.
  static RectFrame ScreenFrame();

 private:
  Vector2 AnchorReference(const Rect& parentLocal) const;
  Vector2 PivotInParent(const Rect& parentLocal) const;
  Vector2 SizeIn(const Rect& parentLocal) const;
  Rect ParentLocalRect() const;
  bool MovedFromOutside() const;
  void Sync(const Rect& parentLocal);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  // The transform's local (x, y) as this component last wrote or took it; a different value
  // means other code moved the element. A new element sits at 0, 0, so only a position given
  // before the RectTransform was added counts as such a move.
  Vector2 syncedLocal_;
};

}  // namespace eng

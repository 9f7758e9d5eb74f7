#pragma once
// A scroll view: its content rectangle is dragged inside a viewport rectangle, horizontally,
// vertically or both. Past the content's ends an elastic view stretches with resistance and
// springs back after the release; a clamped one stops at the ends. With inertia the content
// glides on after a release and slows down (decelerationRate is the fraction of the speed left
// after one second). normalizedPosition is 0 with the content's left (bottom) edge at the
// viewport's, 1 with its right (top) edge at the viewport's.
//
// A drag starts once the pointer has moved past the event path's drag threshold, so a tap on a
// button inside the content is still a click; a drag over a button takes the pointer from it.
// The content follows the finger from where it went down. Motion runs on unscaled time.
#include "eng/core/Component.h"
#include "eng/core/Object.h"
#include "eng/ui/PointerHandler.h"
#include "eng/ui/Rect.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEvent.h"

namespace eng {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component, public PointerHandler {
 public:
  ENG_COMPONENT(ScrollRect)
  ScrollRect() = default;
  ScrollRect(const ScrollRect& o)
      : Component(o),
        PointerHandler(o),
        content_(o.content_),
        viewport_(o.viewport_),
        horizontal_(o.horizontal_),
        vertical_(o.vertical_),
        movement_(o.movement_),
        elasticity_(o.elasticity_),
        inertia_(o.inertia_),
        deceleration_(o.deceleration_) {}

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_ = Ref<RectTransform>(r); }
  // The viewport; the scroll view's own rectangle unless set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = Ref<RectTransform>(r); }

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  ScrollMovement movementType() const { return movement_; }
  void SetMovementType(ScrollMovement m) { movement_ = m; }
  // Seconds the elastic spring takes to bring the content back.
  float elasticity() const { return elasticity_; }
  void SetElasticity(float s) { elasticity_ = s; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  // Raised with the normalized position whenever the content moves.
  UIEvent<Vector2> onValueChanged;

  bool HandlesDrag() const override { return true; }
  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void LateUpdate() override;
  void OnDisable() override;
  void RemapRefs(RefRemap& remap) override;

 private:
  struct Bounds {
    Rect view, content;  // in the content's parent space
  };
  bool GetBounds(Bounds& out) const;
  // How far the content must move to sit within the viewport after moving by `delta`.
  Vector2 Offset(const Bounds& b, Vector2 delta) const;
  Vector2 ParentScale() const;
  void MoveContentTo(Vector2 anchored);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace eng

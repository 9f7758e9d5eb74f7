/*
 * Scrolls a content rectangle behind a viewport by dragging, gliding and springing back. GetBounds
 * measures both rectangles in the space of the content's parent, Offset tells how far the content
 * must go to cover the view again, and MoveContentTo writes the new anchored position. A drag
 * places the content straight from the pointer; LateUpdate derives velocity_ from that movement
 * and uses it once the drag has ended. LateUpdate also reports movement, whatever caused it, by
 * comparing the position with prevPosition_.
 */
#include "eng/ui/ScrollRect.h"

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/ui/RectTransform.h"

namespace eng {
namespace {

float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Pulling past the end moves the content less and less: never more than the viewport's size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = overStretching < 0 ? -1.f : 1.f;
  // Pulling 100 past the end of a 100-unit view gives (1 - 1 / 1.55) * 100, so about 35.5 units
  // show.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}

Rect ToLocal(const RectFrame& f, const Rect& screen) {
  Vector2 a = f.ToLocal(screen.min()), b = f.ToLocal(screen.max());
  // The corners are sorted again because a negative scale swaps them.
  return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

// Anchored positions are in the parent's units, so pointer movement in pixels must be divided by
// this scale.
Vector2 ScrollRect::ParentScale() const {
  Transform* p = content_ ? content_->transform().parent() : nullptr;
  return p ? RectTransform::FrameOf(*p).scale : Vector2{1, 1};
}

// Fills `out` only when it returns true; content and a viewport are both needed.
bool ScrollRect::GetBounds(Bounds& out) const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return false;
  Transform* p = c->transform().parent();
  RectFrame pf = p ? RectTransform::FrameOf(*p) : RectTransform::ScreenFrame();
  out.view = ToLocal(pf, v->screenRect());
  out.content = ToLocal(pf, c->screenRect());
  // Content smaller than the viewport counts as viewport-sized around its pivot, so it rests
  // where its pivot puts it instead of being pushed against one edge.
  Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float view = Axis(out.view.size(), a), size = Axis(out.content.size(), a);
    float excess = view - size;
    if (excess <= 0) continue;
    // View 100 and content 40 starting at 30 with pivot 0.5: the excess is 60, so the start moves
    // to 0 and the content counts as 0 to 100.
    float lo = Axis(out.content.min(), a) - excess * Axis(pivot, a);
    if (a == 0) out.content = Rect(lo, out.content.y, view, out.content.height);
    else out.content = Rect(out.content.x, lo, out.content.width, view);
  }
  return true;
}

// Returns the correction needed after moving the content by `delta`. View 0 to 100 and content 0
// to 300 moved by 20 leave a gap at the start, so the result is -20. Axes that do not scroll stay
// at 0.
Vector2 ScrollRect::Offset(const Bounds& b, Vector2 delta) const {
  Vector2 offset;
  if (movement_ == ScrollMovement::Unrestricted) return offset;
  Vector2 min = b.content.min() + delta, max = b.content.max() + delta;
  bool on[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!on[a]) continue;
    // GetBounds makes the content at least as large as the view, so a gap can open at one end
    // only.
    if (Axis(min, a) > Axis(b.view.min(), a)) Axis(offset, a) = Axis(b.view.min(), a) - Axis(min, a);
    else if (Axis(max, a) < Axis(b.view.max(), a)) Axis(offset, a) = Axis(b.view.max(), a) - Axis(max, a);
  }
  return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  if (!horizontal_) anchored.x = cur.x;
  if (!vertical_) anchored.y = cur.y;
  if (anchored != cur) c->SetAnchoredPosition(anchored);
}

// Stops a glide that is still running.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content_ || !isActiveAndEnabled()) return;
  dragging_ = true;
  // Measured from the press point, so movement made before the drag began counts too.
  pointerStart_ = e.pressPosition;
  contentStart_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* c = content_.get();
  if (!dragging_ || !c) return;
  Vector2 scale = ParentScale();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.f; };
  // The whole distance since the press, not a step since the last event, so rounding and clamping
  // do not add up.
  Vector2 moved = e.position - pointerStart_;
  Vector2 position = contentStart_ + Vector2{div(moved.x, scale.x), div(moved.y, scale.y)};
  Bounds b;
  if (GetBounds(b)) {
    Vector2 offset = Offset(b, position - c->anchoredPosition());
    // Go fully back to the edge first; elastic movement then gives part of the overshoot back,
    // while clamped movement stays here.
    position = position + offset;
    if (movement_ == ScrollMovement::Elastic) {
      for (int a = 0; a < 2; ++a)
        if (Axis(offset, a) != 0) Axis(position, a) -= RubberDelta(Axis(offset, a), Axis(b.view.size(), a));
    }
  }
  MoveContentTo(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  // dt is a divisor further down, so a frame without elapsed time is skipped.
  if (dt <= 0) return;
  Bounds b;
  if (!GetBounds(b)) return;
  Vector2 offset = Offset(b, {});
  bool on[2] = {horizontal_, vertical_};
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (!on[a]) {
        Axis(velocity_, a) = 0;
        continue;
      }
      float& v = Axis(velocity_, a);
      if (movement_ == ScrollMovement::Elastic && Axis(offset, a) != 0) {
        float p = Axis(position, a);
        // Springs towards the edge and updates v through the reference. The floor keeps the
        // smoothing time above zero.
        Axis(position, a) = mathf::SmoothDamp(p, p + Axis(offset, a), v, std::max(elasticity_, 1e-4f), dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia_) {
        // deceleration_ is the share of speed left after one second, whatever the frame rate: with
        // 0.25, a speed of 100 is 50 after half a second.
        v *= std::pow(deceleration_, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(position, a) += v * dt;
      } else {
        v = 0;
      }
    }
    // Cuts the planned step off at the edge before it is written, so clamped content does not
    // overshoot for a frame.
    if (movement_ == ScrollMovement::Clamped) position = position + Offset(b, position - c->anchoredPosition());
    MoveContentTo(position);
  }
  Vector2 now = c->anchoredPosition();
  if (dragging_ && inertia_ && hasPrev_) {
    Vector2 measured = (now - prevPosition_) / dt;
    // Blends the measured speed in over several frames, so one jerky frame does not decide the
    // glide: dt 0.02 gives a weight of 0.2, and from 0.1 on the measurement replaces the old
    // value.
    float k = std::min(dt * 10, 1.f);
    velocity_ = velocity_ + (measured - velocity_) * k;
  }
  if (!hasPrev_ || now != prevPosition_) {
    // The first pass only records the position. If a listener moves the content, the next pass
    // sees the difference and reports it.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
  }
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return {};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = Axis(b.content.size(), a) - Axis(b.view.size(), a);
    float viewMin = Axis(b.view.min(), a), contentMin = Axis(b.content.min(), a);
    if (hidden <= 1e-4f) Axis(out, a) = viewMin > contentMin ? 1.f : 0.f;
    else Axis(out, a) = (viewMin - contentMin) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* c = content_.get();
  Bounds b;
  if (!c || !GetBounds(b)) return;
  Vector2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float hidden = Axis(b.content.size(), a) - Axis(b.view.size(), a);
    if (hidden <= 1e-4f) continue;  // the content fits: nothing to scroll on this axis
    // Inverts normalizedPosition: with 200 hidden units, 0.25 puts the content's start 50 before
    // the view's. p is not clamped, so values outside 0 to 1 go past the ends.
    float wantedMin = Axis(b.view.min(), a) - Axis(p, a) * hidden;
    Axis(position, a) += wantedMin - Axis(b.content.min(), a);
  }
  MoveContentTo(position);
  // A leftover glide would carry the content away from the requested place.
  velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

void ScrollRect::RemapRefs(RefRemap& remap) {
  remap(content_);
  remap(viewport_);
}

}  // namespace eng

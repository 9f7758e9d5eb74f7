/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Values
 * from code and from the pointer meet in Set, which constrains them, redraws and then notifies.
 * The pointer path first turns a screen position into a 0 to 1 share of the track.
 */
#include "eng/ui/Slider.h"

#include <cmath>

#include "eng/core/GameObject.h"
#include "eng/ui/RectTransform.h"

namespace eng {

float Slider::Constrain(float v) const {
  // The limits may be given in reverse, and std::clamp needs them in order.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = Constrain(v);
  // Compared after constraining, so dragging beyond an end or within one whole step raises no
  // event.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early when the value is unchanged, yet its place in the range has moved: 5 in 0 to
  // 10 sits at 0.5, but in 4 to 10 at about 0.17.
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // A range without length would mean dividing by zero.
  if (min_ == max_) return 0;
  return mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) n = 0;
  SetValue(min_ + (max_ - min_) * mathf::Clamp01(n));
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fill_ = Ref<RectTransform>(r);
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
  handle_ = Ref<RectTransform>(r);
  UpdateVisuals();
}

bool Slider::horizontal() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
}
bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  auto on = [axis](Vector2 v, float a) {
    (axis == 0 ? v.x : v.y) = a;
    return v;
  };
  if (RectTransform* f = fill_.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    // The fill grows from the far end: at 0.3 it covers 0.7 to 1.
    if (reversed()) lo = on(lo, 1 - n);
    else hi = on(hi, n);
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handle_.get()) {
    float at = reversed() ? 1 - n : n;
    // Both anchors share one point along the slider and span the parent across it.
    h->SetAnchors(on({0, 0}, at), on({1, 1}, at));
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  RectTransform* track = nullptr;
  auto parentRect = [](RectTransform* r) -> RectTransform* {
    Transform* p = r ? r->transform().parent() : nullptr;
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  };
  // Measure against the area the handle moves in, then the fill's parent, then the slider itself,
  // so that the handle lands under the pointer.
  if (handle_) track = parentRect(handle_.get());
  if (!track && fill_) track = parentRect(fill_.get());
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  Rect r = track->screenRect();
  float span = horizontal() ? r.width : r.height;
  if (span <= 0) return;
  float t = horizontal() ? (screen.x - r.x) / span : (screen.y - r.y) / span;
  t = mathf::Clamp01(t);
  // A track starting at 100 and 200 wide with the pointer at 150 gives 0.25, or 0.75 when
  // reversed.
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::Pressed(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::RemapRefs(RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(fill_);
  remap(handle_);
}

}  // namespace eng

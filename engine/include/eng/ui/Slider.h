#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a handle rectangle and set
// by pressing or dragging along the slider's track. The value is always clamped to the range
// and, with wholeNumbers, rounded to a whole number (halves away from zero); NaN counts as the
// minimum. onValueChanged is raised whenever the value actually changes, whether by a drag or by
// code (SetValueWithoutNotify is the silent way).
//
// The track is the rectangle of the handle's parent when there is a handle, else of the fill's
// parent, else the slider's own. The slider keeps the fill and handle anchored to the value.
#include "eng/core/Object.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Selectable.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  ENG_COMPONENT(Slider)
  Slider() = default;
  Slider(const Slider& o)
      : Selectable(o),
        min_(o.min_),
        max_(o.max_),
        whole_(o.whole_),
        value_(o.value_),
        direction_(o.direction_),
        fill_(o.fill_),
        handle_(o.handle_) {}

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each re-clamps the value, raising onValueChanged when that changes it.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  RectTransform* fillRect() const { return fill_.get(); }
  RectTransform* handleRect() const { return handle_.get(); }
  void SetFillRect(RectTransform* r);
  void SetHandleRect(RectTransform* r);

  UIEvent<float> onValueChanged;

  bool HandlesDrag() const override { return true; }
  bool DragStartsAtPress() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

  void OnEnable() override;
  void RemapRefs(RefRemap& remap) override;

 protected:
  void Pressed(const PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);
  bool horizontal() const;
  bool reversed() const;

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace eng

// Slider values: clamping, whole numbers, change events from code and from the pointer.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "eng/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::Counts;
using ui_test::UiFixture;

namespace {

// Drives one slider through code and through the pointer, and checks its value, its change events
// and the place of its fill and handle. The fixture builds a track 1000 units wide from x 40, so a
// pointer at 40 + 1000 * v stands for the value v while the range is 0..1. The change listener is
// added last in SetUp, so the changes list holds just what a test body causes. That list keeps
// growing through a test unless it is cleared.
struct SliderFixture : UiFixture {
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;

  void SetUp() override {
    UiFixture::SetUp();
    // A track 1000 units wide at x 40..1040, y 500..540, with a fill area and a handle area.
    RectTransform& root = Box("Slider", {40, 500, 1000, 40});
    root.gameObject().AddComponent<Image>();
    slider = &root.gameObject().AddComponent<Slider>();
    RectTransform& fillArea = RectTransform::Create("Fill Area", root.transform());
    fillArea.Stretch();
    fill = &RectTransform::Create("Fill", fillArea.transform());
    fill->Stretch();
    RectTransform& handleArea = RectTransform::Create("Handle Slide Area", root.transform());
    handleArea.Stretch();
    handle = &RectTransform::Create("Handle", handleArea.transform());
    handle->SetSizeDelta({20, 0});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
};

}  // namespace

TEST_F(SliderFixture, CodeSettingRaisesTheChangeOnlyWhenTheValueChanges) {
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);
  EXPECT_EQ(changes, (std::vector<float>{0.25f})) << "raised once, with the new value";
  slider->SetValue(5);
  EXPECT_EQ(slider->value(), 1.f) << "clamped to the maximum";
  // The value is already 1 from the clamped 5, and 9 clamps to 1 as well, so the comparison with
  // the old value has to come after clamping.
  slider->SetValue(9);
  EXPECT_EQ(changes.size(), 2u) << "clamped to the same value: no change";
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(slider->value(), 0.f) << "NaN counts as the minimum";
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.f, 0.f})) << "the silent set raised nothing";

  // The held 0.5 falls below the new minimum and moves up to 0.75. Unlike the silent set before
  // it, this raises an event.
  slider->SetMinValue(0.75f);
  EXPECT_EQ(slider->value(), 0.75f) << "a new range re-clamps the value";
  EXPECT_EQ(changes.back(), 0.75f) << "and that change is raised";
}

TEST_F(SliderFixture, WholeNumbersRoundEveryValue) {
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  struct Case {
    float set, stored;
  } cases[] = {{2.4f, 2}, {2.5f, 3}, {2.6f, 3}, {-3, 0}, {11, 10}, {9.49f, 9}};
  for (const Case& c : cases) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.stored) << "set " << c.set;
  }
  // Rounding has to be off for the slider to hold 0.6. Clearing the list afterwards leaves only
  // the event that comes from turning rounding back on.
  slider->SetWholeNumbers(false);
  slider->SetValue(0.6f);
  changes.clear();
  slider->SetWholeNumbers(true);
  EXPECT_EQ(slider->value(), 1.f) << "turning whole numbers on rounds the held value";
  EXPECT_EQ(changes, (std::vector<float>{1.f}));
}

TEST_F(SliderFixture, FillAndHandleFollowTheValue) {
  slider->SetMaxValue(4);
  slider->SetValue(1);
  EXPECT_FLOAT_EQ(fill->canvasRect().width, 250) << "a quarter of the track";
  EXPECT_FLOAT_EQ(handle->canvasRect().center().x, 40 + 250);
  slider->SetDirection(SliderDirection::RightToLeft);
  // At a value of 1 out of 4 the fill is still 250 wide but now ends at the right edge, covering x
  // 790..1040, and the handle sits on its left edge.
  EXPECT_FLOAT_EQ(fill->canvasRect().x, 40 + 750) << "fills from the right";
  EXPECT_FLOAT_EQ(handle->canvasRect().center().x, 40 + 750);
}

TEST_F(SliderFixture, PressAndDragSetTheValueThroughTheEventPath) {
  Counts counts;
  counts.Watch(*slider);
  Down({40 + 250, 520});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "the press sets the value where it lands";
  Move({40 + 750, 520});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "the drag follows the pointer";
  // The pointer is past the right end and also far above the track, yet the drag still owns the
  // slider and the value stops at 1.
  Move({2000, 900});
  EXPECT_FLOAT_EQ(slider->value(), 1.f) << "beyond the end, the end";
  Up({2000, 900});
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.f}));
  EXPECT_EQ(counts.click, 0) << "a drag is no tap";
  EXPECT_EQ(counts.up, 1);

  // An on/off switch: whole numbers 0..1, tapped.
  slider->SetValue(0);
  slider->SetWholeNumbers(true);
  // The tap lands at 0.8 of the track, which rounds to 1.
  Tap({40 + 800, 520});
  EXPECT_EQ(slider->value(), 1.f) << "a tap on the right half turns it on";
  EXPECT_EQ(counts.click, 1) << "a tap still clicks";

  slider->SetInteractable(false);
  // This point is 0.1 of the track and would round to 0, so a value that stays 1 shows that the
  // tap was ignored.
  Tap({40 + 100, 520});
  EXPECT_EQ(slider->value(), 1.f) << "a non-interactable slider does not move";
  EXPECT_EQ(counts.click, 1);
}

// A horizontal carousel of three full-width panels in a scroll view.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/ui/RectMask2D.h"
#include "eng/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::Counts;
using ui_test::UiFixture;

namespace {

// Builds a view 1080 units wide over a strip three times that width, with one button panel per
// view width, and checks how drags, flings, elastic ends and normalized positions move the strip.
// The fixture wires the scroll component to the strip, and the tests read the outcome through X(),
// the strip's anchored x, which is 0 at the first panel and -2160 at the last. Drag runs an engine
// frame after each pointer step, while a bare Down, Move and Up shows the effect of the pointer
// events alone.
struct CarouselFixture : UiFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* panelButton = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    RectTransform& view = Box("Carousel", {0, 600, 1080, 800});
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask2D>();
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    content = &Box("Content", view.transform(), {0, 0, 3 * 1080, 800});
    for (int i = 0; i < 3; ++i) {
      // Each panel leaves 140 units free on both sides. Panel0 covers canvas x 140..940 and y
      // 700..1300, so the presses at y 1000 land on it.
      Button& b = MakeButton("Panel" + std::to_string(i), content->transform(), {i * 1080.f + 140, 100, 800, 600});
      if (i == 0) panelButton = &b;
    }
    scroll->SetContent(content);
    scroll->SetVertical(false);
  }

  float X() const { return content->anchoredPosition().x; }
  void Drag(Vector2 from, Vector2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps i / steps from being an integer division, which would give 0 for every step
      // but the last.
      Move(from + (to - from) * (static_cast<float>(i) / steps));
      engine.Frame();
    }
    Up(to);
  }
};

}  // namespace

TEST_F(CarouselFixture, DraggingMovesTheContentWithTheFingerAndTakesTheClick) {
  scroll->SetInertia(false);
  Counts c;
  c.Watch(*panelButton);
  Down({540, 1000});
  Move({535, 1003});
  EXPECT_EQ(X(), 0) << "within the drag threshold nothing scrolls";
  // 540 to 40 is 500 units, counted from the press and not from the earlier small move, which
  // would give 495.
  Move({40, 1100});
  EXPECT_FLOAT_EQ(X(), -500) << "the content follows the finger from where it went down";
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "not a vertical scroll";
  EXPECT_FALSE(panelButton->isPressed()) << "the drag took the press from the panel";
  Up({40, 1100});
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.click, 0) << "a drag is not a click of the panel under it";
  // The hidden part is 3 * 1080 - 1080 = 2160 units wide.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 500.f / 2160.f, 1e-5f);

  Tap({200, 1000});  // the first panel now spans -360..440
  EXPECT_EQ(c.click, 1) << "a tap on the panel still clicks it";
}

TEST_F(CarouselFixture, NormalizedPositionSpansTheHiddenPart) {
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(X(), -2160) << "the last panel fills the view";
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(X(), -1080) << "the middle panel";
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.5f);
}

TEST_F(CarouselFixture, ElasticEndsStretchAndSpringBack) {
  scroll->SetInertia(false);
  Down({300, 1000});
  Move({600, 1000});
  float pulled = X();
  EXPECT_GT(pulled, 0) << "pulled past the first panel";
  EXPECT_LT(pulled, 300) << "with resistance";
  Up({600, 1000});
  // The frame limit makes a spring that never settles fail the next check instead of hanging the
  // test.
  for (int i = 0; i < 120 && X() > 0.01f; ++i) engine.Frame();
  EXPECT_NEAR(X(), 0, 0.01f) << "springs back to the start";

  scroll->SetMovementType(ScrollMovement::Clamped);
  Down({300, 1000});
  Move({600, 1000});
  EXPECT_NEAR(X(), 0, 1e-3f) << "a clamped view stops at its end";
  Up({600, 1000});
}

TEST_F(CarouselFixture, AFlingGlidesOnAndSlowsDown) {
  Drag({900, 1000}, {500, 1000}, 4);  // 400 units in 4 frames
  float released = X();
  ASSERT_LT(scroll->velocity().x, -1000) << "measured while dragging";
  engine.Frame();
  float after = X();
  EXPECT_LT(after, released) << "keeps moving after the release";
  for (int i = 0; i < 600 && scroll->velocity().x != 0; ++i) engine.Frame();
  EXPECT_EQ(scroll->velocity().x, 0) << "comes to rest";
  EXPECT_GE(X(), -2160 - 0.5f) << "within the content (the elastic end brings it back)";

  // A finger on the gliding content stops it.
  Drag({900, 1000}, {500, 1000}, 4);
  // The content must still be gliding here, or the zero velocity after the press would prove
  // nothing.
  ASSERT_NE(scroll->velocity().x, 0);
  Down({540, 1000});
  EXPECT_EQ(scroll->velocity().x, 0);
  Up({540, 1000});
}

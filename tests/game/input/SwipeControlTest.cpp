// The swipe pager: where a release snaps (by distance, by the projected position, halves to the
// even page, clamped to the pages), the pointer's tap rule, the pull limit past the ends, the
// glide on real time, and input switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Touches.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIDrawList.h"
#include "game/input/SwipeControl.h"

using namespace eng;
using game::SwipeControl;

namespace {

enum class Path { Touch, Pointer, Both };

struct SwipeControlTest : ::testing::Test {
  Engine engine;
  SwipeControl* pager = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }
  void TearDown() override { Log::SetEcho(true); }

  // A pager that starts on `page` (its configured current page is its start page too).
  SwipeControl& Make(float itemWidth, int maxValue, int page = 0) {
    pager = &GameObject::Create("Pager").AddComponent<SwipeControl>();
    pager->itemWidth = itemWidth;
    pager->maxValue = maxValue;
    pager->currentValue = page;
    pager->startValue = page;
    engine.Frame();
    return *pager;
  }

  void Press(Path path, float x) {
    Touches::Current()->SetTouchDrivesMouse(path == Path::Both);
    if (path == Path::Pointer) Touches::MouseDown(0, {x, 500});
    else Touches::Down(0, {x, 500});
    engine.Frame();
  }
  void MoveTo(Path path, float x) {
    if (path == Path::Pointer) Touches::MouseMove({x, 500});
    else Touches::Move(0, {x, 500});
    engine.Frame();
  }
  void Release(Path path, float x) {
    if (path == Path::Pointer) Touches::MouseUp(0, {x, 500});
    else Touches::Up(0, {x, 500});
    engine.Frame();
  }
  // Presses at `from`, moves to `to` in one frame, holds still there for `holdFrames` frames and
  // lets go at `to`. Holding five frames or more leaves no speed in the release.
  void Drag(Path path, float from, float to, int holdFrames = 6) {
    Press(path, from);
    MoveTo(path, to);
    for (int i = 0; i < holdFrames; ++i) engine.Frame();
    Release(path, to);
  }
};

}  // namespace

TEST_F(SwipeControlTest, ReleaseWithoutSpeedSnapsByTheProjectedPosition) {
  struct Case {
    Path path;
    float itemWidth;
    float pixelsLeft;
    int expected;
  };
  const Case cases[] = {
      {Path::Touch, 100, 30, 0},    {Path::Touch, 100, 80, 1},  {Path::Pointer, 100, 30, 0},
      {Path::Pointer, 100, 80, 1},  {Path::Both, 100, 80, 1},   {Path::Touch, 100, 49, 0},
      {Path::Touch, 128, 320, 2},  // 2.5 pages: the even neighbour
      {Path::Touch, 128, 448, 4},  // 3.5 pages
      {Path::Pointer, 128, 320, 2}, {Path::Touch, 100, 160, 2},
  };
  for (const Case& c : cases) {
    SwipeControl& p = Make(c.itemWidth, 5);
    Drag(c.path, 700, 700 - c.pixelsLeft);
    EXPECT_EQ(p.currentValue, c.expected) << "path " << int(c.path) << ", " << c.pixelsLeft << " px of " << c.itemWidth;
    EXPECT_NEAR(p.smoothValue, c.pixelsLeft / c.itemWidth, 1e-5f) << "the position follows the finger";
    DestroyImmediate(&p.gameObject());
  }
}

TEST_F(SwipeControlTest, DragToTheRightFromAPageGoesBack) {
  SwipeControl& p = Make(100, 3, 2);
  Drag(Path::Touch, 300, 380);
  EXPECT_EQ(p.currentValue, 1);
}

TEST_F(SwipeControlTest, PointerTapNeverChangesThePageATouchTapCan) {
  // Configured on page 0 with start page 3: the pager glides from 0 to 3. A release while it is
  // still near 0 projects about 0, far from the target.
  struct Case {
    Path path;
    float releaseX;  // pressed at 500
    int expected;
  };
  const Case cases[] = {
      {Path::Pointer, 497, 3},                           // 3 pixels of pointer are a tap
      {Path::Pointer, 496, 3}, {Path::Pointer, 495, 0},  // 5 pixels are not
      {Path::Touch, 497, 0},                             // a touch release always decides
      {Path::Touch, 500, 0},
  };
  for (const Case& c : cases) {
    pager = &GameObject::Create("Pager").AddComponent<SwipeControl>();
    pager->itemWidth = 100;
    pager->maxValue = 4;
    pager->startValue = 3;
    engine.Frame();
    ASSERT_EQ(pager->currentValue, 3);
    ASSERT_LT(pager->smoothValue, 0.5f);
    Press(c.path, 500);
    Release(c.path, c.releaseX);
    EXPECT_EQ(pager->currentValue, c.expected) << "path " << int(c.path) << ", released at " << c.releaseX;
    DestroyImmediate(&pager->gameObject());
  }
}

TEST_F(SwipeControlTest, FlingsAreClampedToThePagesAndPullsToTheOverPull) {
  // From page 1 of 0..2, a fast fling left projects past page 3; one right projects below 0.
  struct Case {
    std::vector<float> xs;  // press, moves, release
    int expected;
  };
  const Case cases[] = {{{800, 700, 600, 500}, 2}, {{200, 300, 400, 500}, 0}};
  for (const Case& c : cases) {
    SwipeControl& p = Make(100, 2, 1);
    float lowest = p.smoothValue, highest = p.smoothValue;
    Press(Path::Touch, c.xs.front());
    for (size_t i = 1; i + 1 < c.xs.size(); ++i) {
      MoveTo(Path::Touch, c.xs[i]);
      lowest = std::min(lowest, p.smoothValue);
      highest = std::max(highest, p.smoothValue);
    }
    Release(Path::Touch, c.xs.back());
    EXPECT_EQ(p.currentValue, c.expected);
    EXPECT_GE(lowest, -SwipeControl::kOverPull - 1e-6f);
    EXPECT_LE(highest, 2 + SwipeControl::kOverPull + 1e-6f);
    EXPECT_NEAR(c.expected == 2 ? highest : lowest, c.expected == 2 ? 2.12f : -0.12f, 1e-5f)
        << "pulled to the limit and no further";
    DestroyImmediate(&p.gameObject());
  }
}

TEST_F(SwipeControlTest, GlideSettlesOnTheTargetOnRealTimeEvenWhenTheGameIsPaused) {
  SwipeControl& p = Make(100, 4);
  Drag(Path::Touch, 500, 420);
  ASSERT_EQ(p.currentValue, 1);
  Time::SetTimeScale(0);
  engine.Frame();
  EXPECT_GT(p.smoothValue, 0.8f) << "moving on towards page 1 with time stopped";
  engine.RunFrames(120);
  EXPECT_NEAR(p.smoothValue, 1, 1e-3f);
  Time::SetTimeScale(1);

  // A drag held still stops the glide: the position stays where the finger put it.
  Press(Path::Touch, 500);
  MoveTo(Path::Touch, 470);
  engine.RunFrames(30);
  EXPECT_NEAR(p.smoothValue, 1.3f, 1e-4f);
  Release(Path::Touch, 470);
  engine.RunFrames(120);
  EXPECT_NEAR(p.smoothValue, 1, 1e-3f) << "back to its page after a short drag";
}

TEST_F(SwipeControlTest, SetupGlidesFromTheConfiguredPageToTheStartPage) {
  pager = &GameObject::Create("Pager").AddComponent<SwipeControl>();
  pager->itemWidth = 200;
  pager->maxValue = 4;
  pager->currentValue = 4;
  pager->startValue = 1;
  pager->skipAutoSetup = true;
  engine.RunFrames(3);
  EXPECT_EQ(pager->currentValue, 4) << "no set-up of its own";
  EXPECT_FLOAT_EQ(pager->partFactor, 1);
  pager->Setup();
  EXPECT_FLOAT_EQ(pager->partFactor, 0.005f);
  EXPECT_EQ(pager->currentValue, 1);
  engine.Frame();
  EXPECT_GT(pager->smoothValue, 3.5f) << "it glides, it does not jump";
  engine.RunFrames(120);
  EXPECT_NEAR(pager->smoothValue, 1, 1e-3f);
}

TEST_F(SwipeControlTest, InputSwitchedOffLeavesOnlyTheGlide) {
  SwipeControl& p = Make(100, 4);
  Drag(Path::Touch, 500, 400);
  ASSERT_EQ(p.currentValue, 1);
  p.allowInput = false;
  LogCapture log;
  Press(Path::Both, 500);
  MoveTo(Path::Both, 100);
  EXPECT_NEAR(p.smoothValue, 1, 1e-3f) << "the finger does not move it";
  Release(Path::Both, 100);
  EXPECT_EQ(p.currentValue, 1) << "nor does its release";
  EXPECT_FALSE(log.Contains("hit!"));

  p.allowInput = true;
  p.controlEnabled = false;
  const float frozen = p.smoothValue;
  Drag(Path::Touch, 500, 300);
  EXPECT_EQ(p.currentValue, 1) << "a disabled control does nothing at all";
  EXPECT_EQ(p.smoothValue, frozen);
}

TEST_F(SwipeControlTest, EachFingerPressLogsAndFingersPastTheSlotsAreLeftAlone) {
  SwipeControl& p = Make(100, 4);
  LogCapture log;
  Touches::Current()->SetTouchDrivesMouse(false);
  Touches::Down(7, {500, 500});
  engine.Frame();
  Touches::Move(7, {300, 500});
  engine.Frame();
  Touches::Up(7, {300, 500});
  engine.Frame();
  EXPECT_EQ(p.currentValue, 0);
  EXPECT_EQ(log.Count("hit!"), 0);
  Drag(Path::Touch, 500, 420);
  EXPECT_EQ(log.Count("hit!"), 1);
}

TEST_F(SwipeControlTest, DebugLabelSitsBesideTheFirstTouch) {
  SwipeControl& p = Make(100, 4);
  EXPECT_FALSE(p.GetDebugLabel()) << "off unless asked";
  p.debug = true;
  EXPECT_FALSE(p.GetDebugLabel()) << "nothing without a touch";
  Press(Path::Touch, 100);
  auto label = p.GetDebugLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->x, 115);
  EXPECT_EQ(label->y, 1920 - 500 - 60);
  EXPECT_EQ(label->text, "pos : (100.0, 500.0)");

  // Drawn over the screen where the rectangle says: 200 x 100 pixels, its top-left corner 15 to
  // the right of the finger and 60 above it.
  const eng::Text* drawn = p.DrawnDebugLabel();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->text(), "pos : (100.0, 500.0)");
  const eng::Rect r = eng::RectTransform::Of(const_cast<eng::Text*>(drawn)->gameObject()).screenRect();
  EXPECT_NEAR(r.xMin(), 115, 1e-3f);
  EXPECT_NEAR(r.yMax(), 560, 1e-3f);
  EXPECT_NEAR(r.width, 200, 1e-3f);
  EXPECT_NEAR(r.height, 100, 1e-3f);
  bool listed = false;
  std::vector<eng::UIDrawItem> items;
  eng::CollectDrawList(items);
  for (const eng::UIDrawItem& item : items) listed = listed || item.graphic == drawn;
  EXPECT_TRUE(listed) << "the UI draws it";

  MoveTo(Path::Touch, 300);
  EXPECT_EQ(p.DrawnDebugLabel()->text(), "pos : (300.0, 500.0)") << "it follows the finger";
  Release(Path::Touch, 300);
  engine.Frame();
  EXPECT_EQ(p.DrawnDebugLabel(), nullptr) << "gone with the touch";
  Press(Path::Touch, 100);
  p.debug = false;
  engine.Frame();
  EXPECT_EQ(p.DrawnDebugLabel(), nullptr) << "gone when the debug switch is off";
}

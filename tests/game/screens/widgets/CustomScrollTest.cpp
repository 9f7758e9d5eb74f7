// The carousel on a bare engine with three pages in a 600-unit window (pitch 630), driven by the
// primary pointer as a finger drives it: swipes and arrows through the pages and past both ends,
// a short drag that springs back, presses outside the band.
#include <gtest/gtest.h>

#include <string>

#include "eng/core/Engine.h"
#include "eng/input/Touches.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "game/screens/widgets/CustomScroll.h"

namespace {

using game::CustomScroll;

constexpr float kPitch = 630;
constexpr float kInit = 0.8f;
constexpr float kCenter = 1.1f;
constexpr float kMidY = 960;  // inside the band 0.25..0.75 of 1920

struct CustomScrollFixture : ::testing::Test {
  eng::Engine engine;
  CustomScroll* scroll = nullptr;

  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("UI", [](eng::Scene&) {});
    engine.scenes().LoadScene("UI");
    engine.Frame();
    eng::GameObject& root = eng::GameObject::Create("UI");
    root.AddComponent<eng::CanvasScaler>();
    eng::Canvas& canvas = root.AddComponent<eng::Canvas>();

    eng::RectTransform& window = eng::RectTransform::Create("Window", canvas.transform());
    window.SetSizeDelta({600, 900});
    eng::RectTransform& row = eng::RectTransform::Create("Pages", window.transform());
    engine.BeginBuild();
    scroll = &row.gameObject().AddComponent<CustomScroll>();
    for (int k = 0; k < 3; ++k) {
      eng::RectTransform& page = eng::RectTransform::Create("Page" + std::to_string(k), row.transform());
      page.SetSizeDelta({600, 800});
      page.gameObject().AddComponent<eng::Image>();
      scroll->introImages.emplace_back(&page);
    }
    scroll->parentWindow = eng::Ref<eng::GameObject>(window.gameObject());
    scroll->isEnabled = true;
    scroll->initScale = kInit;
    scroll->centerScale = kCenter;
    scroll->mouseYLimit = {0.25f, 0.75f};
    engine.EndBuild();
    engine.Frame();  // Start: the pages are laid out
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  void Press(float x, float y = kMidY) {
    eng::Touches::MouseDown(0, {x, y});
    engine.Frame();
  }
  void MoveTo(float x, float y = kMidY) {
    eng::Touches::MouseMove({x, y});
    engine.Frame();
  }
  void Release(float x, float y = kMidY) {
    eng::Touches::MouseUp(0, {x, y});
    engine.Frame();
  }
  void Settle() { engine.RunFrames(60); }
  // A finger put down in the middle and moved sideways by dx in two steps, then lifted.
  void Drag(float dx, float y = kMidY) {
    Press(540, y);
    MoveTo(540 + dx / 2, y);
    MoveTo(540 + dx, y);
    Release(540 + dx, y);
  }
  float PageX(int k) const { return scroll->introImages[static_cast<size_t>(k)]->anchoredPosition().x; }
  float PageScale(int k) const { return scroll->introImages[static_cast<size_t>(k)]->transform().localScale().x; }

  // The row rests with page `centred` in the middle, drawn larger than the others.
  void ExpectCentred(int centred) {
    EXPECT_EQ(scroll->indexNo, centred);
    EXPECT_NEAR(scroll->screenPosition, -centred * kPitch, 0.01f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(PageX(k), (k - centred) * kPitch, 0.01f) << "page " << k;
      EXPECT_NEAR(PageScale(k), k == centred ? kCenter : kInit, 0.01f) << "page " << k;
    }
  }
};

TEST_F(CustomScrollFixture, StartsWithThePagesInARowAndTheFirstCentred) {
  EXPECT_EQ(scroll->wide, 600.f);
  EXPECT_EQ(scroll->side, "right");
  EXPECT_EQ(scroll->pageCount, 1);
  Settle();
  ExpectCentred(0);
}

// One scenario, a step at a time: each step's result depends on the steps before it.
TEST_F(CustomScrollFixture, SwipesAndArrowsMoveOnePageAndStopAtBothEnds) {
  enum Action { SwipeToNext, SwipeToPrevious, RightArrow, LeftArrow };
  struct Step {
    const char* what;
    Action action;
    int centred;
  };
  const Step steps[] = {
      {"next", SwipeToNext, 1},
      {"next again", SwipeToNext, 2},
      {"next past the last page", SwipeToNext, 2},
      {"right arrow on the last page", RightArrow, 2},
      {"previous", SwipeToPrevious, 1},
      {"next after previous", SwipeToNext, 2},
      {"left arrow", LeftArrow, 1},
      {"left arrow again", LeftArrow, 0},
      {"previous past the first page", SwipeToPrevious, 0},
      {"left arrow on the first page", LeftArrow, 0},
      {"right arrow", RightArrow, 1},
      {"next", SwipeToNext, 2},
      {"previous twice: first", SwipeToPrevious, 1},
      {"previous twice: second", SwipeToPrevious, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.action) {
      case SwipeToNext: Drag(-200); break;
      case SwipeToPrevious: Drag(200); break;
      case RightArrow: scroll->OnRightClick(); break;
      case LeftArrow: scroll->OnLeftClick(); break;
    }
    Settle();
    ExpectCentred(s.centred);
  }
}

TEST_F(CustomScrollFixture, RowFollowsTheFingerUntilTheDragCountsAsASwipe) {
  Settle();
  Press(540);
  MoveTo(520);
  EXPECT_NEAR(scroll->screenPosition, -20, 0.01f) << "the row follows a short drag";
  EXPECT_EQ(scroll->indexNo, 0);
  MoveTo(500);
  EXPECT_EQ(scroll->indexNo, 1) << "the page turns as soon as the drag passes 30 pixels, before the release";
  const float turned = scroll->screenPosition;
  MoveTo(100);
  EXPECT_LT(scroll->screenPosition, turned) << "the snap carries on";
  EXPECT_GT(scroll->screenPosition, -kPitch - 0.01f) << "the finger no longer drags the row";
  Release(100);
  Settle();
  ExpectCentred(1);
}

TEST_F(CustomScrollFixture, ShortDragReleasedSpringsBackToTheCentredPage) {
  struct Case {
    const char* what;
    int startPage;
    float dx;
  };
  const Case cases[] = {
      {"first page, towards the previous", 0, 20},
      {"first page, towards the next", 0, -20},
      {"middle page, just under the threshold", 1, 29},
      {"middle page, towards the next", 1, -29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (scroll->indexNo > c.startPage) scroll->OnLeftClick();
    while (scroll->indexNo < c.startPage) scroll->OnRightClick();
    Settle();
    Press(540);
    MoveTo(540 + c.dx);
    EXPECT_NEAR(scroll->screenPosition, -c.startPage * kPitch + c.dx, 0.01f) << "held, the row is off centre";
    Release(540 + c.dx);
    Settle();
    ExpectCentred(c.startPage);
  }
}

// A tap on an arrow inside the band, or a short drag left pending before it, must not make the
// arrow's drag amount count as a second swipe in the next frame.
TEST_F(CustomScrollFixture, ArrowTurnsOnePageEvenWithATouchPending) {
  struct Case {
    const char* what;
    float pendingDx;  // a drag left before the click
  };
  const Case cases[] = {{"tap on the arrow", 0}, {"short drag, then the arrow", -20}};
  int centred = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(900);
    MoveTo(900 + c.pendingDx);
    Release(900 + c.pendingDx);
    scroll->OnRightClick();
    Settle();
    ExpectCentred(++centred);
  }
  Press(100);
  Release(100);
  scroll->OnLeftClick();
  Settle();
  ExpectCentred(centred - 1);
}

TEST_F(CustomScrollFixture, FirstPressOutsideTheBandDoesNotMoveTheRow) {
  // The band is strictly between 480 and 1440 pixels of the 1920-pixel screen.
  for (float y : {100.f, 480.f, 1440.f, 1800.f}) {
    SCOPED_TRACE(y);
    Drag(-300, y);
    EXPECT_FALSE(scroll->canSwipe);
    EXPECT_EQ(scroll->screenPosition, 0.f);
    EXPECT_EQ(PageX(0), 0.f);
    Settle();
    ExpectCentred(0);
  }
}

TEST_F(CustomScrollFixture, StandsStillWhileNotEnabled) {
  scroll->isEnabled = false;
  Drag(-300);
  Settle();
  EXPECT_EQ(scroll->indexNo, 0);
  EXPECT_EQ(scroll->screenPosition, 0.f);
  EXPECT_EQ(PageX(1), kPitch) << "the pages stay where they were laid out";

  scroll->isEnabled = true;
  Drag(-300);
  Settle();
  ExpectCentred(1);
}

}  // namespace

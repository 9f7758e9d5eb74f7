// Touches as components see them: one phase a frame, taps that never get lost, the order of the
// fingers, ghost events dropped, the first finger as mouse button 0, and the mouse on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/input/Touches.h"

using namespace eng;

namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  // Reached when the value is none of the listed phases; the "?" then shows up in the failed
  // comparison.
  return "?";
}

// Writes what an Update sees: each touch as "id:phase@x,y" and the mouse button 0.
class TouchReader : public Component {
 public:
  ENG_COMPONENT(TouchReader)
  std::vector<std::string> seen;
  void Update() override {
    std::string s;
    for (int i = 0; i < Touches::touchCount(); ++i) {
      const Touch& t = Touches::GetTouch(i);
      // The cast to int drops fractions, so the tests use whole coordinates.
      s += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" + std::to_string(int(t.position.x)) + "," +
           std::to_string(int(t.position.y)) + " ";
    }
    if (Touches::GetMouseButtonDown(0)) s += "mdown ";
    if (Touches::GetMouseButton(0)) s += "mheld ";
    if (Touches::GetMouseButtonUp(0)) s += "mup ";
    seen.push_back(s);
  }
};

struct TouchesTest : ::testing::Test {
  Engine engine;
  TouchReader* reader = nullptr;
  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
    reader = &GameObject::Create("Reader").AddComponent<TouchReader>();
    // This frame and the clear below take away what the new reader saw before the test, so `seen`
    // starts with the test's own first frame.
    engine.Frame();
    reader->seen.clear();
  }
};

}  // namespace

TEST_F(TouchesTest, OneFingerGoesThroughItsPhasesOneAFrame) {
  Touches::Down(0, {10, 20});
  EXPECT_EQ(Touches::touchCount(), 0) << "a finger waits for the next input step";
  engine.Frame();
  // Two moves before one frame give one "moved" touch at the last point. Its delta runs from where
  // the previous frame left the finger: from (10, 20) to (30, 25) is (20, 5).
  Touches::Move(0, {15, 20});
  Touches::Move(0, {30, 25});
  engine.Frame();
  EXPECT_EQ(Touches::GetTouch(0).deltaPosition, (Vector2{20, 5})) << "moves within a frame add up";
  engine.Frame();
  // The release brings its own point, so the ended touch stands at x = 32 with no move before it.
  // In that frame the button reads "mup" without "mheld".
  Touches::Up(0, {32, 25});
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"0:began@10,20 mdown mheld ", "0:moved@30,25 mheld ",
                                                    "0:stationary@30,25 mheld ", "0:ended@32,25 mup ", ""}));
}

TEST_F(TouchesTest, TapBetweenTwoFramesBeginsAndEndsInTwoFrames) {
  // Five events wait in one queue, but a finger shows one phase a frame: frame 1 begins at 100,
  // frame 2 ends at 104, frames 3 and 4 do the same for the second tap, and frame 5 is empty. The
  // move gets no frame of its own, and the second tap waits until the first has ended.
  Touches::Down(0, {100, 100});
  Touches::Move(0, {104, 100});
  Touches::Up(0, {104, 100});
  Touches::Down(0, {300, 300});  // the next tap of the same finger, still in the same poll
  Touches::Up(0, {300, 300});
  engine.RunFrames(5);
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"0:began@100,100 mdown mheld ", "0:ended@104,100 mup ",
                                                    "0:began@300,300 mdown mheld ", "0:ended@300,300 mup ", ""}))
      << "every tap shows its begin at the press point and its end at the release point";
}

TEST_F(TouchesTest, FingersKeepTheOrderTheyBeganAndTheSecondBecomesFirst) {
  // The higher id goes down first, so sorting by id would fail the check on touch 0.
  Touches::Down(3, {1, 1});
  Touches::Down(1, {2, 2});
  engine.Frame();
  ASSERT_EQ(Touches::touchCount(), 2);
  EXPECT_EQ(Touches::GetTouch(0).fingerId, 3) << "the finger that went down first is touch 0";
  Touches::Up(3, {1, 1});
  // Finger 3 is still listed in this frame, as ended; the next one drops it, and finger 1 moves up
  // from index 1 to 0. Code that remembers a finger should therefore keep its id, not its index.
  engine.Frame();
  engine.Frame();
  ASSERT_EQ(Touches::touchCount(), 1) << "an ended touch is gone the frame after";
  EXPECT_EQ(Touches::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Touches::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(TouchesTest, GhostEventsAreDropped) {
  Touches::Move(5, {1, 1});  // never went down
  Touches::Up(6, {1, 1});
  engine.Frame();
  EXPECT_EQ(Touches::touchCount(), 0) << "a move or an up of a finger that is not down makes no touch";
  Touches::Down(0, {1, 1});
  engine.Frame();
  // The second down is ignored as a whole: it neither begins a new touch nor moves the held one to
  // (50, 50).
  Touches::Down(0, {50, 50});  // a repeated down of a held finger
  engine.Frame();
  ASSERT_EQ(Touches::touchCount(), 1);
  EXPECT_EQ(Touches::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Touches::GetTouch(0).position, (Vector2{1, 1}));
}

TEST_F(TouchesTest, MouseFollowsTheFingerThatPressedItUntilItLifts) {
  Touches::Down(0, {10, 10});
  engine.Frame();
  // Finger 1 goes down while finger 0 holds the button, so it shows as a touch but has no part in
  // the mouse.
  Touches::Down(1, {90, 90});
  Touches::Move(0, {20, 10});
  engine.Frame();
  EXPECT_EQ(Touches::mousePosition(), (Vector2{20, 10})) << "the second finger does not take the pointer";
  Touches::Up(0, {20, 10});
  engine.Frame();
  EXPECT_TRUE(Touches::GetMouseButtonUp(0));
  engine.Frame();
  EXPECT_FALSE(Touches::GetMouseButton(0)) << "a finger already down does not press the button again";
  // Finger 1 ends in the same step in which finger 2 begins, and the new finger takes the button
  // at once.
  Touches::Cancel(1);
  Touches::Down(2, {5, 5});
  engine.Frame();
  EXPECT_TRUE(Touches::GetMouseButtonDown(0)) << "a new finger presses it";
  EXPECT_EQ(Touches::mousePosition(), (Vector2{5, 5}));

  Touches::Current()->SetTouchDrivesMouse(false);
  // Finger 2 is lifted first, so that finger 3 comes down with no other finger on the screen, the
  // case that would press the button if the switch were on.
  Touches::Up(2, {5, 5});
  engine.Frame();
  Touches::Down(3, {7, 7});
  engine.Frame();
  EXPECT_FALSE(Touches::GetMouseButtonDown(0)) << "switched off, fingers leave the mouse alone";
}

TEST_F(TouchesTest, MouseButtonsChangeOnceAFrameAndReleaseAllLetsEverythingGo) {
  // The press is taken in the first frame. The release would be a second change of the same button
  // in that frame, so it waits, and the move behind it waits too: the pointer stays at (4, 4),
  // then ends at (8, 4).
  Touches::MouseDown(1, {4, 4});
  Touches::MouseUp(1, {6, 4});
  Touches::MouseMove({8, 4});
  engine.Frame();
  EXPECT_TRUE(Touches::GetMouseButtonDown(1));
  EXPECT_FALSE(Touches::GetMouseButtonUp(1)) << "the release waits for the next frame";
  EXPECT_EQ(Touches::mousePosition(), (Vector2{4, 4})) << "later mouse events keep their order";
  engine.Frame();
  EXPECT_TRUE(Touches::GetMouseButtonUp(1));
  EXPECT_EQ(Touches::mousePosition(), (Vector2{8, 4}));

  Touches::MouseDown(0, {1, 1});
  Touches::Down(0, {2, 2});
  Touches::Down(1, {3, 3});
  engine.Frame();
  // Lets go of the mouse button and both fingers at once. The touches come out as canceled, not
  // ended, so a component can tell this from a real lift, and they stay listed for one frame.
  Touches::Current()->ReleaseAll();
  engine.Frame();
  EXPECT_TRUE(Touches::GetMouseButtonUp(0));
  ASSERT_EQ(Touches::touchCount(), 2);
  EXPECT_EQ(Touches::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Touches::GetTouch(1).phase, TouchPhase::Canceled);
  engine.Frame();
  EXPECT_EQ(Touches::touchCount(), 0);
}

TEST(TouchesEngines, EachEngineHasItsOwnFingers) {
  {
    Engine first;
    // The finger is never lifted, so the first engine goes away with a touch and the mouse button
    // held; the second must start with neither.
    Touches::Down(0, {1, 1});
    first.Frame();
    EXPECT_EQ(Touches::touchCount(), 1);
  }
  Engine second;
  second.Frame();
  EXPECT_EQ(Touches::touchCount(), 0);
  EXPECT_FALSE(Touches::GetMouseButton(0));
}

// The touch interpreter over real ray casts: touched, touching and clicked objects, the swipe
// and pinch tables, drag detection, the layer mask, and the popup flag that freezes it all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "eng/core/Engine.h"
#include "eng/input/Touches.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/Physics.h"
#include "eng/render/Camera.h"
#include "game/input/TouchScript.h"
#include "game/screens/ScreenFade.h"

using namespace eng;
using game::PinchType;
using game::SwipeType;
using game::TouchScript;

namespace {

// A camera at (0, 0, -10) looking along +z at two unit boxes, "A" at the origin and "B" 3 units
// above it, on a 1080 x 1920 screen.
struct TouchScriptTest : ::testing::Test {
  Engine engine;
  TouchScript* touch = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Camera* cam = nullptr;

  void SetUp() override {
    // The results and switches (TouchedObject, Swipe, isPopupPresent and the like) are static and
    // outlive a test's engine. They are reset before each test and again in TearDown, so neither a
    // popup flag nor a stale object carries over.
    TouchScript::ResetShared();
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
    GameObject& camera = GameObject::Create("Camera");
    camera.transform().SetPosition({0, 0, -10});
    // The camera must exist before the TouchScript is added below, because the component looks up
    // its main camera when it wakes.
    cam = &camera.AddComponent<Camera>();
    a = &Box("A", {0, 0, 0});
    b = &Box("B", {0, 3, 0});
    touch = &GameObject::Create("Touch").AddComponent<TouchScript>();
    engine.Frame();
  }
  void TearDown() override { TouchScript::ResetShared(); }

  GameObject& Box(const std::string& name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>();
    return go;
  }
  // The screen point of a world point in front of the camera.
  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 p = cam->WorldToScreenPoint(world, static_cast<float>(engine.screenWidth()),
                                              static_cast<float>(engine.screenHeight()));
    return {p.x, p.y};
  }
  Vector2 OnA() const { return ScreenOf({0, 0, 0}); }
  Vector2 OnB() const { return ScreenOf({0, 3, 0}); }
  // The unit boxes cover y from -0.5 to 0.5 and from 2.5 to 3.5, so a ray through y = -3 misses
  // both.
  Vector2 Empty() const { return ScreenOf({0, -3, 0}); }

  // Press and release get a frame each, so the interpreter sees the start and the end of the touch
  // separately. No move is sent between them: a `to` that differs from `from` arrives with the
  // release alone.
  void Tap(Vector2 from, Vector2 to) {
    Touches::Down(0, from);
    engine.Frame();
    Touches::Up(0, to);
    engine.Frame();
  }
};

}  // namespace

// The boot fade's collider stands in front of the world: while it is on, rays hit nothing; the
// end of the fade-out gives the touches back.
TEST_F(TouchScriptTest, TheFadesColliderCatchesTheRaysWhileItIsOn) {
  game::ScreenFade& fade = GameObject::Create("Fade").AddComponent<game::ScreenFade>();
  engine.Frame();
  ASSERT_EQ(game::ScreenFade::screenFade(), &fade);
  ASSERT_TRUE(fade.colliderEnabled);
  EXPECT_EQ(touch->RaycastScreen(OnA()), nullptr) << "the fade covers the world";
  Tap(OnA(), OnA());
  EXPECT_FALSE(TouchScript::TouchedObject) << "nothing touched behind the fade";
  // Almost transparent already, so one frame of the fade-out is enough to finish it and switch the
  // collider off.
  fade.SetAlpha(0.01f);
  fade.ShowFadeOutEffect();
  engine.Frame();
  EXPECT_FALSE(fade.colliderEnabled) << "the fade-out ended";
  EXPECT_EQ(touch->RaycastScreen(OnA()), a);
  DestroyImmediate(&fade.gameObject());
}

TEST_F(TouchScriptTest, RaysComeFromTheMainCamera) {
  EXPECT_EQ(touch->mainCam.get(), cam) << "found when the component woke";
  EXPECT_EQ(touch->RaycastScreen(OnB()), b);
  EXPECT_EQ(touch->RaycastScreen(Empty()), nullptr);
  cam->transform().SetPosition({0, 3, -10});
  EXPECT_EQ(touch->RaycastScreen({540, 960}), b) << "the ray follows the camera";
  DestroyImmediate(&cam->gameObject());
  EXPECT_EQ(touch->RaycastScreen({540, 960}), nullptr) << "no camera, no hit";
}

TEST_F(TouchScriptTest, TapOnOneObjectClicksItAndTouchEndingElsewhereOnlyTouches) {
  Touches::Down(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::TouchingObject.get(), a) << "held on A";
  Touches::Up(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::TouchingObject.get(), nullptr) << "cleared when the touch ends";
  EXPECT_EQ(TouchScript::TouchedObject.get(), a);
  EXPECT_EQ(TouchScript::ClickedObject.get(), a);

  // The release decides the touched object, while a click needs it to equal the object remembered
  // from the press. Here the press names A and the release B, and the click left by the tap above
  // is cleared.
  Tap(OnA(), OnB());
  EXPECT_EQ(TouchScript::TouchedObject.get(), b);
  EXPECT_EQ(TouchScript::ClickedObject.get(), nullptr) << "begun on A, ended on B: no click";
}

TEST_F(TouchScriptTest, TouchBegunOnEmptySpaceKeepsThePreviousObjectForTheClick) {
  Tap(OnA(), OnA());
  // A press that hits nothing does not overwrite the remembered object, A from the tap before. The
  // later release on A therefore matches it and counts as a click, though this touch began on
  // empty space.
  Touches::Down(0, Empty());
  engine.Frame();
  EXPECT_EQ(TouchScript::ClickedObject.get(), nullptr) << "a new touch clears the click";
  EXPECT_EQ(TouchScript::TouchingObject.get(), nullptr);
  Touches::Up(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::ClickedObject.get(), a) << "currObj still names A from the previous touch";

  touch->ClearCurrTouchObject();
  Tap(Empty(), OnA());
  EXPECT_EQ(TouchScript::ClickedObject.get(), nullptr) << "forgotten, A is only touched";
  EXPECT_EQ(TouchScript::TouchedObject.get(), a);
}

TEST_F(TouchScriptTest, LayerMaskDecidesWhatRaysHit) {
  a->SetLayer(9);
  // One bit per layer: this mask has every bit except 9 and the later one has bit 9 alone, so the
  // same tap goes from missing A to clicking it.
  touch->touchLayer = ~(1u << 9);
  Physics::SyncTransforms();
  Tap(OnA(), OnA());
  EXPECT_EQ(TouchScript::TouchedObject.get(), nullptr) << "A's layer is outside the mask";
  touch->touchLayer = 1u << 9;
  Tap(OnA(), OnA());
  EXPECT_EQ(TouchScript::ClickedObject.get(), a);
}

TEST_F(TouchScriptTest, SwipeClassificationTable) {
  struct Case {
    Vector2 move;
    SwipeType expected;
  };
  // A move of exactly 20 is still SamePosition and 20.5 is a swipe. On an even diagonal the
  // horizontal direction wins: (30, 30) is Right and (-30, -30) is Left.
  const Case cases[] = {
      {{3, 0}, SwipeType::SamePosition}, {{0, -80}, SwipeType::Down},   {{80, 0}, SwipeType::Right},
      {{-80, 40}, SwipeType::Left},      {{40, 80}, SwipeType::Up},     {{20, 0}, SwipeType::SamePosition},
      {{0, 20.5f}, SwipeType::Up},       {{-30, -30}, SwipeType::Left}, {{30, 30}, SwipeType::Right},
      {{0.5f, -25}, SwipeType::Down},
  };
  touch->SwipeSensivity = 20;
  const Vector2 start{500, 500};
  for (const Case& c : cases) {
    EXPECT_EQ(TouchScript::ClassifySwipe(c.move, 20), c.expected) << c.move.x << "," << c.move.y;
    Touches::Down(0, start);
    engine.Frame();
    // Half the way comes as a move and the rest with the release, so the swipe must be measured
    // from press to release. For (0, 20.5) each step is 10.25, below the sensitivity of 20, yet
    // the whole is Up.
    Touches::Move(0, start + c.move * 0.5f);
    engine.Frame();
    Touches::Up(0, start + c.move);
    engine.Frame();
    EXPECT_EQ(TouchScript::Swipe, c.expected) << "through touches: " << c.move.x << "," << c.move.y;
    EXPECT_EQ(touch->UpPosition, c.move);
  }
  // A small sensitivity shows the unit thresholds: 1 pixel up is not "up".
  EXPECT_EQ(TouchScript::ClassifySwipe({0.2f, 1.f}, 0.5f), SwipeType::Down);
  EXPECT_EQ(TouchScript::ClassifySwipe({0.5f, 0.2f}, 0.1f), SwipeType::Left);

  // ClassifySwipe only returns its answer: the Left just above leaves Swipe at Down, the result of
  // the table's last touch.
  engine.RunFrames(3);
  EXPECT_EQ(TouchScript::Swipe, SwipeType::Down) << "the last swipe stays while nothing touches";
  Touches::Down(0, start);
  engine.Frame();
  EXPECT_EQ(TouchScript::Swipe, SwipeType::Down) << "and while the next touch is held";
}

TEST_F(TouchScriptTest, PinchTable) {
  Touches::Down(0, {400, 900});
  Touches::Down(1, {600, 900});
  engine.Frame();
  EXPECT_EQ(touch->InitialDistance, 200) << "measured when the second finger went down";
  EXPECT_EQ(TouchScript::Pinch, PinchType::None) << "no movement yet";

  struct Step {
    float x0, x1;  // the two fingers' new x; NaN holds a finger still
    PinchType expected;
  };
  const float hold = NAN;
  // Both fingers must move in the frame, and their gap is compared with the initial 200, not with
  // the frame before: 220 is Increase, 100 is Decrease. Going back from 100 to 200 equals the
  // start and keeps Decrease, though the gap grew.
  const Step steps[] = {
      {390, 610, PinchType::Increase}, {380, 620, PinchType::Increase},
      {hold, 630, PinchType::None},    {370, hold, PinchType::None},
      {450, 550, PinchType::Decrease}, {400, 600, PinchType::Decrease},  // 200 apart again: equal keeps the last value
      {395, 650, PinchType::Increase},
  };
  for (const Step& s : steps) {
    if (!std::isnan(s.x0)) Touches::Move(0, {s.x0, 900});
    if (!std::isnan(s.x1)) Touches::Move(1, {s.x1, 900});
    engine.Frame();
    EXPECT_EQ(TouchScript::Pinch, s.expected) << s.x0 << " / " << s.x1;
  }
  Touches::Up(1, {600, 900});
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(TouchScript::Pinch, PinchType::None) << "one finger is no pinch";
  // Finger 0 still rests at 395 from the last step, so the new gap is 700 - 395 = 305; moving to
  // 300 and 800 makes it 500, an Increase.
  Touches::Down(1, {700, 900});
  engine.Frame();
  Touches::Move(0, {300, 900});
  Touches::Move(1, {800, 900});
  engine.Frame();
  EXPECT_EQ(touch->InitialDistance, 305) << "a new second finger measures again";
  EXPECT_EQ(TouchScript::Pinch, PinchType::Increase);
  Touches::Current()->ReleaseAll();
  engine.RunFrames(3);
  EXPECT_EQ(TouchScript::Pinch, PinchType::None) << "a cancelled pair is no pinch";
}

TEST_F(TouchScriptTest, PinchKeepsItsValueWithoutTouches) {
  Touches::Down(0, {400, 900});
  Touches::Down(1, {600, 900});
  engine.Frame();
  Touches::Move(0, {300, 900});
  Touches::Move(1, {700, 900});
  engine.Frame();
  ASSERT_EQ(TouchScript::Pinch, PinchType::Increase);
  Touches::Up(0, {300, 900});
  Touches::Up(1, {700, 900});
  engine.Frame();
  EXPECT_EQ(TouchScript::Pinch, PinchType::None) << "the frame of the lift still has touches";
  // Set by hand because Pinch is None already: only a different value can show that frames without
  // touches do not write it.
  TouchScript::Pinch = PinchType::Decrease;
  engine.RunFrames(2);
  EXPECT_EQ(TouchScript::Pinch, PinchType::Decrease) << "with no touch the value is left alone";
}

TEST_F(TouchScriptTest, DragFollowsThePointerAndIsLetGoOnRelease) {
  TouchScript::isDragEnabled = true;
  // Starting on empty space shows that the drag object is picked by what lies under the pointer as
  // it moves, not fixed by the press: it goes from none to A to B.
  Touches::Down(0, Empty());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr);
  Touches::Move(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), a) << "moved onto A";
  const Vector2 nearA = OnA() + Vector2{0, 4};
  Touches::Move(0, nearA);
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), a);
  Touches::Move(0, OnB());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), b);
  Touches::Move(0, Empty());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), b) << "a miss leaves the last dragged object";
  Touches::Up(0, Empty());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr) << "let go on release";

  TouchScript::isDragEnabled = false;
  Touches::Down(0, Empty());
  engine.Frame();
  Touches::Move(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr) << "drag detection is off by default";
}

TEST_F(TouchScriptTest, PopupFreezesTheResultsAndLetsTheDragGo) {
  TouchScript::isDragEnabled = true;
  Tap(OnA(), OnA());
  ASSERT_EQ(TouchScript::Swipe, SwipeType::SamePosition);

  TouchScript::isPopupPresent = true;
  // Without the popup this would touch B and swipe Right by 300 pixels, so the unchanged A and
  // SamePosition below show that the results are frozen.
  Tap(OnB(), OnB() + Vector2{300, 0});
  EXPECT_EQ(TouchScript::ClickedObject.get(), a) << "touches under a popup click nothing";
  EXPECT_EQ(TouchScript::TouchedObject.get(), a);
  EXPECT_EQ(TouchScript::TouchingObject.get(), nullptr);
  EXPECT_EQ(TouchScript::Swipe, SwipeType::SamePosition) << "nor do they swipe";
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr);

  TouchScript::isPopupPresent = false;
  Touches::Down(0, OnB());
  engine.Frame();
  ASSERT_EQ(TouchScript::DragObject.get(), b);
  ASSERT_EQ(TouchScript::TouchingObject.get(), b);
  TouchScript::isPopupPresent = true;
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr) << "a held drag is let go";
  // The move and the release both fall while frozen, so the end of the touch is not acted on and
  // TouchingObject keeps B. ClickedObject is empty because the press on B had cleared it before
  // the popup.
  Touches::Move(0, OnA());
  engine.Frame();
  Touches::Up(0, OnA());
  engine.Frame();
  EXPECT_EQ(TouchScript::DragObject.get(), nullptr);
  EXPECT_EQ(TouchScript::TouchingObject.get(), b) << "frozen as it was when the popup opened";
  EXPECT_EQ(TouchScript::ClickedObject.get(), nullptr);

  TouchScript::isPopupPresent = false;
  Tap(OnB(), OnB());
  EXPECT_EQ(TouchScript::ClickedObject.get(), b) << "closed, touches count again";
}

TEST_F(TouchScriptTest, DestroyedObjectsReadAsNone) {
  Tap(OnA(), OnA());
  // The shared results do not keep the object alive: both named A and both read as null once it is
  // destroyed, so callers must test them before use.
  DestroyImmediate(a);
  EXPECT_EQ(TouchScript::ClickedObject.get(), nullptr);
  EXPECT_EQ(TouchScript::TouchedObject.get(), nullptr);
}

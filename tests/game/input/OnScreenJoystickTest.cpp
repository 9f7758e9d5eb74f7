// The floating joystick: where a press takes it, how its knob turns into the player's axes, the
// centre trailing the finger, one steering finger at a time, and the two images it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/VirtualAxes.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEventSystem.h"
#include "game/input/OnScreenJoystick.h"

using namespace eng;
using game::OnScreenJoystick;

namespace {

// The tests call the joystick's pointer methods directly and read the outcome through VirtualAxes,
// so steering is checked without running a frame; only the drawing test needs further frames, to
// bring its images up to date.
struct OnScreenJoystickTest : ::testing::Test {
  Engine engine{EngineConfig{}};  // a 1080 x 1920 screen
  OnScreenJoystick* stick = nullptr;
  // Radius for the 1080 x 1920 screen, read once in SetUp. It goes stale when a test resizes the
  // screen, so ask stick->radius() again after SetScreenSize.
  float r = 0;

  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Game", [](Scene&) {});
    engine.scenes().LoadScene("Game");
    engine.Frame();
    stick = &OnScreenJoystick::Create();
    r = stick->radius();
  }
  void TearDown() override { Log::SetEcho(true); }

  // Reads the combined value of all sources, not the joystick's share alone: with 0.25 set by
  // "keys", x stays 0.25 after the stick lets go.
  Vector2 Axes() const { return {VirtualAxes::Get("PlayerHorizontal"), VirtualAxes::Get("PlayerVertical")}; }
  // A button of a screen canvas below the joystick's.
  Button& MakeButton(Rect rect) {
    GameObject& go = GameObject::Create("ScreenCanvas");
    go.AddComponent<Canvas>();
    RectTransform& rt = RectTransform::Create("Play", go.transform());
    // With anchors and pivot at (0, 0) the anchored position is the button's lower-left corner and
    // the size delta its size, so `rect` is the screen area covered.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(rect.size());
    rt.SetAnchoredPosition(rect.min());
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }
};

TEST_F(OnScreenJoystickTest, TheRadiusIsAShareOfTheShorterSide) {
  EXPECT_FLOAT_EQ(r, 1080 * stick->radiusShare);
  // No frame runs between the resize and the check, so radius() must work from the current screen
  // size, not from a value stored at creation.
  engine.SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(stick->radius(), 1080 * stick->radiusShare) << "landscape: the height is the shorter side";
}

TEST_F(OnScreenJoystickTest, TheKnobsOffsetSteersWithADeadZone) {
  ASSERT_TRUE(stick->PointerDown(0, {500, 400}));
  EXPECT_TRUE(stick->active());
  EXPECT_EQ(stick->centre(), (Vector2{500, 400})) << "the centre goes where the finger went down";
  EXPECT_EQ(Axes(), (Vector2{0, 0}));

  const float dz = stick->deadZone;
  struct Case {
    Vector2 offset;  // in radii
    Vector2 axes;
  };
  // Past the dead zone the rest of the radius is stretched over 0 to 1, so the axes do not jump at
  // its edge. With a dead zone of 0.2, for example, half a radius gives 0.3 / 0.8 = 0.375.
  const float mid = (0.5f - dz) / (1 - dz);
  // The diagonal row has length 1 and must come through unchanged; a dead zone taken off each axis
  // separately would shrink both parts. It stays last because the source check after the loop
  // expects its 0.8.
  const Case cases[] = {
      {{dz * 0.9f, 0}, {0, 0}},        // inside the dead zone
      {{1, 0}, {1, 0}},                // the rim: full right
      {{0, -1}, {0, -1}},              // screen down is the player's back
      {{0, 0.5f}, {0, mid}},           // halfway: grows from 0 at the dead zone's edge
      {{-0.6f, 0.8f}, {-0.6f, 0.8f}},  // on the rim, diagonal
  };
  for (const Case& c : cases) {
    stick->PointerMove(0, Vector2{500, 400} + c.offset * r);
    EXPECT_NEAR(Axes().x, c.axes.x, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(Axes().y, c.axes.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(stick->centre(), (Vector2{500, 400})) << "within the rim the centre stays";
  }
  EXPECT_FLOAT_EQ(VirtualAxes::Current()->SourceValue("PlayerVertical", OnScreenJoystick::kSource), 0.8f)
      << "it writes its own source";
}

TEST_F(OnScreenJoystickTest, BeyondTheRimTheCentreTrailsSoTurningBackAnswersAtOnce) {
  stick->PointerDown(0, {500, 400});
  stick->PointerMove(0, {500 + 3 * r, 400});
  EXPECT_NEAR(stick->centre().x, 500 + 2 * r, 1e-3f) << "pulled along to one radius behind the finger";
  EXPECT_NEAR(Axes().x, 1.f, 1e-5f);
  // The centre is now at 500 + 2r, so this finger is 0.5r to its left and steers by -(0.5 - dz) /
  // (1 - dz), which is below -0.3 for a dead zone under 2/7. With the centre left at 500 it would
  // still read full right.
  stick->PointerMove(0, {500 + 1.5f * r, 400});
  EXPECT_LT(Axes().x, -0.3f) << "half a radius back already steers the other way";
  EXPECT_EQ(stick->knob(), (Vector2{500 + 1.5f * r, 400})) << "the knob stays under the finger";
}

TEST_F(OnScreenJoystickTest, PressesOnTheUIAndSecondFingersAreLeftAlone) {
  MakeButton({0, 0, 300, 300});
  EXPECT_FALSE(stick->PointerDown(0, {100, 100})) << "a press on a button is the button's";
  EXPECT_FALSE(stick->active());

  EXPECT_TRUE(stick->PointerDown(1, {600, 600}));
  EXPECT_FALSE(stick->PointerDown(2, {800, 800})) << "one finger steers at a time";
  stick->PointerMove(2, {800 + r, 800});
  EXPECT_EQ(Axes(), (Vector2{0, 0})) << "the other finger's moves do nothing";
  stick->PointerUp(2, {800, 800});
  EXPECT_TRUE(stick->active()) << "nor does its release";
  EXPECT_EQ(stick->pointerId(), 1);
}

TEST_F(OnScreenJoystickTest, LettingGoReleasesItsAxesAndLeavesOtherSources) {
  VirtualAxes::Set("PlayerHorizontal", 0.25f, "keys");
  stick->PointerDown(0, {500, 400});
  stick->PointerMove(0, {500 + r, 400});
  EXPECT_FLOAT_EQ(Axes().x, 1.f) << "sources add up and clamp";
  stick->PointerUp(0, {500 + r, 400});
  EXPECT_FALSE(stick->active());
  EXPECT_FLOAT_EQ(Axes().x, 0.25f) << "the keys still steer";
  EXPECT_EQ(stick->value(), (Vector2{0, 0}));

  stick->PointerDown(3, {500, 400});
  stick->PointerMove(3, {500, 400 + r});
  stick->PointerCancel(3);
  EXPECT_FALSE(stick->active()) << "a cancelled touch lets go too";
  EXPECT_FLOAT_EQ(Axes().y, 0.f);

  stick->PointerDown(4, {500, 400});
  stick->PointerMove(4, {500, 400 + r});
  // Disabled in mid-drag with no release to follow: unless this drops the finger and clears its
  // source, the player would keep running forward.
  stick->SetEnabled(false);
  EXPECT_FALSE(stick->active()) << "disabling it lets go";
  EXPECT_FLOAT_EQ(Axes().y, 0.f);
  EXPECT_FALSE(stick->PointerDown(5, {500, 400})) << "a disabled joystick takes nothing";
}

TEST_F(OnScreenJoystickTest, ItDrawsTwoImagesUnderTheFingerThatCatchNothing) {
  Image* base = stick->baseImage();
  Image* knob = stick->knobImage();
  ASSERT_TRUE(base && knob);
  engine.Frame();
  EXPECT_FALSE(base->gameObject().activeInHierarchy()) << "hidden until a finger steers";

  stick->PointerDown(0, {500, 400});
  // Half a radius is within the rim, so the centre stays at y = 400 while the knob moves, which
  // lets the two rectangles be told apart below.
  stick->PointerMove(0, {500, 400 + r * 0.5f});
  engine.Frame();
  ASSERT_TRUE(base->gameObject().activeInHierarchy());
  ASSERT_TRUE(knob->gameObject().activeInHierarchy());
  const Rect b = base->rectTransform()->screenRect();
  const Rect k = knob->rectTransform()->screenRect();
  EXPECT_NEAR(b.center().x, 500, 0.01f);
  EXPECT_NEAR(b.center().y, 400, 0.01f);
  EXPECT_NEAR(b.width, 2 * r, 0.01f);
  EXPECT_NEAR(k.center().y, 400 + r * 0.5f, 0.01f) << "the knob sits under the finger";
  EXPECT_LT(k.width, b.width);
  EXPECT_FALSE(UIEventSystem::Get().IsPointerOverUI({500, 400})) << "its images never catch a pointer";
  EXPECT_GT(stick->gameObject().GetComponent<Canvas>()->sortingOrder(), 0) << "drawn over the screens";

  stick->PointerUp(0, {500, 400});
  engine.Frame();
  EXPECT_FALSE(knob->gameObject().activeInHierarchy());
}

}  // namespace

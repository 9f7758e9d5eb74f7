// The window's input routing (SdlInput) without a display: pointers to the game's hook, the
// touch state and the UI; keys to the keyboard and the key joystick; typing into a focused field;
// the controller's stick; and the focus, whose loss lets go of everything and pauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/input/Touches.h"
#include "eng/input/VirtualAxes.h"
#include "eng/platform/SdlInput.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Image.h"
#include "eng/ui/InputField.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIEventSystem.h"

using namespace eng;

namespace {

// The tests hand-build WindowEvents, pass them to SdlInput::Handle and read the outcome from the
// engine's static input state. Two timings matter. The pointer hook, the UI and the virtual axes
// react inside the call, so they are checked straight after it. Touches and Keyboard are read
// after engine.Frame(), which is why a frame stands between an event and those checks. Losing the
// focus cuts across all of these paths at once.
constexpr const char* kH = SdlInput::kHorizontalAxis;
constexpr const char* kV = SdlInput::kVerticalAxis;

// Members are built in this order and destroyed in reverse, so the engine exists before the input
// and the canvas and outlives the input.
struct WindowInputTest : ::testing::Test {
  Engine engine{EngineConfig{}};  // 1080 x 1920, a canvas without a scaler: units are pixels
  SdlInput input;
  Canvas* canvas = nullptr;
  std::vector<std::string> hook;  // what the game's pointer hook saw

  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("UI", [](Scene&) {});
    engine.scenes().LoadScene("UI");
    engine.Frame();
    canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    input.onPointer = [this](int id, PointerPhase phase, Vector2 at) {
      // Indexed by the value of PointerPhase, so the order here must match the enum. Coordinates
      // are cut to whole numbers, giving entries such as "0 down 150,150".
      static const char* names[] = {"down", "move", "up", "cancel"};
      hook.push_back(std::to_string(id) + " " + names[static_cast<int>(phase)] + " " +
                     std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    };
  }
  void TearDown() override { Log::SetEcho(true); }

  // A button whose rectangle spans (x, y) to (x + w, y + h) in pixels.
  Button& MakeButton(const std::string& name, Rect r) {
    RectTransform& rt = RectTransform::Create(name, canvas->transform());
    // With anchors and pivot all at the bottom-left corner, the anchored position is simply the
    // pixel offset from the canvas's corner. A Rect of {100, 100, 200, 100} therefore covers x 100
    // to 300 and y 100 to 200, and a press at (150, 150) hits it.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.min());
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }

  void Pointer(int id, PointerPhase phase, Vector2 at) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Pointer;
    e.pointerId = id;
    e.phase = phase;
    e.position = at;
    input.Handle(e);
  }
  // Sends the key alone, without the text it would type; tests that type send that through Type.
  void Key(const std::string& name, bool down, bool repeat = false) {
    WindowEvent e;
    e.kind = down ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
    e.key = name;
    e.repeat = repeat;
    input.Handle(e);
  }
  void Plain(WindowEvent::Kind kind) {
    WindowEvent e;
    e.kind = kind;
    input.Handle(e);
  }
  void Type(const std::string& text) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Text;
    e.text = text;
    input.Handle(e);
  }
  // Get returns the sum over all sources, so a zero here means that neither the keys nor the stick
  // contribute, or that they cancel out.
  Vector2 Axes() const { return {VirtualAxes::Get(kH), VirtualAxes::Get(kV)}; }
};

TEST_F(WindowInputTest, PointersReachTheHookFirstThenTheTouchesAndTheUI) {
  Button& b = MakeButton("Play", {100, 100, 200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });

  Pointer(0, PointerPhase::Down, {150, 150});
  EXPECT_TRUE(UIEventSystem::Get().IsPointerDown(0)) << "the UI holds the mouse pointer";
  Pointer(0, PointerPhase::Up, {150, 150});
  EXPECT_EQ(clicks, 1) << "a press and a release on the button click it";
  EXPECT_EQ(hook, (std::vector<std::string>{"0 down 150,150", "0 up 150,150"}));

  // This finger lands outside the button. No frame has run since the mouse tap, so the next one
  // has to report both pointers, including the one already lifted.
  Pointer(2, PointerPhase::Down, {700, 900});
  engine.Frame();
  ASSERT_EQ(Touches::touchCount(), 2) << "fingers show in the touch state from the next frame";
  EXPECT_EQ(Touches::GetTouch(0).fingerId, 0) << "the mouse is finger 0";
  EXPECT_EQ(Touches::GetTouch(0).phase, TouchPhase::Began) << "a tap between two frames begins, then ends";
  EXPECT_EQ(Touches::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Touches::GetTouch(1).position, (Vector2{700, 900}));
  EXPECT_EQ(Touches::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(WindowInputTest, APointerNeverSeenGoingDownIsIgnored) {
  Pointer(3, PointerPhase::Move, {10, 10});
  Pointer(3, PointerPhase::Up, {10, 10});
  EXPECT_TRUE(hook.empty()) << "a move or release without its press (lost while away) is not news";
  EXPECT_TRUE(input.heldPointers().empty());
}

TEST_F(WindowInputTest, KeysGoToTheKeyboardByNameAndRepeatsAreNotPresses) {
  Key("escape", true);
  Key("x", true);
  engine.Frame();
  EXPECT_TRUE(Keyboard::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Keyboard::GetKeyDown(Key::X));
  // The frame above used up the first press, so GetKeyDown could only be true again if the repeat
  // were taken for a new one.
  Key("x", true, /*repeat=*/true);
  engine.Frame();
  EXPECT_FALSE(Keyboard::GetKeyDown(Key::X)) << "the desktop's key repeat is not a new press";
  EXPECT_TRUE(Keyboard::GetKey(Key::X));
  Key("x", false);
  Key("f7", true);  // a key the keyboard has no name for changes nothing
  engine.Frame();
  EXPECT_TRUE(Keyboard::GetKeyUp(Key::X));
}

TEST_F(WindowInputTest, ArrowsAndWasdSteerLikeAStickWithDiagonalsOfLengthOne) {
  struct Case {
    std::vector<const char*> held;
    Vector2 axes;
  };
  // Up and right together would give (1, 1), of length about 1.414; scaled to length 1 that is
  // about (0.707, 0.707). Opposite keys cancel, and two keys for the same direction, such as up
  // and w, count once rather than adding up to 2.
  const float d = 1.f / std::sqrt(2.f);
  const std::vector<Case> cases = {
      {{"up"}, {0, 1}},      {{"w"}, {0, 1}},           {{"s"}, {0, -1}},       {{"left"}, {-1, 0}},
      {{"d"}, {1, 0}},       {{"up", "right"}, {d, d}}, {{"a", "s"}, {-d, -d}}, {{"left", "right"}, {0, 0}},
      {{"up", "w"}, {0, 1}},
  };
  // All cases share one input, so each must release its keys and return to zero before the next
  // starts. No frame is needed, as the axes change inside Handle.
  for (const Case& c : cases) {
    for (const char* k : c.held) Key(k, true);
    Vector2 a = Axes();
    std::string label = c.held[0] + std::string(c.held.size() > 1 ? std::string("+") + c.held[1] : "");
    EXPECT_NEAR(a.x, c.axes.x, 1e-5f) << label;
    EXPECT_NEAR(a.y, c.axes.y, 1e-5f) << label;
    for (const char* k : c.held) Key(k, false);
    EXPECT_EQ(Axes(), (Vector2{0, 0})) << label << ": letting go centres the axes";
  }
  EXPECT_EQ(VirtualAxes::Current()->SourceValue(kV, "default"), 0.f) << "the keys write their own source";
}

TEST_F(WindowInputTest, ThePadStickAddsToOtherSources) {
  // The sources add up: 0.25 from the bot and 0.5 from the stick make 0.75, while SourceValue
  // still gives the stick's 0.5 alone.
  VirtualAxes::Set(kH, 0.25f, "bot");
  input.SetPadStick({0.5f, -1});
  EXPECT_FLOAT_EQ(VirtualAxes::Get(kH), 0.75f);
  EXPECT_FLOAT_EQ(VirtualAxes::Get(kV), -1.f);
  EXPECT_FLOAT_EQ(VirtualAxes::Current()->SourceValue(kH, SdlInput::kPadSource), 0.5f);
}

TEST_F(WindowInputTest, LosingTheFocusLetsGoOfEverythingAndPausesUntilItComesBack) {
  std::vector<bool> focus;
  // The callback holds a reference to a local of this test while the input outlives it, so no
  // focus event may be sent once the test body has ended, for example from TearDown.
  input.onFocus = [&](bool f) { focus.push_back(f); };
  MakeButton("Play", {100, 100, 200, 100});
  // One of each kind of input is held: a plain key, a steering key, the stick, the mouse and a
  // finger. The frame and the asserts below prove they registered, so their absence later means
  // they were let go.
  Key("z", true);
  Key("up", true);
  input.SetPadStick({1, 0});
  Pointer(0, PointerPhase::Down, {150, 150});
  Pointer(4, PointerPhase::Down, {600, 600});
  engine.Frame();
  ASSERT_TRUE(Keyboard::GetKey(Key::Z));
  ASSERT_EQ(Touches::touchCount(), 2);

  Plain(WindowEvent::Kind::FocusLost);
  EXPECT_TRUE(input.paused());
  EXPECT_EQ(Axes(), (Vector2{0, 0})) << "no key or stick steers a window that lost the focus";
  EXPECT_FALSE(UIEventSystem::Get().IsPointerDown(0)) << "the held press is cancelled";
  EXPECT_TRUE(input.heldPointers().empty());
  // The cancel carries (0, 0), not the finger's last place at (600, 600), so a hook must not use
  // its position.
  EXPECT_EQ(hook.back(), "4 cancel 0,0") << "the game's hook hears of the cancel too";
  // GetKeyUp reports the forced release in this frame; the touches are only required to be gone
  // after the next one.
  engine.Frame();
  EXPECT_FALSE(Keyboard::GetKey(Key::Z)) << "every key is let go";
  EXPECT_TRUE(Keyboard::GetKeyUp(Key::Z));
  engine.Frame();
  EXPECT_EQ(Touches::touchCount(), 0);

  const size_t seen = hook.size();
  Pointer(5, PointerPhase::Down, {10, 10});
  input.SetPadStick({1, 0});
  EXPECT_EQ(hook.size(), seen) << "while paused nothing takes pointers";
  EXPECT_EQ(Axes(), (Vector2{0, 0})) << "nor the stick";

  Plain(WindowEvent::Kind::FocusLost);  // a second loss reports nothing new
  Plain(WindowEvent::Kind::FocusGained);
  EXPECT_FALSE(input.paused());
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  // The loss already took this key out of the steering, so its late release must leave the axis at
  // 0 and not push it to -1.
  Key("up", false);  // the release of a key held before the loss does no harm
  EXPECT_EQ(Axes(), (Vector2{0, 0}));
}

TEST_F(WindowInputTest, AHiddenWindowPausesWithoutLosingTheFocus) {
  // Hiding and losing the focus are separate reasons to pause. As the focus never left, Shown
  // alone is enough to resume.
  Plain(WindowEvent::Kind::Hidden);
  EXPECT_TRUE(input.paused());
  EXPECT_TRUE(input.focused());
  Plain(WindowEvent::Kind::Shown);
  EXPECT_FALSE(input.paused());
}

TEST_F(WindowInputTest, AFocusedFieldTakesTheTypingAndTheKeysStopSteering) {
  RectTransform& rt = RectTransform::Create("LevelField", canvas->transform());
  rt.gameObject().AddComponent<Image>();
  Text& shown = RectTransform::Create("Text", rt.transform()).gameObject().AddComponent<Text>();
  InputField& field = rt.gameObject().AddComponent<InputField>();
  // The field shows its content through this child Text, which has to be handed to it.
  field.SetTextComponent(&shown);
  std::string submitted;
  field.onEndEdit.AddListener([&](const std::string& t) { submitted = t; });
  field.ActivateInputField();
  ASSERT_TRUE(field.isFocused());

  // The field goes from "w7" to "w" to "w4". The w key press itself adds no letter, otherwise the
  // result would hold a second w; only Text events insert, while backspace acts as a key.
  Key("w", true);
  Type("w7");
  Key("backspace", true);
  Key("backspace", false);
  Type("4");
  EXPECT_EQ(field.text(), "w4") << "text events type, backspace removes";
  EXPECT_EQ(Axes(), (Vector2{0, 0})) << "WASD types rather than steers while a field is focused";
  engine.Frame();
  EXPECT_FALSE(Keyboard::GetKey(Key::W)) << "typed letters are not game keys";

  // Submitting happens on the press, without a frame or a release, and it also takes the focus
  // away, so the text sent next has no field to land in.
  Key("enter", true);
  EXPECT_EQ(submitted, "w4") << "enter submits the field";
  EXPECT_FALSE(field.isFocused());
  Type("z");
  EXPECT_EQ(field.text(), "w4") << "text without a focused field goes nowhere";
}

TEST_F(WindowInputTest, FunctionKeysAndQuitCallTheProgram) {
  int screenshots = 0, fullscreen = 0, quits = 0;
  input.onScreenshot = [&] { ++screenshots; };
  input.onToggleFullscreen = [&] { ++fullscreen; };
  input.onQuit = [&] { ++quits; };
  Key("f12", true);
  Key("f11", true);
  Key("f11", true, /*repeat=*/true);
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(fullscreen, 1) << "a held F11 toggles once";
  EXPECT_FALSE(input.quitRequested());
  // Quit does both: it sets a flag that can be polled and calls the callback. The check before it
  // shows that the function keys leave the flag alone.
  Plain(WindowEvent::Kind::Quit);
  EXPECT_TRUE(input.quitRequested());
  EXPECT_EQ(quits, 1);
}

}  // namespace

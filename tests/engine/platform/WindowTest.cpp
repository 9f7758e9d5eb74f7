// The SDL window itself, on a display (a real one, Xvfb, or SDL's offscreen one): the GL context,
// the portrait size, and the translation of SDL's events into the engine's (origin bottom-left,
// touches numbered from 1, SDL's mouse copies of touches dropped, keys by the keyboard's names).
// Events are pushed into SDL's queue the way the platform delivers them.
// needs: window
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "eng/core/Log.h"
#include "eng/platform/Window.h"

using namespace eng;

namespace {

struct WindowTest : ::testing::Test {
  Window window;
  std::vector<WindowEvent> events;

  void SetUp() override {
    Log::SetEcho(false);
    WindowConfig c;
    c.vsync = false;
    c.allowOffscreen = true;  // without a display, SDL's offscreen window still has GL and events
    if (!window.Open(c)) GTEST_SKIP() << "no window here: " << window.error();
    Drain();
  }
  void TearDown() override {
    window.Close();
    Log::SetEcho(true);
  }

  // Whatever the desktop sent on its own (exposure, focus) is not part of a test.
  void Drain() {
    SDL_PumpEvents();
    events.clear();
    window.PollEvents(events);
    events.clear();
  }
  // Only the input under test. Tests share one display and open windows in parallel, so focus,
  // exposure and size changes can come from the desktop at any moment, even after the drain.
  std::vector<WindowEvent> Poll() {
    events.clear();
    window.PollEvents(events);
    std::vector<WindowEvent> input;
    for (const WindowEvent& e : events) {
      using K = WindowEvent::Kind;
      if (e.kind == K::Pointer || e.kind == K::KeyDown || e.kind == K::KeyUp || e.kind == K::Text) input.push_back(e);
    }
    return input;
  }
  Uint32 Id() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

  void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = Id();
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = Id();
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = Id();
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowTest, OpensPortraitWithAContextAndOnlyOnce) {
  EXPECT_TRUE(window.isOpen());
  const WindowSize points = window.windowSize();
  EXPECT_EQ(points, (WindowSize{540, 960})) << "9:16 portrait by default";
  const WindowSize d = window.drawableSize();
  EXPECT_GE(d.width, 540);
  EXPECT_EQ(d.width * 16, d.height * 9) << "the drawable keeps the shape on a high-DPI screen";
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr) << "the GL context is current after Open";
  int major = 0, profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_GE(major, 3);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);

  Window second;
  EXPECT_FALSE(second.Open({})) << "one window at a time";
  window.Close();
  EXPECT_FALSE(window.isOpen());
  EXPECT_EQ(window.drawableSize(), (WindowSize{})) << "a closed window has no size";
}

TEST_F(WindowTest, TheMouseIsPointerZeroWithTheOriginAtTheBottomLeft) {
  const WindowSize d = window.drawableSize();
  const float sx = static_cast<float>(d.width) / 540.f, sy = static_cast<float>(d.height) / 960.f;
  PushMouse(SDL_MOUSEMOTION, 5, 5);  // no button held: not a pointer
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEMOTION, 30, 960);
  PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
  PushMouse(SDL_MOUSEBUTTONUP, 40, 0);
  std::vector<WindowEvent> got = Poll();
  ASSERT_EQ(got.size(), 3u);
  struct Want {
    PointerPhase phase;
    Vector2 at;
  };
  const Want want[] = {{PointerPhase::Down, {10 * sx, 940 * sy}},
                       {PointerPhase::Move, {30 * sx, 0}},
                       {PointerPhase::Up, {40 * sx, 960 * sy}}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].kind, WindowEvent::Kind::Pointer) << i;
    EXPECT_EQ(got[i].pointerId, 0) << i;
    EXPECT_EQ(got[i].phase, want[i].phase) << i;
    EXPECT_EQ(got[i].position, want[i].at) << i;
  }
}

TEST_F(WindowTest, FingersCountFromOneAndFreedNumbersAreReused) {
  const WindowSize d = window.drawableSize();
  PushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 12, 0.5f, 1.f);
  PushFinger(SDL_FINGERUP, 77, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 9, 0.f, 0.f);
  PushFinger(SDL_FINGERMOTION, 4, 0.1f, 0.1f);  // never went down: dropped
  std::vector<WindowEvent> got = Poll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].pointerId, 1);
  EXPECT_EQ(got[0].position, (Vector2{0.25f * d.width, 0.75f * d.height}));
  EXPECT_EQ(got[1].pointerId, 2);
  EXPECT_EQ(got[1].position, (Vector2{0.5f * d.width, 0}));
  EXPECT_EQ(got[2].phase, PointerPhase::Up);
  EXPECT_EQ(got[2].pointerId, 1);
  EXPECT_EQ(got[3].pointerId, 1) << "the lifted finger's number is free again";
  EXPECT_EQ(got[3].position, (Vector2{0, static_cast<float>(d.height)})) << "SDL's top-left is our top-left";
}

TEST_F(WindowTest, KeysArriveByTheKeyboardsNames) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  const Case cases[] = {{SDLK_a, "a"},           {SDLK_z, "z"},          {SDLK_7, "7"},
                        {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "enter"}, {SDLK_LEFT, "left"},
                        {SDLK_LSHIFT, "lshift"}, {SDLK_F11, "f11"},      {SDLK_F12, "f12"}};
  for (const Case& c : cases) PushKey(SDL_KEYDOWN, c.key);
  PushKey(SDL_KEYDOWN, SDLK_CAPSLOCK);  // no name: dropped
  PushKey(SDL_KEYUP, SDLK_a);
  std::vector<WindowEvent> got = Poll();
  ASSERT_EQ(got.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(got[i].kind, WindowEvent::Kind::KeyDown) << cases[i].name;
    EXPECT_EQ(got[i].key, cases[i].name);
  }
  EXPECT_EQ(got.back().kind, WindowEvent::Kind::KeyUp);
  EXPECT_EQ(got.back().key, "a");
}

TEST_F(WindowTest, VsyncSwitchesAndTheClockRuns) {
  EXPECT_FALSE(window.vsync());
  // Software GL under Xvfb has no swap control at all: the flag follows what the driver took.
  const bool on = window.SetVsync(true);
  EXPECT_EQ(window.vsync(), on);
  const bool off = window.SetVsync(false);
  EXPECT_EQ(window.vsync(), on && !off);
  const double a = Window::Seconds();
  SDL_Delay(5);
  EXPECT_GE(Window::Seconds() - a, 0.004);
  EXPECT_EQ(window.padStick(), (Vector2{})) << "no controller: a centred stick";
}

TEST(WindowRumble, EveryHapticKindIsFeltAndFailureTheStrongest) {
  const HapticKind kinds[] = {HapticKind::Selection, HapticKind::LightImpact, HapticKind::MediumImpact,
                              HapticKind::Warning, HapticKind::Failure};
  for (HapticKind k : kinds) {
    Rumble r = Window::RumbleFor(k);
    EXPECT_GT(r.milliseconds, 0) << Haptics::Name(k);
    EXPECT_GT(r.low + r.high, 0) << Haptics::Name(k);
    EXPECT_LE(r.milliseconds, Window::RumbleFor(HapticKind::Failure).milliseconds) << Haptics::Name(k);
  }
}

}  // namespace

// The life every screen shares, on a bare engine: open, settle, accept, route, close; the element
// placement on open and exit; the boot fade, the loading bar's scroll, the loading cover and the
// UI root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/Image.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEventSystem.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/screens/GuiController.h"
#include "game/screens/GuiMove.h"
#include "game/screens/LoadingBarXLerp.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenFade.h"

namespace {

using game::ScreenBase;

// A screen that settles and exits late, as most screens do, and records what it routes.
class ProbeScreen : public ScreenBase {
 public:
  ENG_COMPONENT(ProbeScreen)
  using ScreenBase::InitScreen;
  // An override hides the base's other overloads of the same name. The using line above brings
  // them back, so a test can still open this screen with a source string.
  void InitScreen() override {
    ScreenBase::InitScreen(false);
    // Reporting the load as complete is part of this open. After it isUpdateInput is still false,
    // and turns true about 0.1 s later.
    OnScreenLoadComplete();
  }
  // Hides at the end of the frame. A test that wants the immediate exit calls
  // ScreenBase::ExitScreen by its qualified name, which bypasses this override.
  void ExitScreen() override { DelayedExit(); }
  void ButtonClick(const eng::GameObject& button) override {
    // The base runs first, so a click is recorded once the base has handled it, during settling as
    // well.
    ScreenBase::ButtonClick(button);
    routed.push_back(button.name());
  }
  void UpdateLoop() override { ++loops; }
  std::vector<std::string> routed;
  int loops = 0;
};

// A bare engine with an empty scene and one UI root, on which each test builds just the screens it
// needs.
struct ScreenFramework : ::testing::Test {
  eng::Engine engine;
  eng::Canvas* canvas = nullptr;

  void SetUp() override {
    eng::Log::SetEcho(false);
    // These are statics that outlive the engine of a single test, so they are reset here to keep
    // one test's state out of the next.
    game::GlobalClass::ResetToDefaults();
    game::TouchScript::isPopupPresent = false;
    engine.scenes().Register("UI", [](eng::Scene&) {});
    engine.scenes().LoadScene("UI");
    // Runs a frame after the load request, before the UI root is created, so that the root is made
    // once the empty scene is in place.
    engine.Frame();
    eng::GameObject& root = eng::GameObject::Create("UI");
    root.AddComponent<eng::CanvasScaler>();
    root.AddComponent<game::GuiController>();
    canvas = &root.AddComponent<eng::Canvas>();
  }

  // A screen object filling the canvas, its content as first child with one button in it.
  template <class S>
  S& MakeScreen(const std::string& name, const std::string& button = "Go") {
    eng::RectTransform& screen = eng::RectTransform::Create(name, canvas->transform());
    screen.Stretch();
    // The content has to be the screen's first child. The tests reach it through screenBaseObj
    // and, in one place, through GetChild(0).
    eng::RectTransform& content = eng::RectTransform::Create("Content", screen.transform());
    content.Stretch();
    eng::RectTransform& b = eng::RectTransform::Create(button, content.transform());
    b.SetSizeDelta({300, 120});
    b.gameObject().AddComponent<eng::Image>();
    b.gameObject().AddComponent<eng::Button>();
    S& s = screen.gameObject().AddComponent<S>();
    // Called last, when the button already exists and can be found.
    s.WireButtons();
    return s;
  }
  static eng::GameObject& Content(ScreenBase& s) { return *s.screenBaseObj; }
  bool Click(const std::string& name) {
    return eng::UIEventSystem::Get().ClickButton(name) == eng::UIClickResult::Clicked;
  }
  // Turns seconds into whole frames at 60 a second. The added half rounds to the nearest frame, so
  // a product just below a whole number loses none: 0.05 s gives 3 frames and 0.2 s gives 12.
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s * 60.f + 0.5f)); }
};

TEST_F(ScreenFramework, AScreenOpensSettlesAcceptsAndRoutesByName) {
  ProbeScreen& screen = MakeScreen<ProbeScreen>("Probe", "Go");
  engine.Frame();
  EXPECT_FALSE(Content(screen).activeSelf()) << "hidden before its first frame";
  EXPECT_EQ(screen.thisCamera.get(), canvas) << "the UI's view is the root's canvas";

  screen.InitScreen();
  EXPECT_TRUE(Content(screen).activeSelf());
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), &screen);
  EXPECT_FALSE(screen.isUpdateInput) << "settling";

  // A click within the first 0.1 s is logged and still acts.
  {
    eng::LogCapture log;
    ASSERT_TRUE(Click("Go"));
    EXPECT_TRUE(log.Contains("Go is not in active screen"));
    // Exactly three entries mean that each stage of one tap was noticed, while the click was still
    // routed just once.
    EXPECT_EQ(log.Count("Go is not in active screen"), 3) << "press, release and click each log it";
    EXPECT_EQ(screen.routed, std::vector<std::string>{"Go"});
  }
  Seconds(0.2f);
  EXPECT_TRUE(screen.isUpdateInput) << "StartUpdate came 0.1 s after the open";
  // The count is taken after settling and compared over a single frame, so it shows one call to
  // UpdateLoop a frame.
  int loops = screen.loops;
  engine.Frame();
  EXPECT_EQ(screen.loops, loops + 1) << "the per-frame work runs while accepting";
  {
    eng::LogCapture log;
    screen.isLogEnabled = true;
    ASSERT_TRUE(Click("Go"));
    EXPECT_FALSE(log.ContainsSubstring("is not in active screen"));
    EXPECT_TRUE(log.Contains("On Button Click: Go"));
  }

  // Opening it by a source shows the content but neither places nor becomes current.
  ProbeScreen& other = MakeScreen<ProbeScreen>("Other", "Other Go");
  engine.Frame();
  other.InitScreen(std::string("Menu"));
  EXPECT_EQ(other.callSource, "Menu");
  EXPECT_TRUE(Content(other).activeSelf());
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), &screen);
}

TEST_F(ScreenFramework, ADelayedExitHidesAtTheEndOfTheFrameAndClearsThePopupFlag) {
  ProbeScreen& screen = MakeScreen<ProbeScreen>("Probe");
  engine.Frame();
  screen.InitScreen();
  Seconds(0.2f);
  // Set by hand, because this probe is no popup. The exit has to clear the flag whoever set it.
  game::TouchScript::isPopupPresent = true;

  // The exit is requested from inside a frame, so that the state can be read before that frame
  // ends. After engine.Frame() returns, the screen is already hidden.
  struct Watcher : eng::Component {
    ENG_COMPONENT(Watcher)
    ProbeScreen* screen = nullptr;
    bool exitNow = false, seenShown = false, seenAccepting = false;
    void Update() override {
      if (!exitNow) return;
      // Cleared first, so the request is made once even if more frames follow.
      exitNow = false;
      screen->ExitScreen();
      seenShown = screen->isContentShown();
      seenAccepting = screen->isUpdateInput;
    }
  };
  Watcher& w = eng::GameObject::Create("Watcher").AddComponent<Watcher>();
  w.screen = &screen;
  w.exitNow = true;
  engine.Frame();
  EXPECT_TRUE(w.seenShown) << "still shown within the frame of the request";
  EXPECT_TRUE(w.seenAccepting);
  EXPECT_FALSE(screen.isContentShown()) << "hidden once the frame ended";
  EXPECT_FALSE(screen.isUpdateInput);
  EXPECT_FALSE(game::TouchScript::isPopupPresent);
  EXPECT_EQ(game::MainDirector::GetCurrentScreen(), &screen) << "an exit leaves the current screen alone";
}

// A screen closed within 0.1 s of its open, by a delayed or an immediate exit, stays closed to
// input: the pending StartUpdate goes with the exit. Opened again, it settles afresh.
TEST_F(ScreenFramework, AScreenClosedWhileSettlingNeverStartsAccepting) {
  struct Case {
    const char* what;
    bool immediate;
  };
  for (Case c : {Case{"delayed exit", false}, Case{"immediate exit", true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own screen, so loops starts at 0 and no pending call is carried over from
    // the case before.
    ProbeScreen& screen = MakeScreen<ProbeScreen>(std::string("Probe ") + c.what);
    engine.Frame();
    screen.InitScreen();
    // Three frames, half of the 0.1 s settling time, so StartUpdate is still pending when the exit
    // comes.
    Seconds(0.05f);
    // The qualified call skips ProbeScreen's override and hides the content at once. The other
    // branch goes through DelayedExit.
    if (c.immediate) screen.ScreenBase::ExitScreen();
    else screen.ExitScreen();
    engine.Frame();
    ASSERT_FALSE(screen.isContentShown());
    // Well past the moment when the pending StartUpdate would have come, so a call that survived
    // the exit would show here.
    Seconds(0.3f);
    EXPECT_FALSE(screen.isUpdateInput) << "hidden, and accepting nothing";
    EXPECT_EQ(screen.loops, 0) << "no per-frame work ran";

    screen.InitScreen();
    Seconds(0.2f);
    EXPECT_TRUE(screen.isUpdateInput) << "a later open settles as usual";
  }
}

TEST_F(ScreenFramework, ElementsGoBackToWhereTheyWereCreatedOnEveryOpen) {
  ProbeScreen& screen = MakeScreen<ProbeScreen>("Probe");
  eng::Transform& content = *screen.transform().GetChild(0);
  // The position is set before GuiMove is added, so that the component finds the element already
  // in its place when it records initPos.
  auto element = [&](const char* name, eng::Vector3 at) -> game::GuiMove& {
    eng::GameObject& go = eng::GameObject::Create(name, content);
    go.transform().SetLocalPosition(at);
    game::GuiMove& m = go.AddComponent<game::GuiMove>();
    screen.screenObjects.emplace_back(&m);
    return m;
  };
  game::GuiMove& moving = element("Moving", {10, 20, 0});
  game::GuiMove& asleep = element("Asleep", {30, 40, 0});
  // Put to sleep before the first frame, so the open below meets an element that is inactive from
  // the start.
  asleep.gameObject().SetActive(false);
  engine.Frame();
  EXPECT_EQ(moving.initPos, (eng::Vector3{10, 20, 0}));

  screen.InitScreen();
  moving.transform().SetLocalPosition({500, 500, 0});  // other code moves it while open
  asleep.transform().SetLocalPosition({7, 7, 0});
  screen.ExitScreen();
  engine.Frame();
  EXPECT_EQ(moving.transform().localPosition(), (eng::Vector3{500, 500, 0})) << "an exit leaves it where it is";
  screen.InitScreen();
  EXPECT_EQ(moving.transform().localPosition(), (eng::Vector3{10, 20, 0})) << "back where it was created";
  EXPECT_EQ(asleep.transform().localPosition(), (eng::Vector3{7, 7, 0})) << "an inactive element is not moved";

  // An untweened exit goes to exitPos, or to the creation position for (0, 0, 0).
  moving.Reset(false);
  EXPECT_EQ(moving.transform().localPosition(), (eng::Vector3{10, 20, 0}));
  moving.exitPos = {-200, 0, 0};
  moving.Reset(false);
  EXPECT_EQ(moving.transform().localPosition(), (eng::Vector3{-200, 0, 0}));
  moving.targetPos = {1, 2, 3};
  moving.InitialseCompement(false);
  EXPECT_EQ(moving.transform().localPosition(), (eng::Vector3{1, 2, 3})) << "an untweened open goes to targetPos";
}

TEST_F(ScreenFramework, TheFadeStepsOncePerFrameAndOwnsTouchesWhileItCovers) {
  eng::GameObject& go = eng::GameObject::Create("Fade", canvas->transform());
  eng::Image& img = go.AddComponent<eng::Image>();
  game::ScreenFade& fade = go.AddComponent<game::ScreenFade>();
  engine.Frame();
  EXPECT_EQ(game::ScreenFade::screenFade(), &fade);
  EXPECT_EQ(fade.thisMaterial.get(), &img) << "the image on the same object";

  fade.ShowFadeOutEffect();
  EXPECT_NEAR(img.color().a, 0.99f, 1e-5f) << "the first step happens at once";
  int frames = 0;
  // The limit of 200 is twice the expected length, so a fade that never ends fails the count below
  // instead of looping for ever.
  while (fade.colliderEnabled && frames < 200) {
    engine.Frame();
    ++frames;
  }
  // The call itself took the first step, to 0.99. At 0.01 a frame, 99 more bring the alpha to
  // about 0, and the touches are given back on the frame after that.
  EXPECT_EQ(frames, 100) << "a full fade at 0.01 a frame";
  EXPECT_EQ(img.color().a, 0.f);

  // Already clear: ends at its first step and gives the touches back; already covering: takes them.
  fade.SetAlpha(0);
  // Set to the opposite of what is expected, so that the check proves the fade changed it. The
  // fade-in below does the same the other way round.
  fade.colliderEnabled = true;
  fade.ShowFadeOutEffect();
  EXPECT_FALSE(fade.colliderEnabled);
  fade.SetAlpha(1);
  fade.colliderEnabled = false;
  fade.ShowFadeInEffect();
  EXPECT_TRUE(fade.colliderEnabled);
  EXPECT_EQ(img.color().a, 1.f) << "nothing added past full";
}

TEST_F(ScreenFramework, TheLoadingBarScrollsWithGameTimeOnlyWhileShown) {
  eng::GameObject& go = eng::GameObject::Create("Bar", canvas->transform());
  eng::RawImage& img = go.AddComponent<eng::RawImage>();
  // A width of 4 differs from the default of 1, so a scroll that rewrote the whole rectangle would
  // be noticed.
  img.SetUvRect({0, 0, 4, 1});
  game::LoadingBarXLerp& bar = go.AddComponent<game::LoadingBarXLerp>();
  bar.lerpRate = 0.5f;
  Seconds(1);
  // The offset is the game time times the rate, not a sum of steps. It is compared with the clock
  // rather than with 0.5, because the fixture's own frame has already moved the clock.
  EXPECT_NEAR(img.uvRect().x, eng::Time::time() * 0.5f, 1e-4f);
  EXPECT_EQ(img.uvRect().width, 4.f) << "only the offset moves";

  go.SetActive(false);
  float frozen = img.uvRect().x;
  Seconds(2);
  EXPECT_EQ(img.uvRect().x, frozen) << "a hidden bar does not move";
  go.SetActive(true);
  // In the 2 s hidden the offset fell behind by 2 * 0.5 = 1. As it is worked out from the clock,
  // one frame makes up all of it.
  engine.Frame();
  EXPECT_NEAR(img.uvRect().x, eng::Time::time() * 0.5f, 1e-4f) << "shown again, it jumps to the present";
}

TEST_F(ScreenFramework, TheLoadingCoverStaysUntilOneExitAndKnowsItsSources) {
  game::LoadingScreen& loading = MakeScreen<game::LoadingScreen>("Loading", "Nothing");
  engine.Frame();
  EXPECT_EQ(game::LoadingScreen::Instance(), &loading);
  loading.InitScreen();
  // Opens are not counted: after two of them, a single exit still hides the cover.
  loading.InitScreen();
  EXPECT_TRUE(loading.isContentShown());
  Seconds(0.3f);
  EXPECT_FALSE(loading.isUpdateInput) << "opened by the level flows it never settles";
  loading.ExitScreen();
  EXPECT_FALSE(loading.isContentShown()) << "one exit hides it, at once";

  struct Case {
    const char* source;
    bool closes;
  };
  // The source has to match exactly, case included. "gameplay" and an empty source are logged as
  // unknown and leave the cover up.
  for (Case c : {Case{"GamePlay", true}, Case{"Menu", true}, Case{"gameplay", false}, Case{"", false}}) {
    loading.InitLoadingScreen(c.source);
    eng::LogCapture log;
    loading.OnLoadingComplete();
    EXPECT_EQ(loading.isContentShown(), !c.closes) << c.source;
    EXPECT_EQ(log.Contains("Unknown Call Source"), !c.closes) << c.source;
    if (c.closes) {
      EXPECT_FALSE(engine.HasInvoke(loading)) << "an exit cancels the pending StartUpdate";
    }
    // Closes the cover in the cases that left it up, so that each pass starts hidden. The source
    // is cleared by then in both kinds of case.
    loading.ExitScreen();
    EXPECT_EQ(loading.loadingScreenSource, "");
  }
}

TEST_F(ScreenFramework, TheUiRootKeepsPortraitAndFitsTheWholeLayout) {
  EXPECT_EQ(game::GuiController::GetGuiCam(), canvas);
  struct Case {
    int w, h;
    int wantW, wantH;
    float match;
  };
  // At 1080 by 1920 and the taller 1080 by 2400 the width decides, so match is 0. 1536 by 2048 is
  // wider for its height (0.75 against 0.5625), so the height decides and match is 1. A landscape
  // 1920 by 1080 is turned to portrait first.
  for (Case c : {Case{1080, 1920, 1080, 1920, 0}, Case{1080, 2400, 1080, 2400, 0}, Case{1536, 2048, 1536, 2048, 1},
                 Case{1920, 1080, 1080, 1920, 0}}) {
    engine.SetScreenSize(c.w, c.h);
    // A new root for each size, because the work is done when GuiController is added: no frame
    // runs before the checks.
    eng::GameObject& root = eng::GameObject::Create("Root");
    root.AddComponent<eng::CanvasScaler>();
    root.AddComponent<game::GuiController>();
    EXPECT_EQ(engine.screenWidth(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(engine.screenHeight(), c.wantH) << c.w << "x" << c.h;
    EXPECT_EQ(root.GetComponent<eng::CanvasScaler>()->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    eng::DestroyImmediate(&root);
  }
  // A lost canvas is looked up again.
  eng::DestroyImmediate(&canvas->gameObject());
  EXPECT_EQ(game::GuiController::GetGuiCam(), nullptr);
  eng::GameObject& again = eng::GameObject::Create("UI 2");
  again.AddComponent<game::GuiController>();
  // The canvas is added after the controller, so it has to be found when GetGuiCam is called, not
  // when the controller was created.
  eng::Canvas& c2 = again.AddComponent<eng::Canvas>();
  EXPECT_EQ(game::GuiController::GetGuiCam(), &c2);
}

}  // namespace

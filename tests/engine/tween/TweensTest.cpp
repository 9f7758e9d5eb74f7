// Tweens on scene objects in the frame loop: moves, rotations, punches and fades that end
// exactly, complete once, and die with their targets.
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/tween/Tweens.h"

using namespace eng;

namespace {

// Something with a colour, the way a UI image has one.
class Tint : public Component {
 public:
  ENG_COMPONENT(Tint)
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  // White starts with alpha 1, and the fade test expects exactly that until the fade takes its
  // first step.
  Color color_ = Color::White();
};

// Gives each test its own engine, advanced by hand one frame at a time, so durations can be
// checked as frame counts.
struct TweensFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  void SetUp() override {
    // The scene is registered before it is loaded by name. The frame that follows runs before the
    // test body, so the tests' own frame counts start after the load.
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }
  // A tween system that is not there counts as no running tweens.
  int Active() {
    TweenSystem* s = engine.FindSystem<TweenSystem>();
    return s ? s->ActiveCount() : 0;
  }
};

}  // namespace

TEST_F(TweensFixture, LocalMoveAndRotateReachTheirEnds) {
  GameObject& parent = GameObject::Create("Anchor");
  // The parent stands away from the origin so that local and world positions differ. The girl
  // needs a local start other than zero, or a move to local zero would show nothing.
  parent.transform().SetPosition({3, 1, 0});
  GameObject& girl = GameObject::Create("Girl");
  girl.transform().SetParent(&parent.transform());
  Vector3 startLocal = girl.transform().localPosition();
  int moved = 0, turned = 0;
  Tweens::LocalMove(girl.transform(), Vector3::Zero(), 0.2f).OnComplete([&] { ++moved; });
  Tweens::LocalRotate(girl.transform(), {0, 180, 0}, 0.2f).OnComplete([&] { ++turned; });
  engine.Frame();
  Vector3 early = girl.transform().localPosition();
  EXPECT_NE(early, startLocal);
  // The end is local zero, so the start's magnitude is the whole distance. A linear move would
  // cover 1/12 of it in the first of twelve frames; the quadratic ease-out covers 1 - (11/12)^2,
  // about 0.16.
  EXPECT_GT((early - startLocal).Magnitude(), (startLocal.Magnitude()) / 12.f) << "eased out: fast at first";
  // Together with the frame above this makes eleven, one short of the end.
  engine.RunFrames(10);
  EXPECT_EQ(moved, 0) << "0.2 s is twelve frames";
  engine.Frame();
  EXPECT_EQ(girl.transform().localPosition(), Vector3::Zero()) << "exactly at the end";
  EXPECT_EQ(girl.transform().localRotation(), Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(turned, 1);
  // Extra frames show that the finished tweens were removed and do not complete again.
  engine.RunFrames(5);
  EXPECT_EQ(moved, 1) << "once";
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweensFixture, PunchThenFadeThenHide) {
  GameObject& icon = GameObject::Create("RunIcon");
  Tint& tint = icon.AddComponent<Tint>();
  Vector3 rest{0.8f, 0.8f, 0.8f};
  icon.transform().SetLocalScale(rest);
  int punched = 0;
  bool swung = false;
  // The fade is started from inside the punch's completion callback, while tweens are being
  // stepped. Adding a tween at that point has to work, and the new one must not be stepped in the
  // same frame, which the alpha check below relies on.
  Tweens::PunchScale(icon.transform(), {1, 1, 1}, 0.5f, 5, 1).OnComplete([&] {
    ++punched;
    Tweens::Fade(tint, 0.f, 2.f).OnComplete([&] { icon.SetActive(false); });
  });
  // 0.5 s is thirty frames, so after twenty-nine the punch is still running and has not completed.
  for (int f = 0; f < 29; ++f) {
    engine.Frame();
    swung = swung || icon.transform().localScale() != rest;
  }
  EXPECT_TRUE(swung);
  EXPECT_EQ(punched, 0);
  engine.Frame();
  EXPECT_EQ(icon.transform().localScale(), rest) << "exactly at rest after 0.5 s";
  EXPECT_EQ(punched, 1);
  EXPECT_EQ(tint.color().a, 1.f) << "the fade starts with the next frame";
  engine.RunFrames(60);
  // Sixty frames are half of the 2 s fade. The ease-out has covered 0.75 of the way by then, which
  // brings alpha from 1 down to 0.25.
  EXPECT_NEAR(tint.color().a, 0.25f, 0.02f) << "halfway through an eased-out fade";
  engine.RunFrames(60);
  EXPECT_EQ(tint.color().a, 0.f);
  EXPECT_FALSE(icon.activeSelf()) << "hidden when the fade completes";
  EXPECT_EQ(punched, 1);
}

TEST_F(TweensFixture, TargetDestroyedMidwayNeitherCrashesNorCompletes) {
  GameObject& mover = GameObject::Create("Mover");
  GameObject& holder = GameObject::Create("Holder");
  Tint& tint = holder.AddComponent<Tint>();
  int completions = 0;
  Tweens::LocalMove(mover.transform(), {5, 0, 0}, 1.f).OnComplete([&] { ++completions; });
  Tweens::PunchScale(mover.transform(), {1, 1, 1}, 1.f).OnComplete([&] { ++completions; });
  // The handle is kept to check what it does once its tween is gone.
  TweenHandle fade = Tweens::Fade(tint, 0.f, 1.f).OnComplete([&] { ++completions; });
  engine.RunFrames(10);
  // Destruction is deferred here, so the mover is still alive until the next frame runs and its
  // tweens lose their target inside the loop. The holder below goes at once, so its fade must read
  // as inactive before any frame.
  Destroy(&mover);            // at the end of this frame
  DestroyImmediate(&holder);  // at once
  EXPECT_FALSE(fade.IsActive());
  // 120 frames are 2 s, twice the durations, so a tween that missed its target's death would have
  // completed by now.
  engine.RunFrames(120);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Active(), 0);
  fade.Kill(true);  // a handle outliving its tween is harmless
  // A callback attached after the tween has ended is not run, neither at once nor later.
  fade.OnComplete([&] { ++completions; });
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensFixture, KillByTargetWithOrWithoutCompleting) {
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  int completions = 0;
  Tweens::LocalMove(a.transform(), {1, 0, 0}, 1.f).OnComplete([&] { ++completions; });
  Tweens::LocalRotate(a.transform(), {0, 90, 0}, 1.f).OnComplete([&] { ++completions; });
  Tweens::LocalMove(b.transform(), {0, 0, 4}, 1.f).OnComplete([&] { ++completions; });
  engine.RunFrames(3);
  Vector3 aHeld = a.transform().localPosition();
  // Kill returns how many tweens it stopped: both of a's, whatever they animate. The move on b is
  // untouched and goes on running for the checks below.
  EXPECT_EQ(Tweens::Kill(a.transform()), 2);
  engine.RunFrames(3);
  EXPECT_EQ(a.transform().localPosition(), aHeld) << "killed tweens leave the value where it was";
  EXPECT_EQ(completions, 0);
  // Six of b's sixty frames have run, so landing exactly on the end value comes from the
  // completing kill and not from stepping.
  EXPECT_EQ(Tweens::Kill(b.transform(), true), 1);
  EXPECT_EQ(b.transform().localPosition(), (Vector3{0, 0, 4})) << "killed to its end";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::Kill(b.transform()), 0) << "nothing left to kill";
}

TEST_F(TweensFixture, ScaledTweensFollowTheTimeScaleUnlessToldOtherwise) {
  GameObject& go = GameObject::Create("T");
  GameObject& ui = GameObject::Create("UI");
  Tweens::LocalMove(go.transform(), {1, 0, 0}, 0.5f);
  // Fifteen frames are 0.25 s, half of the duration. Linear easing makes that x = 0.5; the default
  // ease would give 0.75.
  Tweens::LocalMove(ui.transform(), {1, 0, 0}, 0.5f).SetUnscaledTime().SetEase(Ease::Linear);
  // Scaled time now stands still, so the first tween makes no progress while frames keep running.
  Time::SetTimeScale(0);
  engine.RunFrames(15);
  EXPECT_EQ(go.transform().localPosition(), Vector3::Zero()) << "paused with the game";
  EXPECT_NEAR(ui.transform().localPosition().x, 0.5f, 1e-4f) << "real time, linear";
  // The scale is set through Time and not through this fixture's engine, so it is put back for
  // whatever runs next.
  Time::SetTimeScale(1);
}

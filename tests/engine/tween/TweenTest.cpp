// The tween record: progress, completion exactly once, killing, and a target that dies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "eng/core/Math.h"
#include "eng/tween/Punch.h"
#include "eng/tween/Tween.h"

using namespace eng;

namespace {
// A step of one sixtieth of a second, so a duration of 0.2 s takes twelve steps.
constexpr float kFrame = 1.f / 60.f;

// Logs what a tween does. The callbacks made in Make capture this, so a Recorded must stay at its
// address and outlive its tween; the tests declare it first for that reason.
struct Recorded {
  std::vector<float> applied;
  int completions = 0;
  Tween Make(float duration) {
    Tween t(duration, [this](float p) { applied.push_back(p); });
    t.OnComplete([this] { ++completions; });
    return t;
  }
};
}  // namespace

TEST(Tween, MoveReachesItsEndExactlyAndCompletesOnce) {
  // The odd fractions make the final comparison strict: the blend is sure to give exactly the end
  // value only when p is exactly 1.
  Vector3 from{0.3f, -1.7f, 2.1f}, to{-0.1f, 0.f, -0.521f}, value = from;
  int completions = 0;
  Tween t(0.2f, [&](float p) { value = from * (1 - p) + to * p; });
  t.OnComplete([&] { ++completions; });
  int frames = 0;
  // Step returns true while the tween still runs, so the step that completes it leaves the loop
  // uncounted. That is why the check below adds one to frames.
  while (t.Step(kFrame)) {
    ++frames;
    // ASSERT leaves the test, which keeps a tween that never ends from looping forever.
    ASSERT_LT(frames, 100) << "never completes";
    EXPECT_NE(value, to) << "not at the end before the time is up";
  }
  EXPECT_EQ(frames + 1, 12) << "0.2 s at 60 frames per second";
  EXPECT_EQ(value, to) << "exactly the end value";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t.state(), TweenState::Completed);
  EXPECT_FALSE(t.Step(kFrame));
  t.Kill(true);
  EXPECT_EQ(completions, 1) << "a finished tween never completes again";
}

TEST(Tween, FirstStepIsEasedAndALongStepCompletesAtOnce) {
  Recorded r;
  Tween t = r.Make(1.f);
  t.Step(0.5f);
  ASSERT_EQ(r.applied.size(), 1u);
  EXPECT_FLOAT_EQ(r.applied[0], Evaluate(kDefaultEase, 0.5f));
  // The step runs far past the duration, yet the value applied last is 1 and not something beyond
  // it.
  t.Step(10.f);
  EXPECT_EQ(r.applied.back(), 1.f);
  EXPECT_EQ(r.completions, 1);

  Recorded z;
  // Elapsed time over duration would be 0 / 0 here, so the tween has to go straight to 1 instead
  // of dividing.
  Tween instant = z.Make(0.f);
  EXPECT_FALSE(instant.Step(0.f)) << "a tween of no duration ends on its first step";
  EXPECT_EQ(z.applied, std::vector<float>{1.f});
  EXPECT_EQ(z.completions, 1);
}

TEST(Tween, KillStopsWithOrWithoutCompleting) {
  Recorded quiet;
  Tween a = quiet.Make(1.f);
  a.Step(0.1f);
  a.Kill();
  EXPECT_FALSE(a.Step(0.1f));
  EXPECT_EQ(quiet.applied.size(), 1u) << "nothing applied after the kill";
  EXPECT_EQ(quiet.completions, 0);

  Recorded finished;
  Tween b = finished.Make(1.f);
  // No step came before this kill, so the single 1 in applied comes from the kill itself. The
  // second call finds the tween finished and adds neither a value nor a completion.
  b.Kill(true);
  b.Kill(true);
  EXPECT_EQ(finished.applied, std::vector<float>{1.f}) << "jumps to the end";
  EXPECT_EQ(finished.completions, 1);
}

TEST(Tween, TargetDestroyedMidwayStopsWithoutTouchingOrCompleting) {
  // The test owns the target and can destroy it while the tween is still alive.
  auto target = std::make_unique<Object>();
  Recorded r;
  Tween t = r.Make(1.f);
  t.SetTarget(*target);
  t.Step(0.3f);
  target.reset();
  EXPECT_FALSE(t.targetAlive());
  EXPECT_FALSE(t.Step(0.3f));
  // Even a completing kill must not apply the end value once the target is gone, so the count
  // stays at the one step made before the reset, and the state is Killed rather than Completed.
  t.Kill(true);
  EXPECT_EQ(r.applied.size(), 1u);
  EXPECT_EQ(r.completions, 0);
  EXPECT_EQ(t.state(), TweenState::Killed);
}

TEST(Tween, PunchEndsExactlyAtRestAndCompletesOnce) {
  Vector3 rest{1, 1, 1}, scale = rest;
  Punch punch{{1, 1, 1}, 5, 1};
  int completions = 0;
  bool moved = false;
  Tween t(0.5f, [&](float p) {
    scale = rest + punch.Offset(p);
    // Guards against an empty pass: a punch that never left rest would also end at rest.
    moved = moved || scale != rest;
  });
  // Linear easing hands the punch plain time. The default ease-out would squeeze the early swings
  // together, as the curve has its own shape already.
  t.SetEase(Ease::Linear);
  t.OnComplete([&] { ++completions; });
  while (t.Step(kFrame)) {
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(scale, rest) << "exactly at rest";
  EXPECT_EQ(completions, 1);
}

/*
 * Checks how the render resolution follows the frame time. StepRenderScale is the rule for one
 * frame time: it moves the scale along a grid of steps between a floor and full size.
 * AdaptiveRenderScale applies such steps over many frames, quickly down and slowly up, and waits
 * longer after a step up that had to be taken back. FrameWorkMs supplies the time to feed it,
 * leaving out the part of a swap spent waiting for the display.
 */
#include "eng/render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// Milliseconds per frame at 60 frames a second, about 16.67. Frame times below are multiples of
// it.
constexpr double kTarget = 1000.0 / 60.0;

// True when the scale is a whole number of steps, give or take float error: 0.875 / 0.125 = 7
// passes, 0.8 / 0.125 = 6.4 does not.
bool OnGrid(float scale, const RenderScaleRule& rule) {
  const float steps = scale / rule.step;
  return std::abs(steps - std::round(steps)) < 1e-4f;
}

TEST(RenderScaleTest, OneFrameTimeStepsDownUpOrHolds) {
  struct Case {
    float scale;
    double frameMs;
    float expected;
    const char* what;
  };
  const Case cases[] = {
      {1.f, kTarget * 1.2, 0.875f, "a slow frame takes one step down"},
      {1.f, kTarget * 2.0, 0.75f, "a far too slow frame takes two"},
      {0.75f, kTarget * 0.5, 0.875f, "a frame with room takes one step up"},
      {0.75f, kTarget * 0.9, 0.75f, "a frame that just keeps up holds"},
      {0.75f, kTarget * 1.05, 0.75f, "a frame a little over holds too"},
      {0.5f, kTarget * 3.0, 0.5f, "never below the floor"},
      {0.625f, kTarget * 2.0, 0.5f, "two steps stop at the floor"},
      {1.f, kTarget * 0.1, 1.f, "never above full size"},
      {0.8f, kTarget * 0.9, 0.75f, "an off-grid scale comes back onto the grid"},
  };
  // The expected values rest on the default rule, with steps of 0.125 and a floor of 0.5. Two
  // steps down from 0.625 would give 0.375, so the floor takes over; 0.8 is 6.4 steps and lands on
  // 6, which is 0.75.
  const RenderScaleRule rule;
  for (const Case& c : cases) {
    const float next = StepRenderScale(c.scale, c.frameMs, kTarget, rule);
    EXPECT_FLOAT_EQ(next, c.expected) << c.what;
    EXPECT_TRUE(OnGrid(next, rule)) << c.what;
  }
}

TEST(RenderScaleTest, NonsenseTimesChangeNothing) {
  EXPECT_FLOAT_EQ(StepRenderScale(0.75f, -1.0, kTarget), 0.75f) << "a negative frame time";
  EXPECT_FLOAT_EQ(StepRenderScale(0.75f, 10.0, 0.0), 0.75f) << "no target";
  // NaN fails every ordered comparison, so it can slip past a plain range check.
  EXPECT_FLOAT_EQ(StepRenderScale(0.75f, std::nan(""), kTarget), 0.75f) << "not a number";
}

TEST(RenderScaleTest, FollowerStepsDownQuicklyAndUpSlowly) {
  AdaptiveRenderScale s;
  ASSERT_FLOAT_EQ(s.scale(), 1.f);
  int frames = 0;
  while (s.scale() > 0.5f && frames < 1000) s.Update(kTarget * 1.3, kTarget), ++frames;
  EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "slow frames lead down to the floor";
  // From 1 to 0.5 there are four steps of 0.125, each allowed kDownFrames.
  EXPECT_LE(frames, 4 * AdaptiveRenderScale::kDownFrames) << "a step down takes a handful of frames";

  for (int i = 0; i < 1000; ++i) s.Update(kTarget * 1.3, kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "and stays there, however slow";

  // The stretch counts from the last few-frame average found slow, which may hold the first
  // frames with room.
  const int stretch = AdaptiveRenderScale::kUpFrames - AdaptiveRenderScale::kDownFrames;
  // Stops one frame short of the shortest wait.
  for (int i = 0; i < stretch - 1; ++i) s.Update(kTarget * 0.4, kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "room for a moment is no reason to step up";
  // Together with the loop before, this makes exactly kUpFrames frames with room: (stretch - 1) +
  // (kDownFrames + 1).
  for (int i = 0; i < AdaptiveRenderScale::kDownFrames + 1; ++i) s.Update(kTarget * 0.4, kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 0.625f) << "a long stretch with room steps up once";

  for (int i = 0; i < 5000; ++i) s.Update(kTarget * 0.4, kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 1.f) << "and keeps climbing to full size, never past it";
}

TEST(RenderScaleTest, FollowerHoldsInBetween) {
  AdaptiveRenderScale s(RenderScaleRule{}, 0.75f);
  // Alternates between 1.0 and 0.8 of the target, 0.9 on average. Starting at 0.75 leaves space
  // both ways, so a steady scale is not just the effect of a limit.
  for (int i = 0; i < 2000; ++i) s.Update(kTarget * (i % 2 ? 0.8 : 1.0), kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 0.75f) << "frames that keep up without room leave the scale alone";
}

TEST(RenderScaleTest, StepUpTakenBackWaitsLongerBeforeTheNext) {
  // A scene on the edge: fast at 0.5, slow at 0.625. Count the changes over a long stretch.
  AdaptiveRenderScale s(RenderScaleRule{}, 0.5f);
  int changes = 0;
  float last = s.scale();
  const int frames = 60 * 60;
  for (int i = 0; i < frames; ++i) {
    // The frame time depends on the scale in force before this update, which closes the loop:
    // stepping up makes the next frame slow, and stepping down makes it fast again.
    const float now = s.Update(s.scale() > 0.5f ? kTarget * 1.3 : kTarget * 0.5, kTarget);
    if (now != last) ++changes, last = now;
  }
  // Without the growing wait it would flip every kUpFrames: 80 changes in the minute. Doubling
  // from kUpFrames reaches kMaxUpFrames after three take-backs.
  EXPECT_LE(changes, 2 * (4 + frames / AdaptiveRenderScale::kMaxUpFrames))
      << "the wait grows up to its longest, so a minute on the edge changes size only a few times";
  // A follower that gave up for good after one failure would pass the upper bound alone.
  EXPECT_GE(changes, 2) << "it still tries again";
}

TEST(RenderScaleTest, FrameCostLeavesOutTheSwapsWaitForTheDisplay) {
  // The free wait runs from the end of the work to the end of the period it falls in. Work of 5
  // leaves 11 free, so a swap of 27 adds 16 and costs 21; work of 20 runs into the second period,
  // leaves 12 free, and a swap of 28 again adds 16, giving 36.
  constexpr double kPeriod = 16.0;
  struct Case {
    double beforeSwapMs;
    double swapMs;
    double periodMs;
    double expected;
    const char* what;
  };
  const Case cases[] = {
      {5.0, 11.0, kPeriod, 5.0, "a frame done early waits out its period: only its work counts"},
      {5.0, 11.4, kPeriod, 5.4, "a late wake-up past the period costs only its lateness"},
      {5.0, 4.0, kPeriod, 5.0, "a swap that lets go before the period (a free buffer) costs nothing more"},
      {5.0, 27.0, kPeriod, 21.0, "a swap that runs past the period finished work: the overrun counts"},
      {20.0, 12.0, kPeriod, 20.0, "work over a period waits for the next one: the work counts"},
      {20.0, 28.0, kPeriod, 36.0, "and what runs past that next period counts too"},
      {16.0, 16.0, kPeriod, 32.0, "work ending right on a period has missed it: the whole swap counts"},
      {5.0, 11.0, 0.0, 16.0, "a swap that waits for no display counts whole"},
      {5.0, -1.0, kPeriod, 5.0, "a clock that stepped back adds nothing"},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FrameWorkMs(c.beforeSwapMs, c.swapMs, c.periodMs), c.expected, 1e-9) << c.what;

  // What matters to the scale: early frames have room, a frame that missed its period is slow.
  const RenderScaleRule rule;
  EXPECT_LT(FrameWorkMs(5.0, 11.0, kPeriod), kPeriod * rule.fastRatio) << "early under vsync has room";
  EXPECT_GT(FrameWorkMs(5.0, 27.0, kPeriod), kPeriod * rule.slowRatio) << "a missed period is slow";
}

TEST(RenderScaleTest, FollowerClimbsBackUnderVsyncAfterAHiccup) {
  // A driver that blocks in its swap: each frame measures the whole period from frame to frame.
  AdaptiveRenderScale s;
  for (int i = 0; i < 60; ++i) s.Update(FrameWorkMs(kTarget * 1.6, kTarget * 0.4, kTarget), kTarget);
  ASSERT_LT(s.scale(), 1.f) << "a second of slow frames steps down";
  // Work and wait add up to one full period. Counted whole, these frames would sit at 1.0 of the
  // target and hold the scale down; only the 0.4 of work shows the room.
  for (int i = 0; i < 60 * 30; ++i) s.Update(FrameWorkMs(kTarget * 0.4, kTarget * 0.6, kTarget), kTarget);
  EXPECT_FLOAT_EQ(s.scale(), 1.f) << "frames that finish early and wait for the display climb back to full size";
}

}  // namespace
}  // namespace eng

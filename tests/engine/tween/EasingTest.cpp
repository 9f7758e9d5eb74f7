// Easing curves and the punch shape.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/tween/Easing.h"
#include "eng/tween/Punch.h"

using namespace eng;

// The ends are compared with EXPECT_EQ rather than a tolerance, so a curve whose formula rounds to
// just under 1 at the end fails. Times outside 0..1 must give the nearer end's value, not carry
// the curve on.
TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  const Ease all[] = {Ease::Linear,     Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                      Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << "clamped below";
    EXPECT_EQ(Evaluate(e, 3.f), 1.f) << "clamped above";
    // OutBack rises above 1 and comes back down, so it cannot pass the monotone check; its ends
    // and clamping are already checked above.
    if (e == Ease::OutBack) continue;
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 100.f);
      EXPECT_GE(v, last) << "monotone at " << i;
      last = v;
    }
  }
}

TEST(Easing, DefaultEasesOutQuadratically) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  // Quadratic ease-out is 1 - (1 - t)^2, so half time gives 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Evaluate(kDefaultEase, 0.5f), 0.75f) << "three quarters of the way at half time";
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "overshoots before settling";
}

TEST(Punch, SwingsAndDiesOutExactlyAtRest) {
  // With amplitudes 1, 2 and 0, the loop can check that y is twice x and z stays zero.
  Punch p{{1, 2, 0}, 5, 1};
  EXPECT_EQ(p.Offset(0.f), Vector3::Zero());
  EXPECT_EQ(p.Offset(1.f), Vector3::Zero()) << "exactly at rest at the end";
  EXPECT_EQ(p.Offset(1.5f), Vector3::Zero());
  int signChanges = 0;
  float prev = 0, peak = 0;
  for (int i = 1; i < 1000; ++i) {
    float t = static_cast<float>(i) / 1000.f;
    Vector3 o = p.Offset(t);
    EXPECT_FLOAT_EQ(o.y, 2 * o.x) << "one shape on every axis, scaled by its amplitude";
    EXPECT_EQ(o.z, 0.f);
    // The x amplitude is 1, so the envelope is simply 1 - t, falling in a straight line to zero.
    EXPECT_LE(std::fabs(o.x), 1.f - t + 1e-6f) << "inside the dying envelope";
    // prev starts at 0, which reads as not positive, so the first positive sample would count as a
    // crossing; i > 1 leaves it out. Five swings are ten half-swings, with nine crossings between
    // them.
    if ((o.x > 0) != (prev > 0) && i > 1) ++signChanges;
    peak = std::max(peak, std::fabs(o.x));
    prev = o.x;
  }
  EXPECT_EQ(signChanges, 2 * 5 - 1) << "five full swings";
  EXPECT_GT(peak, 0.9f) << "the first swing nearly reaches the amplitude";
  EXPECT_GT(p.Offset(0.05f).x, 0.f) << "the first swing goes toward the amplitude";
}

TEST(Punch, ElasticityLimitsTheSwingPastRest) {
  for (float elasticity : {0.f, 0.5f}) {
    float lowest = 0, highest = 0;
    for (int i = 0; i <= 1000; ++i) {
      float c = Punch::Curve(static_cast<float>(i) / 1000.f, 5, elasticity);
      lowest = std::min(lowest, c);
      highest = std::max(highest, c);
    }
    // With elasticity 0 the curve may not dip below rest at all beyond rounding; with 0.5 it may
    // dip by half of its highest point.
    EXPECT_GE(lowest, -elasticity * highest - 1e-6f) << "elasticity " << elasticity;
    if (elasticity > 0) {
      // Without this a curve that never swings back would pass too. For 0.5 the dip must go below
      // -0.125.
      EXPECT_LT(lowest, -0.25f * elasticity) << "some swing back";
    }
  }
}

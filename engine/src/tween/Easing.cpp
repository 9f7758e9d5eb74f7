/*
 * Turns linear progress into eased progress through one closed-form curve per ease, without
 * keeping any state.
 */
#include "eng/tween/Easing.h"

#include <cmath>

#include "eng/core/Math.h"

namespace eng {

float Evaluate(Ease ease, float t) {
  // Both ends are returned exactly, so rounding in a curve can't leave a tween short of its
  // target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
    case Ease::OutBack: {
      // The curve overshoots: t 0.5 gives u -0.5 and a result of about 1.09.
      constexpr float s = 1.70158f;
      float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
  }
  return t;
}

}  // namespace eng

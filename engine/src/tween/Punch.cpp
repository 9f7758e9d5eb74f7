#include "eng/tween/Punch.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Punch::Curve(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  int swings = std::max(vibrato, 1);
  float s = std::sin(2 * kPi * static_cast<float>(swings) * t);
  if (s < 0) s *= std::clamp(elasticity, 0.f, 1.f);
  return s * (1 - t);  // the envelope dies out linearly, reaching rest exactly at the end
}

Vector3 Punch::Offset(float t) const { return amplitude * Curve(t, vibrato, elasticity); }

}  // namespace eng

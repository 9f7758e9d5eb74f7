#include "eng/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CanvasScaler::SetMatchWidthOrHeight(float m) { match_ = std::isnan(m) ? 0.f : std::clamp(m, 0.f, 1.f); }

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (mode_ == CanvasScaleMode::ConstantPixelSize) return constant_ > 0 ? constant_ : 1.f;
  if (!(screen.x > 0) || !(screen.y > 0) || !(reference_.x > 0) || !(reference_.y > 0)) return 1.f;
  // A plain average of the ratios would favour growth over shrinking; in log space a screen
  // twice as wide and half as high comes out at 1.
  if (fitWhole_) return std::min(screen.x / reference_.x, screen.y / reference_.y);
  float logW = std::log2(screen.x / reference_.x);
  float logH = std::log2(screen.y / reference_.y);
  return std::exp2(logW + (logH - logW) * match_);
}

Vector2 CanvasScaler::CanvasSizeFor(Vector2 screen) const {
  const Vector2 units = screen / ScaleFactorFor(screen);
  if (!fitWhole_ || mode_ != CanvasScaleMode::ScaleWithScreenSize || !(reference_.y > 0)) return units;
  return {std::min(units.x, units.y * reference_.x / reference_.y), units.y};
}

}  // namespace eng

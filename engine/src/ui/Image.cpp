#include "eng/ui/Image.h"

#include <cmath>

namespace eng {
namespace {

// Where a ray from the centre of the unit square at `degrees` leaves the square.
Vector2 EdgePoint(float degrees) {
  float r = degrees * kDeg2Rad;
  float dx = std::cos(r), dy = std::sin(r);
  float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}

std::vector<Vector2> Strip(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

std::vector<Vector2> RadialShape(int origin, bool clockwise, float amount) {
  static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
  float start = kStart[origin >= 0 && origin <= 3 ? origin : 0];
  float sweep = amount * 360.f;
  float dir = clockwise ? -1.f : 1.f;
  std::vector<Vector2> pts{{0.5f, 0.5f}, EdgePoint(start)};
  // The square's corners sit at 45 + 90k degrees; each one the sweep passes is a vertex.
  float k = clockwise ? std::ceil((start - 45.f) / 90.f) - 1.f : std::floor((start - 45.f) / 90.f) + 1.f;
  for (;; k += dir) {
    float corner = 45.f + 90.f * k;
    if (std::fabs(corner - start) >= sweep) break;
    pts.push_back(EdgePoint(corner));
  }
  pts.push_back(EdgePoint(start + dir * sweep));
  return pts;
}

}  // namespace

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) amount = 0;
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetFillOrigin(int origin) { fillOrigin_ = std::clamp(origin, 0, 3); }

std::vector<Vector2> Image::FillShape() const {
  if (type_ != ImageType::Filled) return Strip(0, 0, 1, 1);
  float f = fillAmount_;
  if (f <= 0) return {};
  switch (fillMethod_) {
    case FillMethod::Horizontal: return fillOrigin_ == 1 ? Strip(1 - f, 0, 1, 1) : Strip(0, 0, f, 1);
    case FillMethod::Vertical: return fillOrigin_ == 1 ? Strip(0, 1 - f, 1, 1) : Strip(0, 0, 1, f);
    case FillMethod::Radial360: return RadialShape(fillOrigin_, fillClockwise_, f);
  }
  return {};
}

}  // namespace eng

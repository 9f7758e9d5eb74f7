#pragma once
// Axis-aligned rectangles of the UI, and the frame that places an element's own rectangle on the
// screen. Screen positions are in pixels with the origin at the bottom-left, y growing upward.
#include <algorithm>
#include <cmath>

#include "eng/core/Math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool empty() const { return !(width > 0) || !(height > 0); }

  // Min edges inside, max edges outside, so two rectangles side by side never both hold a point.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  // The common part; an empty rectangle (zero size) when they do not overlap.
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return MinMax(x0, y0, x1, y1);
  }
};

// Where an element's own space lies on the screen: a point p of the element (relative to its
// pivot, in its own units) is at origin + scale * p in screen pixels. `local` is the element's
// rectangle in its own space. UI elements do not rotate.
struct RectFrame {
  Vector2 origin;
  Vector2 scale{1, 1};
  Rect local;

  constexpr Vector2 ToScreen(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Vector2 ToLocal(Vector2 screen) const {
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.f; };
    return {div(screen.x - origin.x, scale.x), div(screen.y - origin.y, scale.y)};
  }
  // The rectangle on the screen; a mirrored element (negative scale) still yields min below max.
  Rect ScreenRect() const {
    Vector2 a = ToScreen(local.min()), b = ToScreen(local.max());
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
};

}  // namespace eng

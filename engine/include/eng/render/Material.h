#pragma once
// How a part of a mesh looks: a colour (times the vertex colours), lit by the scene's light or
// unlit (shown at its own colour, for lamps and screens), opaque or blended by its alpha.
#include "eng/core/Math.h"

namespace eng {

struct Material {
  Color color = Color::White();
  // Added to the lit colour; a glowing part.
  Color emission = Color::Clear();
  bool unlit = false;
  // Blended by alpha (drawn after the opaque geometry, casting no shadow); opaque otherwise.
  bool transparent = false;
  // 0: matte; up to 1: a tight highlight from the light.
  float specular = 0;

  constexpr Material() = default;
  constexpr Material(Color c) : color(c) {}  // a plain lit colour
  bool operator==(const Material&) const = default;
};

}  // namespace eng

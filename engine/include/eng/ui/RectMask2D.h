#pragma once
// Clips the element's descendants to its rectangle, for drawing and for pointers alike: a part
// of a child outside the mask is neither drawn nor hit. A scroll view's viewport carries one.
#include "eng/core/Component.h"

namespace eng {

class RectMask2D final : public Component {
 public:
  ENG_COMPONENT(RectMask2D)
};

}  // namespace eng

#pragma once
// A push button. Screens tell their buttons apart by the button's object name; the click, press
// and release events are those of every control (Selectable).
#include "eng/ui/Selectable.h"

namespace eng {

class Button final : public Selectable {
 public:
  ENG_COMPONENT(Button)
};

}  // namespace eng

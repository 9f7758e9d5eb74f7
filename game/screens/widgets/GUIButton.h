#pragma once
// Marks a scene object as one of the UI's buttons, for code that looks buttons up by component.
// It carries nothing and does nothing.
#include "eng/core/Component.h"

namespace game {

class GUIButton : public eng::Component {
 public:
  ENG_COMPONENT(GUIButton)
};

}  // namespace game

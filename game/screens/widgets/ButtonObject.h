#pragma once
// What a scene records about one choice button: whether it is unlocked, the colour it stands
// for and the cover shown while it is locked. Data only; the screen that shows the button
// decides what to do with it.
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"

namespace game {

class ButtonObject : public eng::Component {
 public:
  ENG_COMPONENT(ButtonObject)

  void RemapRefs(eng::RefRemap& r) override { r(lockedObject); }

  bool isUnlocked = false;
  int colorIndex = 0;
  eng::Ref<eng::GameObject> lockedObject;
};

}  // namespace game

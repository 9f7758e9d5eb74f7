#pragma once
// One step of the first-level tutorial: the panel under the tutorial screen that is shown and
// hidden as a whole, its time-out, and the button (if any) that ends it.
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/ui/Button.h"
#include "eng/ui/RectTransform.h"

namespace game {

class TutorialState : public eng::Component {
 public:
  ENG_COMPONENT(TutorialState)

  // Takes the step number (1-based), its own object and the first button beneath it, shown or
  // hidden.
  void InitState(int index);
  void ShowAll();
  void DisableAll();
  void RemapRefs(eng::RefRemap& r) override;

  int tutIndex = 0;
  // Seconds until the step ends by itself; 0 for never.
  float tutTime = 0;
  eng::Ref<eng::GameObject> tutObject;
  eng::Ref<eng::RectTransform> handRect;
  eng::Ref<eng::Button> buttonObj;
};

}  // namespace game

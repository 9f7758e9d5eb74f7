/*
 * Ties a tutorial step to its own object and button in InitState, then shows or hides that whole
 * object; both calls do nothing while tutObject is empty.
 */
#include "game/screens/TutorialState.h"

namespace game {

void TutorialState::InitState(int index) {
  tutIndex = index;
  tutObject = eng::Ref<eng::GameObject>(gameObject());
  buttonObj = eng::Ref<eng::Button>(gameObject().GetComponentInChildren<eng::Button>(true));
}

void TutorialState::ShowAll() {
  if (eng::GameObject* o = tutObject.get()) o->SetActive(true);
}

void TutorialState::DisableAll() {
  if (eng::GameObject* o = tutObject.get()) o->SetActive(false);
}

void TutorialState::RemapRefs(eng::RefRemap& r) {
  r(tutObject);
  r(handRect);
  r(buttonObj);
}

}  // namespace game

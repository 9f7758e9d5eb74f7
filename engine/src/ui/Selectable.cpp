/*
 * Turns pointer input into press and click events for a control and picks the tint for its state.
 * Derived controls join in through Pressed, which runs after onPointerDown, and Clicked, which
 * runs before onClick.
 */
#include "eng/ui/Selectable.h"

#include "eng/core/GameObject.h"
#include "eng/ui/Graphic.h"

namespace eng {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressedInside_ = 0;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) { target_ = Ref<Graphic>(g); }

Color Selectable::currentTint() const {
  if (!IsInteractable()) return colors_.disabled;
  return isPressed() ? colors_.pressed : colors_.normal;
}

// Acts as a click from code: no pointer down or up is raised, and the event data is default-built.
void Selectable::Press() {
  if (!IsInteractable()) return;
  PointerEventData e;
  Clicked(e);
  ++clicks_;
  onClick.Invoke();
}

bool Selectable::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return false;
  onPointerDown.Invoke();
  Pressed(e);
  return true;
}

void Selectable::OnPointerUp(const PointerEventData&) { onPointerUp.Invoke(); }

void Selectable::OnPointerClick(const PointerEventData& e) {
  if (!IsInteractable()) return;
  Clicked(e);
  ++clicks_;
  onClick.Invoke();
}

void Selectable::OnPressInside(int, bool inside) {
  pressedInside_ += inside ? 1 : -1;
  // A release can arrive after OnDisable or SetInteractable has reset the count, so it is held at
  // zero.
  if (pressedInside_ < 0) pressedInside_ = 0;
}

void Selectable::OnDisable() { pressedInside_ = 0; }

void Selectable::RemapRefs(RefRemap& remap) { remap(target_); }

}  // namespace eng

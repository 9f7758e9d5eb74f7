#pragma once
// The base of the controls a pointer can operate (buttons, sliders, input fields): an
// interactable flag, press, release and click events, and a pressed state the renderer shows by
// tinting the control's target graphic.
//
// Only a live control (active object, enabled component) that is interactable takes presses. A
// click is a press and a release over the same control with no drag in between; sliding off the
// control and releasing elsewhere gives no click, sliding back on before the release does.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/ui/PointerHandler.h"
#include "eng/ui/UIEvent.h"

namespace eng {

class Graphic;
class RefRemap;

// Multipliers of the target graphic's colour in each state.
struct ColorBlock {
  Color normal = Color::White();
  Color pressed{0.784f, 0.784f, 0.784f, 1};
  Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
 public:
  Selectable() = default;
  // A copy has the settings; its press state and listeners are its own.
  Selectable(const Selectable& o)
      : Component(o), PointerHandler(o), interactable_(o.interactable_), colors_(o.colors_), target_(o.target_) {}

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and its object active and the component enabled.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  // Held down by a pointer that is over it and has not started a drag.
  bool isPressed() const { return pressedInside_ > 0 && IsInteractable(); }
  // How many clicks it has raised; tools and tests read whether a click landed.
  int clickCount() const { return clicks_; }

  // The graphic tinted to show the state; the graphic on the same object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  // The current multiplier of the target graphic's colour.
  Color currentTint() const;

  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;
  UIEvent<> onClick;

  // Raises the click as if tapped, when interactable.
  void Press();

  bool HandlesPress() const override { return true; }
  bool OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPressInside(int pointerId, bool inside) override;

  void OnDisable() override;
  void RemapRefs(RefRemap& remap) override;

 protected:
  // Steps for derived controls, after the events of the base.
  virtual void Pressed(const PointerEventData&) {}
  virtual void Clicked(const PointerEventData&) {}

 private:
  bool interactable_ = true;
  ColorBlock colors_;
  Ref<Graphic> target_;
  int pressedInside_ = 0;
  int clicks_ = 0;
};

}  // namespace eng

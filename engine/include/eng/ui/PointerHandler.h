#pragma once
// What the UI event path tells the components it reaches. A component that reacts to pointers
// derives from PointerHandler beside Component; the event path finds it by walking up from the
// element under the pointer to the first live component that handles presses (and, separately,
// the first that handles drags), so a label over a button reaches the button.
#include "eng/core/Math.h"

namespace eng {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the pointer went down
  Vector2 delta;          // movement since the previous event of this pointer
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // Which events this handler takes; the search for a press target skips handlers that take no
  // presses, and likewise for drags.
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // A drag that starts with the press itself (a slider follows the finger at once); otherwise a
  // drag starts once the pointer has moved past the drag threshold.
  virtual bool DragStartsAtPress() const { return false; }

  // A press that this handler takes. False refuses it (a non-interactable control): the press
  // goes nowhere else, and no release or click follows.
  virtual bool OnPointerDown(const PointerEventData&) { return false; }
  // The release of an accepted press, wherever the pointer is.
  virtual void OnPointerUp(const PointerEventData&) {}
  // A release over the pressed handler, with no drag started in between.
  virtual void OnPointerClick(const PointerEventData&) {}
  // While a press is held: whether the pointer is over the pressed handler and still counts as
  // a press (a started drag ends that).
  virtual void OnPressInside(int /*pointerId*/, bool /*inside*/) {}

  // A press on or under a drag handler that may become a drag (a scroll view stops gliding).
  virtual void OnInitializePotentialDrag(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace eng

/*
 * Turns window events into the engine's input: keys, touches, UI pointers and the movement axes.
 * Handle dispatches each event, and the sets of held pointers and axis keys record what is down.
 * When focus is lost or the window is hidden, LetGo releases all of it, since the matching
 * releases may never arrive. Later ends of those pointers are then dropped.
 */
#include "eng/platform/SdlInput.h"

#include <cmath>

#include "eng/input/Keyboard.h"
#include "eng/input/Touches.h"
#include "eng/input/VirtualAxes.h"
#include "eng/ui/UIEventSystem.h"

namespace eng {
namespace {

// Has to list the same names as UpdateKeyAxes; a key missing here would never move an axis.
bool IsAxisKey(const std::string& k) {
  return k == "left" || k == "right" || k == "up" || k == "down" || k == "a" || k == "d" || k == "w" || k == "s";
}

bool Typing() {
  UIEventSystem* ui = UIEventSystem::Find();
  return ui && ui->focusedField();
}

}  // namespace

void SdlInput::Handle(const WindowEvent& e) {
  using K = WindowEvent::Kind;
  switch (e.kind) {
    case K::Quit:
      quit_ = true;
      if (onQuit) onQuit();
      break;
    case K::Pointer: Pointer(e); break;
    case K::KeyDown:
      // Repeats are dropped for each key, so holding backspace in a text field deletes once.
      if (!e.repeat) KeyDown(e.key);
      break;
    case K::KeyUp: KeyUp(e.key); break;
    case K::Text:
      if (Typing()) UIEventSystem::Get().TypeText(e.text);
      break;
    case K::FocusLost:
      // The flag reports a repeated focus event once. Input is released before the callback, which
      // therefore sees nothing held.
      if (!focused_) break;
      focused_ = false;
      LetGo();
      if (onFocus) onFocus(false);
      break;
    case K::FocusGained:
      if (focused_) break;
      focused_ = true;
      if (onFocus) onFocus(true);
      break;
    case K::Hidden:
      // Hiding releases the input but does not call onFocus; that follows focus events alone.
      hidden_ = true;
      LetGo();
      break;
    case K::Shown: hidden_ = false; break;
    case K::Resized: break;  // the program reads the drawable size every frame
  }
}

void SdlInput::Pointer(const WindowEvent& e) {
  if (paused()) return;
  const int id = e.pointerId;
  if (e.phase == PointerPhase::Down) {
    pointers_.insert(id);
  } else if (!pointers_.count(id)) {
    return;  // a pointer let go while the window was away: its end is not news
  }
  // Removed before the callbacks, so a LetGo they cause does not cancel this pointer a second
  // time.
  if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) pointers_.erase(id);

  if (onPointer) onPointer(id, e.phase, e.position);
  UIEventSystem& ui = UIEventSystem::Get();
  switch (e.phase) {
    case PointerPhase::Down:
      Touches::Down(id, e.position);
      ui.PointerDown(id, e.position);
      break;
    case PointerPhase::Move:
      Touches::Move(id, e.position);
      ui.PointerMove(id, e.position);
      break;
    case PointerPhase::Up:
      Touches::Up(id, e.position);
      ui.PointerUp(id, e.position);
      break;
    case PointerPhase::Cancel:
      Touches::Cancel(id);
      ui.PointerCancel(id);
      break;
  }
}

void SdlInput::KeyDown(const std::string& key) {
  // The two function keys are handled first: they work while a text field has the focus and never
  // reach Keyboard.
  if (key == "f11") {
    if (onToggleFullscreen) onToggleFullscreen();
    return;
  }
  if (key == "f12") {
    if (onScreenshot) onScreenshot();
    return;
  }
  // While a text field has the focus, the keys write into it and steer nothing.
  if (Typing() && key != "escape") {
    if (key == "backspace") UIEventSystem::Get().Backspace();
    if (key == "enter") UIEventSystem::Get().Submit();
    return;
  }
  if (auto k = Keyboard::Parse(key)) Keyboard::Press(*k);
  if (IsAxisKey(key)) {
    axisKeys_.insert(key);
    UpdateKeyAxes();
  }
}

void SdlInput::KeyUp(const std::string& key) {
  // Released even while typing, because the key may have gone down before the field took the
  // focus.
  if (auto k = Keyboard::Parse(key)) Keyboard::Release(*k);
  // The erase returns 0 for a key that was not steering, and then the axes stay as they are.
  if (axisKeys_.erase(key)) UpdateKeyAxes();
}

void SdlInput::UpdateKeyAxes() {
  // Two keys for one direction count once, and opposite directions cancel: right with d gives 1,
  // right with left gives 0. Right with up gives 1 and 1, scaled below to about 0.71 each.
  auto held = [this](const char* a, const char* b) { return axisKeys_.count(a) || axisKeys_.count(b) ? 1.f : 0.f; };
  Vector2 v{held("right", "d") - held("left", "a"), held("up", "w") - held("down", "s")};
  // A diagonal is as fast as a straight line, as with a stick pushed to its rim.
  if (v.x != 0 && v.y != 0) v = v * (1.f / std::sqrt(2.f));
  // Keys and pad write under separate sources, so a resting stick does not overwrite a held key.
  VirtualAxes::Set(kHorizontalAxis, v.x, kKeysSource);
  VirtualAxes::Set(kVerticalAxis, v.y, kKeysSource);
}

void SdlInput::SetPadStick(Vector2 stick) {
  // Zero is written rather than nothing, or the axes would keep the stick's last position during
  // the pause.
  if (paused()) stick = {};
  VirtualAxes::Set(kHorizontalAxis, stick.x, kPadSource);
  VirtualAxes::Set(kVerticalAxis, stick.y, kPadSource);
}

void SdlInput::LetGo() {
  if (Keyboard* kb = Keyboard::Current()) kb->ReleaseAll();
  if (Touches* touches = Touches::Current()) touches->ReleaseAll();
  axisKeys_.clear();
  if (VirtualAxes* axes = VirtualAxes::Current()) {
    axes->ReleaseSource(kKeysSource);
    axes->ReleaseSource(kPadSource);
  }
  // Moved to a local set first, because the callbacks below may change pointers_ while the loop
  // runs.
  std::set<int> held = std::move(pointers_);
  pointers_.clear();
  for (int id : held) {
    if (onPointer) onPointer(id, PointerPhase::Cancel, {});
    if (UIEventSystem* ui = UIEventSystem::Find()) ui->PointerCancel(id);
  }
}

}  // namespace eng

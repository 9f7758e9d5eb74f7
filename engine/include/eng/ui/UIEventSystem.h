#pragma once
// The UI's event path: turns pointer input (touches and the mouse, each with a pointer id and a
// screen position in pixels, origin bottom-left) into presses, releases, clicks and drags of the
// UI elements under the pointer, and keeps the keyboard focus of input fields. One per engine,
// created on first use; the platform input feeds it, tests and scripts may feed it directly.
//
// A press goes to the topmost raycast-target graphic under the point (canvases by sort order,
// elements by hierarchy order; points off the screen hit nothing), then up the hierarchy to the
// first live component that takes presses; the first one that takes drags, found the same way,
// gets the drag. Inactive objects and disabled components never receive anything. A click is a
// press and a release on the same control with no drag in between. A drag starts when the
// pointer has moved past the drag threshold (at once for a slider), and it takes the pointer's
// click away.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Math.h"
#include "eng/core/Object.h"

namespace eng {

class Canvas;
class Component;
class Graphic;
class InputField;

enum class UIClickResult { Clicked, NotFound, Blocked };

class UIEventSystem final : public EngineSystem {
 public:
  // The pointer id that ClickButton uses, apart from any real finger.
  static constexpr int kScriptPointerId = -100;

  static UIEventSystem& Get() { return Engine::Get().GetOrAddSystem<UIEventSystem>(); }
  static UIEventSystem* Find() {
    Engine* e = Engine::TryGet();
    return e ? e->FindSystem<UIEventSystem>() : nullptr;
  }

  void PointerDown(int pointerId, Vector2 screen);
  void PointerMove(int pointerId, Vector2 screen);
  void PointerUp(int pointerId, Vector2 screen);
  // The platform lost the pointer (a cancelled touch): a release that clicks nothing.
  void PointerCancel(int pointerId);
  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // Whether a UI element catches pointers at this point: a game's own touch handling (a
  // joystick) leaves such touches alone.
  bool IsPointerOverUI(Vector2 screen) const { return Raycast(screen) != nullptr; }
  // Whether the held pointer went down on the UI.
  bool IsPointerCapturedByUI(int pointerId) const;
  // The topmost raycast-target graphic at the point; null when none.
  Graphic* Raycast(Vector2 screen) const;
  // The control a press at this point would reach; null when none.
  Component* PressTargetAt(Vector2 screen) const;

  // Clicks the first active, enabled button with this object name (in the order the objects
  // were created) the way a finger would: a press and a release at its rectangle's centre. When
  // something else lies on top there, that gets the press instead and the result is Blocked.
  UIClickResult ClickButton(std::string_view objectName);

  InputField* focusedField() const;
  // Moves the focus; the field losing it ends its edit. Fields call this themselves.
  void SetFocus(InputField* field);
  // Keyboard input for the focused field; nothing without one.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();

  // Pixels a pointer must move before a drag starts; by default 2% of the shorter screen side
  // (at least 5), so a jittery tap stays a tap.
  float dragThreshold() const;
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // The enabled root canvases in draw order (the last one on top).
  std::vector<Canvas*> canvases() const;

  // Lays out again the canvases whose screen size or scale changed.
  void OnInput() override;

 private:
  struct PointerState {
    Vector2 pressPosition;
    Vector2 position;
    Ref<Component> press;  // the control that took the press
    Ref<Component> drag;   // the drag handler of this press
    bool dragging = false;
    bool clickEligible = true;
    bool inside = false;  // the press target was told the pointer is over it
    bool overUI = false;
  };

  void Move(int pointerId, PointerState& st, Vector2 screen);
  void Finish(int pointerId, Vector2 screen, bool allowClick);

  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  std::map<int, PointerState> pointers_;
  Ref<InputField> focused_;
  float dragThreshold_ = -1;
};

}  // namespace eng

#pragma once
// Touches on the screen and the mouse as a pointer, as components see them in a frame. Screen
// positions are pixels with the origin at the bottom-left corner, y growing upward.
//
// A window (or a test, or an input script) reports finger and mouse events as they happen; they
// are only queued, and the input step at the start of the next frame applies them, so every
// component of a frame sees the same state. Each touch shows one phase a frame:
//   Began       the finger went down this frame (its delta is zero)
//   Moved       it moved this frame (delta = movement since the previous frame)
//   Stationary  it is held and did not move
//   Ended       it was lifted this frame (at its last position); gone the frame after
//   Canceled    the platform took it away this frame; gone the frame after
// A finger that goes down and up between two frames still begins in one frame and ends in the
// next, so no tap is lost. Touches are listed in the order they began: touch 0 is the oldest.
//
// By default the first finger also drives mouse button 0 and the mouse position, as phones
// report the first touch as pointer input. A window on a desktop can feed its left button as
// finger 0 to play with the mouse; a platform that already turns touches into mouse events
// switches the touch-driven mouse off so the button is not pressed twice.
//
// The state belongs to the running engine (one per Engine, created on first use), so engines
// booted one after another in one process never see each other's fingers.
//
//   eng::Touches::Down(0, {540, 300});                 // a window's finger-down event
//   if (eng::Touches::touchCount() > 0) {               // in an Update of the next frame
//     const eng::Touch& t = eng::Touches::GetTouch(0);
//     if (t.phase == eng::TouchPhase::Began) ...
//   }
#include <array>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Touches final : public EngineSystem {
 public:
  static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

  // The state of the running engine; null when no engine runs.
  static Touches* Current();

  // Static shorthands on the running engine's state. Without an engine the reads answer
  // nothing (no touches, no button, the origin) and the feeds do nothing.
  static int touchCount();
  // Touch i of this frame, 0 <= i < touchCount().
  static const Touch& GetTouch(int i);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static void Down(int fingerId, Vector2 screen);
  static void Move(int fingerId, Vector2 screen);
  static void Up(int fingerId, Vector2 screen);
  static void Cancel(int fingerId);
  static void MouseMove(Vector2 screen);
  static void MouseDown(int button, Vector2 screen);
  static void MouseUp(int button, Vector2 screen);

  const std::vector<Touch>& touches() const { return touches_; }
  Vector2 pointer() const { return mouse_; }
  bool ButtonHeld(int button) const { return ValidButton(button) && held_[Slot(button)]; }
  bool ButtonWentDown(int button) const { return ValidButton(button) && down_[Slot(button)]; }
  bool ButtonCameUp(int button) const { return ValidButton(button) && up_[Slot(button)]; }

  // Queued for the next input step. A down for a finger that is already down and a move or up
  // for one that is not are ignored (a lost event from the platform must not make a ghost touch).
  void QueueDown(int fingerId, Vector2 screen);
  void QueueMove(int fingerId, Vector2 screen);
  void QueueUp(int fingerId, Vector2 screen);
  void QueueCancel(int fingerId);
  void QueueMouseMove(Vector2 screen);
  void QueueMouseDown(int button, Vector2 screen);
  void QueueMouseUp(int button, Vector2 screen);
  // Cancels every touch and lets every button go at the next input step (a window that lost the
  // focus).
  void ReleaseAll();

  // Whether the first finger also drives mouse button 0 and the mouse position; on by default.
  bool touchDrivesMouse() const { return touchDrivesMouse_; }
  void SetTouchDrivesMouse(bool on) { touchDrivesMouse_ = on; }

  void OnInput() override;
  int Order() const override { return -100; }  // before any system that reads input

 private:
  enum class Kind { Down, Move, Up, Cancel, MouseMove, MouseDown, MouseUp };
  struct Event {
    Kind kind;
    int id;  // finger or button
    Vector2 position;
  };

  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
  static size_t Slot(int b) { return static_cast<size_t>(b); }
  Touch* Find(int fingerId);
  // False when the event has to wait for the next frame (a second change of its finger or
  // button in one frame).
  bool ApplyTouch(const Event& e);
  bool ApplyMouse(const Event& e);
  void DriveMouseFromTouches();

  std::vector<Touch> touches_;
  std::vector<Event> queue_;
  Vector2 mouse_;
  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> down_{};
  std::array<bool, kMouseButtons> up_{};
  bool touchDrivesMouse_ = true;
  int mouseFinger_ = -1;  // the finger holding button 0 for the touch-driven mouse; -1 none
};

}  // namespace eng

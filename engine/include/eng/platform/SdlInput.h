#pragma once
// The SDL window's input, routed into the engine: pointers (the mouse and touches) to the game's
// own pointer handling, the touch state (the pointer id is the finger id) and the UI event path, keys to the keyboard
// by name and typed text to the focused input field, the arrow keys and WASD as a joystick (axes source "keys"), a game
// controller's stick (source "pad"), and the focus: a window that loses it lets go of every key,
// pointer and axis and stays paused until it has it back.
//
// It knows only the window's events (engine types), so a test drives it without a display.
#include <functional>
#include <set>
#include <string>

#include "eng/core/Math.h"
#include "eng/platform/Window.h"

namespace eng {

class SdlInput {
 public:
  static constexpr const char* kHorizontalAxis = "PlayerHorizontal";
  static constexpr const char* kVerticalAxis = "PlayerVertical";
  static constexpr const char* kKeysSource = "keys";
  static constexpr const char* kPadSource = "pad";

  // The game's own pointer handling (a joystick); it sees every pointer event before the UI does.
  std::function<void(int pointerId, PointerPhase phase, Vector2 position)> onPointer;
  std::function<void()> onQuit;
  std::function<void()> onScreenshot;         // F12
  std::function<void()> onToggleFullscreen;   // F11
  std::function<void(bool focused)> onFocus;  // after the input was let go / before it resumes

  // One event of the window, in the order they came; everything it changes reaches the engine
  // at once (the keyboard and the axes apply at the next input step).
  void Handle(const WindowEvent& e);
  // The controller's stick this frame, -1..1 with y up.
  void SetPadStick(Vector2 stick);

  bool quitRequested() const { return quit_; }
  // Without the focus or not shown: nothing should run or draw.
  bool paused() const { return !focused_ || hidden_; }
  bool focused() const { return focused_; }
  bool hidden() const { return hidden_; }
  // Pointers held down now.
  const std::set<int>& heldPointers() const { return pointers_; }

 private:
  void Pointer(const WindowEvent& e);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  void UpdateKeyAxes();
  void LetGo();

  bool quit_ = false;
  bool focused_ = true;  // a window starts with the focus it is given; only a loss pauses it
  bool hidden_ = false;
  std::set<int> pointers_;
  std::set<std::string> axisKeys_;  // held arrow and WASD keys
};

}  // namespace eng

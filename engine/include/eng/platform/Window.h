#pragma once
// The engine's window on the desktop: one SDL window with an OpenGL 3.3 core context, its events
// turned into the engine's own (pointer positions in drawable pixels, origin bottom-left; keys by
// the keyboard's names), the real clock, a game controller's left stick and rumble.
//
// Only one window exists at a time; SDL is started by Open and shut down by Close. Everything
// here runs on the main thread.
//
//   eng::Window window;
//   if (!window.Open({})) { ... window.error() ... }
//   std::vector<eng::WindowEvent> events;
//   window.PollEvents(events);
//   ... draw ...
//   window.SwapBuffers();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/Math.h"
#include "eng/platform/Haptics.h"

namespace eng {

struct WindowConfig {
  // The window's caption: the program's name.
  std::string title;
  // The name a desktop knows the window by (X11's window class, Wayland's application id): the
  // desktop entry's name, so the desktop shows the entry's icon and name for the window.
  std::string appId;
  // In window points; a high-DPI screen gives a larger drawable.
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // Without a display, SDL can still make a window nobody sees (its offscreen driver, GL through
  // EGL): fine for a screenshot run or a test, refused otherwise unless SDL_VIDEODRIVER asks for it.
  bool allowOffscreen = false;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

enum class PointerPhase { Down, Move, Up, Cancel };

struct WindowEvent {
  enum class Kind {
    Quit,     // the window was closed
    Pointer,  // a touch or the mouse's left button
    KeyDown,  // `key`; `repeat` for the desktop's key repeat
    KeyUp,
    Text,       // `text`: typed UTF-8
    FocusLost,  // the window no longer takes the keyboard
    FocusGained,
    Resized,  // `size`: the new drawable size
    Hidden,   // minimised or covered: nothing needs drawing
    Shown,
  };
  Kind kind = Kind::Quit;
  // Pointer: the mouse is pointer 0, touches count from 1 (in the order fingers went down).
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Down;
  Vector2 position{};  // drawable pixels, origin bottom-left
  // Keys: the keyboard's names ("a".."z", "0".."9", "space", "enter", "escape", "backspace",
  // "tab", "left", "right", "up", "down", "lshift", "rshift") and "f1".."f12"; empty for keys
  // the engine has no name for.
  std::string key;
  bool repeat = false;
  std::string text;
  WindowSize size{};
};

// Rumble strengths (0..1 for each motor) and length of a game controller's feedback.
struct Rumble {
  float low = 0;
  float high = 0;
  int milliseconds = 0;
};

class Window {
 public:
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window and its GL context (made current). False, with the reason in error(), when
  // there is no display, no GL 3.3 core context, or a window is open already.
  bool Open(const WindowConfig& config);
  void Close();
  bool isOpen() const;
  const std::string& error() const { return error_; }

  // Appends the events that arrived since the last call, in order.
  void PollEvents(std::vector<WindowEvent>& out);
  // Sleeps until an event arrives or `timeoutMs` passes (a paused window); true when one did.
  bool WaitEvents(int timeoutMs);
  void SwapBuffers();
  // Runs `work` with a second GL context of this window made current, then deletes that context
  // and makes the window's own current again. What the driver keeps for the life of a context
  // (a shader compiler's tables, say) goes with it. False when no second context can be made.
  bool WithScratchContext(const std::function<void()>& work);

  // The size the GL drawable has, in pixels; the window's own size in points.
  WindowSize drawableSize() const;
  WindowSize windowSize() const;
  bool focused() const;

  bool vsync() const { return vsync_; }
  // False when the driver refuses the change (it then stays as it was).
  bool SetVsync(bool on);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  void SetTitle(const std::string& title);
  // Refreshes per second of the display the window is on; 60 when the display does not say.
  int refreshRate() const;

  // The first connected game controller's left stick with its dead zone taken out, and its
  // d-pad, -1..1 with y up; 0, 0 without a controller.
  Vector2 padStick() const;
  bool hasPad() const;
  // Plays the feedback on every connected controller that can rumble.
  void PlayRumble(const Rumble& r);

  // True where the program runs its own frame loop and may sleep in it (the desktop); false in a
  // browser page, whose display refresh calls each frame and where nothing may block (a swap
  // only hands the picture over; the browser shows it after the frame).
  static constexpr bool RunsOwnLoop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
  }

  // The real clock: seconds since some fixed moment, at the best resolution the platform has.
  static double Seconds();
  // What a haptic kind feels like on a controller (see Haptics.h).
  static Rumble RumbleFor(HapticKind kind);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  bool vsync_ = false;
};

}  // namespace eng

/*
 * Owns the process's one SDL window with its OpenGL context and the connected game controllers.
 * Open creates them and Close releases them; while closed, the other members do nothing or return
 * a neutral value. PollEvents drains SDL's queue into WindowEvents, with positions in drawable
 * pixels counted from the bottom left, and keeps the controller list current. The stick is not an
 * event: padStick reads its present state.
 */
#include "eng/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "eng/core/Log.h"

namespace eng {
namespace {

constexpr std::string_view kTag = "Window: ";
// A share of the stick's full deflection, used as a radius in padStick.
constexpr float kStickDeadZone = 0.2f;

// The keyboard's names for the keys it knows, and the function keys the program uses itself.
std::string KeyName(SDL_Keycode k) {
  // SDL's codes for letters, digits and F1 to F12 each run without gaps, so the offset gives the
  // name: F11 is 10 after F1 and becomes "f11". Key codes follow the keyboard layout, not the
  // physical position.
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";  // a phone's back key arrives as AC_BACK
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LSHIFT: return "lshift";
    case SDLK_RSHIFT: return "rshift";
    // An empty name marks a key the program does not use; PollEvents drops it.
    default: return {};
  }
}

bool g_windowOpen = false;  // one window at a time: its events and GL context are the process's
bool g_glLoaded = false;    // the GL library, loaded by the first window and kept

// The raw range is lopsided: -32768 / 32767 lies just below -1 and is clamped, while 32767 gives
// exactly 1.
float StickAxis(Sint16 raw) { return std::max(-1.f, static_cast<float>(raw) / 32767.f); }

}  // namespace

// Holds the SDL handles and has no destructor of its own: Close, or the failure path in Open, has
// to release them before the object goes.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool padSystem = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads;  // by instance id, in connection order
  std::map<SDL_FingerID, int> fingers;                 // finger -> pointer id
  // True between a left press and its release; motion outside that time is not reported.
  bool mouseDown = false;

  // Size in pixels, which on a high-density display is larger than the size in points below.
  WindowSize Drawable() const {
    WindowSize s;
    SDL_GL_GetDrawableSize(window, &s.width, &s.height);
    return s;
  }
  WindowSize Points() const {
    WindowSize s;
    SDL_GetWindowSize(window, &s.width, &s.height);
    return s;
  }
  // Window points (origin top-left) to drawable pixels (origin bottom-left).
  Vector2 FromPoints(int x, int y) const {
    // With 800 x 600 points on 1600 x 1200 pixels both scales are 2, so the point (100, 50)
    // becomes (200, 1100). A window reported with no size uses a scale of 1 rather than dividing
    // by zero.
    WindowSize d = Drawable(), p = Points();
    float sx = p.width > 0 ? static_cast<float>(d.width) / static_cast<float>(p.width) : 1.f;
    float sy = p.height > 0 ? static_cast<float>(d.height) / static_cast<float>(p.height) : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(p.height - y) * sy};
  }
  // SDL's normalised touch position (0..1 across the window, from the top) to drawable pixels.
  Vector2 FromNormalised(float x, float y) const {
    // On 1600 x 1200 pixels the touch (0.25, 0.1) becomes (400, 1080).
    WindowSize d = Drawable();
    return {x * static_cast<float>(d.width), (1.f - y) * static_cast<float>(d.height)};
  }
  int FingerPointer(SDL_FingerID finger) {
    // Ids start at 1 because the mouse is pointer 0. When finger 1 of two lifts, the next finger
    // gets 1 again while the other keeps 2.
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    int id = 1;  // the smallest id not held, so a second finger after a first is always 2
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers.emplace(finger, id);
    return id;
  }
  // Takes an index into SDL's device list, which shifts as devices come and go; the map therefore
  // uses the instance id, which stays the same while the device is connected.
  void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // Happens at the start: Open goes through the connected devices, and SDL announces the same
    // ones with an added event.
    if (pads.count(id)) {
      SDL_GameControllerClose(c);  // opened twice: SDL counts references
      return;
    }
    pads.emplace(id, c);
    Log::Info(std::string(kTag) + "game controller " + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?") +
              " connected");
  }
  // Takes an instance id, unlike OpenPad, because that is what SDL's removed event carries.
  // Devices that were never opened as controllers are ignored.
  void ClosePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    Log::Info(std::string(kTag) + "game controller disconnected");
  }
};

Window::Window() = default;

Window::~Window() { Close(); }

// Returns false with the reason in error_ and undoes its own steps on failure, so it can be tried
// again.
bool Window::Open(const WindowConfig& config) {
  // The global flag also refuses a second Window object, not just a second Open on this one.
  if (impl_ || g_windowOpen) {
    error_ = "a window is open already";
    return false;
  }
  error_.clear();
  if (!config.appId.empty()) {
    // Set before the video subsystem starts, since SDL reads the window class while it sets up the
    // display connection.
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", config.appId.c_str());
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Without a display SDL may fall back to a driver that shows nothing. That counts as a failure
  // unless the configuration allows it or SDL_VIDEODRIVER asks for a driver by name.
  if ((driver == "offscreen" || driver == "dummy") && !config.allowOffscreen && !std::getenv("SDL_VIDEODRIVER")) {
    error_ = "no display: DISPLAY is not set";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // Loaded once and kept, like the video subsystem: GL drivers keep state for the life of the
  // process and free nothing useful when unloaded.
  if (!g_glLoaded && SDL_GL_LoadLibrary(nullptr) != 0) {
    error_ = std::string("no OpenGL library: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  g_glLoaded = true;
  auto impl = std::make_unique<Impl>();
  // Controllers are optional: a machine without the joystick subsystem still gets its window.
  impl->padSystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

#if defined(__EMSCRIPTEN__)
  // A web page's canvas: WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* contextName = "WebGL 2";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  const char* contextName = "OpenGL 3.3 core";
#endif
  // The attributes have to be set before the window is created, because they choose its pixel
  // format.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // High DPI lets the drawable be larger than the window, which is why mouse positions go through
  // FromPoints.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, config.width), std::max(1, config.height), flags);
  // Each step runs only if the one before succeeded, so error_ names the first failure.
  if (!impl->window) {
    error_ = std::string("cannot create the window: ") + SDL_GetError();
  } else if (!(impl->context = SDL_GL_CreateContext(impl->window))) {
    error_ = std::string("no ") + contextName + " context: " + SDL_GetError();
  } else if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
    error_ = std::string("cannot use the OpenGL context: ") + SDL_GetError();
  }
  // error_ was cleared at the top, so text in it means that one of the three steps above failed.
  // The context goes before the window it was made for.
  if (!error_.empty()) {
    if (impl->context) SDL_GL_DeleteContext(impl->context);
    if (impl->window) SDL_DestroyWindow(impl->window);
    if (impl->padSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the last user takes the GL library along
    // Video may still be in use, for instance after an earlier window was closed, and then the
    // library stays loaded. Otherwise the flag falls back to false and the next Open loads it
    // again.
    g_glLoaded = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    return false;
  }
  impl_ = std::move(impl);
  g_windowOpen = true;
  // Without this SDL may send no text events, and text fields would receive no characters.
  SDL_StartTextInput();
  if (impl_->padSystem)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl_->OpenPad(i);
  // Needs impl_ and a current context, so it comes this late. A refusal is only logged; the window
  // still opens.
  if (!SetVsync(config.vsync) && config.vsync)
    Log::Warning(std::string(kTag) + "the driver does not wait for vsync; the program paces its frames by the clock");
  WindowSize d = drawableSize();
  Log::Info(std::string(kTag) + "opened " + std::to_string(d.width) + " x " + std::to_string(d.height) + " (" +
            SDL_GetCurrentVideoDriver() + ")");
  return true;
}

// Does nothing when already closed, so the destructor may follow an explicit call. Controllers are
// closed before their subsystem stops, and the context is deleted before the window.
void Window::Close() {
  if (!impl_) return;
  for (auto& [id, c] : impl_->pads) SDL_GameControllerClose(c);
  impl_->pads.clear();
  SDL_StopTextInput();
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  if (impl_->padSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // SDL's video stays up until the process ends: shutting the display connection and the GL
  // driver down frees nothing the driver keeps (Mesa holds some state for the life of the
  // process), and a later window opens faster.
  impl_.reset();
  g_windowOpen = false;
}

bool Window::isOpen() const { return impl_ != nullptr; }

// Appends to the list and does not empty it first; that is up to the caller.
void Window::PollEvents(std::vector<WindowEvent>& out) {
  if (!impl_) return;
  SDL_Event e;
  const Uint32 ownId = SDL_GetWindowID(impl_->window);
  auto pointer = [&](int id, PointerPhase phase, Vector2 at) {
    WindowEvent w;
    w.kind = WindowEvent::Kind::Pointer;
    w.pointerId = id;
    w.phase = phase;
    w.position = at;
    out.push_back(w);
  };
  auto plain = [&](WindowEvent::Kind kind) {
    WindowEvent w;
    w.kind = kind;
    out.push_back(std::move(w));
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: plain(WindowEvent::Kind::Quit); break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != ownId) break;
        switch (e.window.event) {
          // SDL also sends its own quit event when the last window is closed, so one click can
          // produce two Quit events.
          case SDL_WINDOWEVENT_CLOSE: plain(WindowEvent::Kind::Quit); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: plain(WindowEvent::Kind::FocusLost); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: plain(WindowEvent::Kind::FocusGained); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: plain(WindowEvent::Kind::Hidden); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: plain(WindowEvent::Kind::Shown); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            WindowEvent w;
            w.kind = WindowEvent::Kind::Resized;
            // Asks for the size in pixels, as the event itself carries the size in points.
            w.size = drawableSize();
            out.push_back(w);
            break;
          }
          default: break;
        }
        break;
      // The mouse is the first touch; SDL's copies of real touches as mouse events are skipped.
      case SDL_MOUSEBUTTONDOWN:
        // Only the left button counts, always as pointer 0.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        impl_->mouseDown = true;
        pointer(0, PointerPhase::Down, impl_->FromPoints(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
        pointer(0, PointerPhase::Move, impl_->FromPoints(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release without a press seen here is dropped, so each Up from the mouse follows a
        // Down.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
        impl_->mouseDown = false;
        pointer(0, PointerPhase::Up, impl_->FromPoints(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        pointer(impl_->FingerPointer(e.tfinger.fingerId), PointerPhase::Down,
                impl_->FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        // Checked before the lookup below, because operator[] would add an unknown finger with id
        // 0, which is the mouse's.
        if (!impl_->fingers.count(e.tfinger.fingerId)) break;
        pointer(impl_->fingers[e.tfinger.fingerId], PointerPhase::Move,
                impl_->FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP: {
        auto it = impl_->fingers.find(e.tfinger.fingerId);
        if (it == impl_->fingers.end()) break;
        // Copied before the erase makes the iterator invalid. The erase frees the id for the next
        // finger.
        int id = it->second;
        impl_->fingers.erase(it);
        pointer(id, PointerPhase::Up, impl_->FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        WindowEvent w;
        w.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
        w.key = KeyName(e.key.keysym.sym);
        w.repeat = e.key.repeat != 0;
        if (!w.key.empty()) out.push_back(std::move(w));
        break;
      }
      // Comes in addition to the key events: typing a letter gives a KeyDown with the key's name
      // and a Text with the characters entered.
      case SDL_TEXTINPUT: {
        WindowEvent w;
        w.kind = WindowEvent::Kind::Text;
        w.text = e.text.text;
        out.push_back(std::move(w));
        break;
      }
      // The same field holds a device index in this event and an instance id in the removal below,
      // matching what OpenPad and ClosePad expect.
      case SDL_CONTROLLERDEVICEADDED: impl_->OpenPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: impl_->ClosePad(e.cdevice.which); break;
      default: break;
    }
  }
}

// The null pointer leaves the event in the queue, so the next PollEvents still receives it. False
// means the time ran out, an error, or no open window.
bool Window::WaitEvents(int timeoutMs) { return impl_ && SDL_WaitEventTimeout(nullptr, timeoutMs) == 1; }

// Runs the work in a temporary context, so the GL state it changes does not disturb the window's
// own. False means the work was not run.
bool Window::WithScratchContext(const std::function<void()>& work) {
  if (!impl_) return false;
  SDL_GLContext scratch = SDL_GL_CreateContext(impl_->window);  // made current by SDL
  if (!scratch) {
    // The failed attempt may have changed the current context, so the window's own is made current
    // again.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    return false;
  }
  work();
  // The window's context is restored before the temporary one is deleted, so rendering can
  // continue straight away.
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_GL_DeleteContext(scratch);
  return true;
}

void Window::SwapBuffers() {
  if (impl_) SDL_GL_SwapWindow(impl_->window);
}

WindowSize Window::drawableSize() const { return impl_ ? impl_->Drawable() : WindowSize{}; }
WindowSize Window::windowSize() const { return impl_ ? impl_->Points() : WindowSize{}; }

bool Window::focused() const { return impl_ && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool Window::SetVsync(bool on) {
  if (!impl_) return false;
  // On a refusal vsync_ keeps the last setting the driver accepted.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
  vsync_ = on;
  return true;
}

bool Window::fullscreen() const {
  // The desktop flag contains the plain fullscreen bit, so a nonzero result covers both kinds of
  // fullscreen.
  return impl_ && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
  if (!impl_) return;
  // The desktop kind keeps the display's resolution and only stretches the window over it.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string(kTag) + "cannot change to " + (on ? "fullscreen" : "a window") + ": " + SDL_GetError());
}

void Window::SetTitle(const std::string& title) {
  if (impl_) SDL_SetWindowTitle(impl_->window, title.c_str());
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  // SDL reports 0 for an unknown rate; callers then get 60 and never a zero to divide by.
  if (!impl_ || SDL_GetWindowDisplayMode(impl_->window, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

// Reads the left stick and the direction buttons of the first controller in the map; further ones
// do not steer.
Vector2 Window::padStick() const {
  if (!impl_ || impl_->pads.empty()) return {};
  SDL_GameController* c = impl_->pads.begin()->second;
  // SDL's y grows downwards; the engine's up is positive.
  Vector2 v{StickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
            -StickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))};
  // A radial dead zone, rescaled so that leaving it starts from 0 rather than jumping.
  float m = v.Magnitude();
  // A deflection of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction. The cap limits a
  // corner beyond 1 to length 1, and the first branch also keeps a centred stick from dividing by
  // zero.
  v = m <= kStickDeadZone ? Vector2{} : v * (std::min(1.f, (m - kStickDeadZone) / (1 - kStickDeadZone)) / m);
  auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) ? 1.f : 0.f; };
  v.x += button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  v.y += button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  // Stick and buttons are added, so a full stick with the button pressed the same way would give 2
  // without the clamp.
  return {std::clamp(v.x, -1.f, 1.f), std::clamp(v.y, -1.f, 1.f)};
}

bool Window::hasPad() const { return impl_ && !impl_->pads.empty(); }

void Window::PlayRumble(const Rumble& r) {
  if (!impl_) return;
  // Maps 0..1 to SDL's 16-bit range and clamps first, as a value outside it would not fit: 0.25
  // gives 16383.
  auto motor = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.f, 1.f) * 65535.f); };
  // Every connected controller rumbles, not only the one that steers. A negative duration is
  // treated as 0.
  for (auto& [id, c] : impl_->pads)
    SDL_GameControllerRumble(c, motor(r.low), motor(r.high), static_cast<Uint32>(std::max(0, r.milliseconds)));
}

// Counts from an arbitrary start, so only differences between two calls mean anything. The
// frequency is fixed while the system runs and is read once.
double Window::Seconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

Rumble Window::RumbleFor(HapticKind kind) {
  // The low motor carries weight, the high one the sharp tick; a phone's taptic kinds map onto
  // short light pulses and longer heavy ones.
  switch (kind) {
    // The values are the low motor, the high motor and the milliseconds, so this is a 30 ms tick
    // on the high motor alone.
    case HapticKind::Selection: return {0.f, 0.25f, 30};
    case HapticKind::LightImpact: return {0.2f, 0.4f, 45};
    case HapticKind::MediumImpact: return {0.5f, 0.6f, 70};
    case HapticKind::Warning: return {0.4f, 0.8f, 160};
    case HapticKind::Failure: return {1.f, 1.f, 320};
  }
  return {};
}

}  // namespace eng

#pragma once
// Named keys with their state in the current frame: held, went down this frame, came up this
// frame. A window reports presses and releases as they happen; an input script presses and
// releases keys at times of its own. Both only queue their changes: the keyboard's input step at
// the start of the next frame applies them, so every component of that frame sees the same
// state, and a key pressed and released between two frames still went down (and up) once.
//
// The state belongs to the running engine (one per Engine, created on first use), so engines
// booted one after another in one process never see each other's keys.
//
//   eng::Keyboard::Press(eng::Key::X);               // a window's key-down event
//   if (eng::Keyboard::GetKeyDown(eng::Key::X)) ...  // in an Update of the next frame
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Engine.h"

namespace eng {

enum class Key : int {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  RightShift,
  Count
};

class Keyboard final : public EngineSystem {
 public:
  static constexpr int kKeyCount = static_cast<int>(Key::Count);

  // A step of an input script: at `time` (seconds of unscaled time since the script began)
  // `key` goes down (`down`) or up.
  struct ScriptKey {
    float time = 0;
    Key key = Key::A;
    bool down = true;
  };

  // The keyboard of the running engine; null when no engine runs.
  static Keyboard* Current();

  // Static shorthands on the running engine's keyboard; without an engine the reads answer
  // false and the feeds do nothing.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static void Press(Key key);
  static void Release(Key key);
  // A press and a release that both reach the next frame.
  static void Tap(Key key);

  // The key's name, one lower-case word ("x", "7", "space", "lshift"); "none" outside the range.
  static const char* Name(Key key);
  // The key of a name, compared without regard to case; nothing for an unknown name.
  static std::optional<Key> Parse(std::string_view name);

  bool Held(Key key) const;
  bool WentDown(Key key) const;
  bool CameUp(Key key) const;
  // Queued for the next input step. A press of a held key and a release of a key that is up
  // change nothing (a window's key repeat is not a new press).
  void QueuePress(Key key);
  void QueueRelease(Key key);
  // Lets every key go at the next input step (a window that lost the focus).
  void ReleaseAll();

  // Plays steps in time order from the next input step on; steps need not be sorted. A new
  // script replaces a running one (its held keys stay held until released).
  void PlayScript(std::vector<ScriptKey> keys);
  bool IsScriptPlaying() const { return scriptNext_ < script_.size(); }
  // Parses lines "time key down|up" (a key name of one word: "x", "space", "escape"), read by the
  // rules of ScriptLines.h (comments, blank lines, refused bytes). False, with the line number in
  // `error`, for a line that does not read; `out` is then left alone.
  static bool ParseScript(std::string_view text, std::vector<ScriptKey>& out, std::string* error = nullptr);

  void OnInput() override;
  int Order() const override { return -100; }  // before any system that reads input

 private:
  struct Change {
    Key key;
    bool down;
  };
  static bool Valid(Key key) { return static_cast<int>(key) >= 0 && key < Key::Count; }
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void Apply(const Change& c);

  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::vector<Change> queue_;
  std::vector<ScriptKey> script_;
  size_t scriptNext_ = 0;
  double scriptStart_ = -1;
};

}  // namespace eng

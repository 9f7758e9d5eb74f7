#pragma once
// Named input axes with values -1..1, as an on-screen joystick, a keyboard, a bot or a recorded
// input script produce them. Several sources may drive one axis at the same time (a window's
// keyboard and a test bot, say); each writes its own value and a reader sees their sum clamped to
// -1..1, so a source that keeps writing 0 never hides another source's deflection.
//
// The store belongs to the running engine (one per Engine, created on first use), so engines
// booted one after another in one process never see each other's input.
//
//   eng::VirtualAxes::Set("PlayerVertical", 1.f);          // the default source
//   eng::VirtualAxes::Set("PlayerHorizontal", -0.5f, "bot");
//   float v = eng::VirtualAxes::Get("PlayerVertical");
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Engine.h"

namespace eng {

class VirtualAxes final : public EngineSystem {
 public:
  static constexpr std::string_view kDefaultSource = "default";

  // A key of an input script: from `time` on (seconds of unscaled time since the script began),
  // `axis` holds `value` for the script's source.
  struct ScriptKey {
    float time = 0;
    std::string axis;
    float value = 0;
  };

  // The store of the running engine; null when no engine runs.
  static VirtualAxes* Current();

  // Static shorthands on the running engine's store. Without an engine Get answers 0 and Set
  // does nothing.
  static float Get(std::string_view axis);
  static void Set(std::string_view axis, float value, std::string_view source = kDefaultSource);
  static void Release(std::string_view source = kDefaultSource);

  // The axis value: the sum of every source's value, clamped to -1..1; 0 for an unknown axis.
  float Value(std::string_view axis) const;
  // One source's own value for the axis, clamped to -1..1 when it was written.
  float SourceValue(std::string_view axis, std::string_view source) const;
  void SetValue(std::string_view axis, float value, std::string_view source = kDefaultSource);
  // Drops every value of one source (a joystick let go, a bot finished).
  void ReleaseSource(std::string_view source);
  void Clear();

  // Plays keys in time order from the next input step on, under `source`; keys need not be
  // sorted. A new script replaces a running one of the same source.
  void PlayScript(std::vector<ScriptKey> keys, std::string_view source = "script");
  bool IsScriptPlaying(std::string_view source = "script") const;

  // Parses lines "time axis value", read by the rules of ScriptLines.h (comments, blank lines,
  // refused bytes). False, with the line number in `error`, for a line that does not read; `out`
  // is then left alone.
  static bool ParseScript(std::string_view text, std::vector<ScriptKey>& out, std::string* error = nullptr);

  void OnInput() override;
  int Order() const override { return -100; }  // before any system that reads input

 private:
  struct Script {
    std::vector<ScriptKey> keys;
    size_t next = 0;
    double startTime = -1;  // unscaled time of its first input step
  };

  // axis -> source -> value
  std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> values_;
  std::map<std::string, Script, std::less<>> scripts_;
};

}  // namespace eng

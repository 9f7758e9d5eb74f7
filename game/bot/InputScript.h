#pragma once
// Scripted play: one action a line, "T ACTION ARGS", T in seconds of game time since boot.
//   stick H V                 joystick axes from then on (-1..1)
//   click NAME                a click on the first active button with that object name
//   key NAME down|up|tap      a keyboard key
//   text NAME VALUE           type VALUE into the input field named NAME (VALUE may hold blanks)
//   touch X Y down|move|up    a touch at screen pixels, origin bottom-left
//   ad grant|close|fail       the ad service's answer to the pending video
//   quit                      quit the game
// Lines are read by the rules of eng/input/ScriptLines.h ("#" starts a comment, blank lines are
// skipped, control bytes and a script past kMaxInputScriptBytes are refused). Times never go back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/input/ScriptLines.h"

namespace game {

struct InputAction {
  enum class Kind { Stick, Click, Key, Text, Touch, Ad, Quit };
  double time = 0;
  Kind kind = Kind::Quit;
  float x = 0, y = 0;  // stick axes, or touch position
  std::string name;    // button, key or input field name
  std::string value;   // key phase, touch phase, ad answer, or typed text
  int line = 0;
};

struct InputScriptParse {
  std::vector<InputAction> actions;
  std::string error;  // "line N: ..." when refused
  bool ok() const { return error.empty(); }
};

// A script longer than this is refused.
inline constexpr size_t kMaxInputScriptBytes = eng::kMaxScriptBytes;

// Refuses, with the line, text that is not a script: control bytes, unknown actions, key names
// the keyboard does not have, times that are not a number of seconds from 0 up.
InputScriptParse ParseInputScript(std::string_view text);

}  // namespace game

// Bytes as an input script (--input-script): the reader either refuses them with a line number
// or gives actions whose times are finite, from 0 up and never going back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/bot/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::InputScriptParse parse = game::ParseInputScript(text);
  if (!parse.ok()) {
    if (!parse.actions.empty()) __builtin_trap();  // a refused script gives no actions
    return 0;
  }
  double last = 0;
  for (const game::InputAction& a : parse.actions) {
    if (!std::isfinite(a.time) || a.time < last || a.line < 1) __builtin_trap();
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) __builtin_trap();
    last = a.time;
  }
  return 0;
}

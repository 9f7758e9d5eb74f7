/*
 * Turns script text into a list of timed actions, or into an error with an empty list. The text is
 * first split into numbered lines of words, then each line is checked in the same order: time,
 * action word, arguments. The first line that breaks a rule ends the parse, so a player can run an
 * accepted list from front to back without checking it again.
 */
#include "game/bot/InputScript.h"

#include <cmath>

#include "eng/input/Keyboard.h"
#include "eng/input/ScriptLines.h"

namespace game {

InputScriptParse ParseInputScript(std::string_view text) {
  InputScriptParse result;
  const eng::ScriptLines lines = eng::ReadScriptLines(text);
  if (!lines.ok()) {
    result.error = lines.error;
    return result;
  }
  double lastTime = 0;
  for (const eng::ScriptLine& line : lines.lines) {
    std::vector<std::string> w(line.words.begin(), line.words.end());
    // Drops the actions of earlier lines too, so a refused script can't be half played.
    auto fail = [&](const std::string& why) {
      result.error = eng::ScriptLineError(line.number, why);
      result.actions.clear();
      return result;
    };
    InputAction a;
    a.line = line.number;
    if (!eng::ReadScriptTime(w[0], a.time)) return fail("\"" + w[0] + "\" is not a time in seconds");
    // Equal times pass and keep their script order: 1.5, 1.5, 2 is accepted, while 1.5, 1 is
    // refused.
    if (a.time < lastTime) return fail("time " + w[0] + " goes back before the line above");
    lastTime = a.time;
    if (w.size() < 2) return fail("an action is missing after the time");
    const std::string& act = w[1];
    // Can't wrap below zero, since fewer than two words were refused above; "2 stick 0 1" gives 2.
    auto args = w.size() - 2;
    if (act == "stick") {
      a.kind = InputAction::Kind::Stick;
      // The count is tested first, so w[2] and w[3] are read only when they exist.
      if (args != 2 || !eng::ReadScriptNumber(w[2], a.x) || !eng::ReadScriptNumber(w[3], a.y))
        return fail("stick wants two numbers, H and V");
      if (std::fabs(a.x) > 1 || std::fabs(a.y) > 1) return fail("stick axes run from -1 to 1");
    } else if (act == "click") {
      a.kind = InputAction::Kind::Click;
      if (args < 1) return fail("click wants a button name");
      // Button names may hold blanks ("More Games").
      for (size_t i = 2; i < w.size(); ++i) a.name += (i > 2 ? " " : "") + w[i];
    } else if (act == "key") {
      a.kind = InputAction::Kind::Key;
      if (args != 2 || (w[3] != "down" && w[3] != "up" && w[3] != "tap")) return fail("key wants NAME down|up|tap");
      a.name = w[2];
      a.value = w[3];
      if (!eng::Keyboard::Parse(a.name)) return fail("unknown key \"" + a.name + "\"");
    } else if (act == "text") {
      a.kind = InputAction::Kind::Text;
      if (args < 1) return fail("text wants an input field name and a value");
      // The name is one word and the rest is the value: "3 text Nick Al Bo" gives "Nick" and "Al
      // Bo".
      a.name = w[2];
      for (size_t i = 3; i < w.size(); ++i) a.value += (i > 3 ? " " : "") + w[i];
    } else if (act == "touch") {
      a.kind = InputAction::Kind::Touch;
      if (args != 3 || !eng::ReadScriptNumber(w[2], a.x) || !eng::ReadScriptNumber(w[3], a.y) ||
          (w[4] != "down" && w[4] != "move" && w[4] != "up"))
        return fail("touch wants X Y down|move|up");
      a.value = w[4];
    } else if (act == "ad") {
      a.kind = InputAction::Kind::Ad;
      if (args != 1 || (w[2] != "grant" && w[2] != "close" && w[2] != "fail")) return fail("ad wants grant|close|fail");
      a.value = w[2];
    } else if (act == "quit") {
      a.kind = InputAction::Kind::Quit;
      if (args != 0) return fail("quit takes nothing after it");
    } else {
      return fail("unknown action \"" + act + "\"");
    }
    result.actions.push_back(std::move(a));
  }
  return result;
}

}  // namespace game

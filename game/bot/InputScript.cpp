#include "game/bot/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "eng/core/FloatChars.h"
#include "eng/input/Keyboard.h"

namespace game {
namespace {

bool ReadFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [end, ec] = eng::FloatFromChars(b, e, out);
  return ec == std::errc() && end == e && std::isfinite(out);
}

bool ReadTime(const std::string& s, double& out) {
  if (s.empty()) return false;
  auto [end, ec] = eng::FloatFromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

InputScriptParse ParseInputScript(std::string_view text) {
  InputScriptParse result;
  if (text.size() > kMaxInputScriptBytes) {
    result.error = "the script is longer than " + std::to_string(kMaxInputScriptBytes) + " bytes";
    return result;
  }
  int lineNo = 0;
  double lastTime = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    for (char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f) {
        result.error = "line " + std::to_string(lineNo) + ": a control byte is not text";
        result.actions.clear();
        return result;
      }
    }
    if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    std::vector<std::string> w = Words(raw);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      result.error = "line " + std::to_string(lineNo) + ": " + why;
      result.actions.clear();
      return result;
    };
    InputAction a;
    a.line = lineNo;
    if (!ReadTime(w[0], a.time)) return fail("\"" + w[0] + "\" is not a time in seconds");
    if (a.time < lastTime) return fail("time " + w[0] + " goes back before the line above");
    lastTime = a.time;
    if (w.size() < 2) return fail("an action is missing after the time");
    const std::string& act = w[1];
    auto args = w.size() - 2;
    if (act == "stick") {
      a.kind = InputAction::Kind::Stick;
      if (args != 2 || !ReadFloat(w[2], a.x) || !ReadFloat(w[3], a.y))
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
      a.name = w[2];
      for (size_t i = 3; i < w.size(); ++i) a.value += (i > 3 ? " " : "") + w[i];
    } else if (act == "touch") {
      a.kind = InputAction::Kind::Touch;
      if (args != 3 || !ReadFloat(w[2], a.x) || !ReadFloat(w[3], a.y) ||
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

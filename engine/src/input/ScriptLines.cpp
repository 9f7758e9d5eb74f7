/*
 * Cuts a script text into numbered lines of words and turns single words into numbers or times.
 * ReadScriptLines checks size, bytes and encoding before it splits a line; the first fault empties
 * the result and leaves one error. The words are views into the caller's text, so that text must
 * outlive the result. The number readers take one whole word each and write their output only on
 * success.
 */
#include "eng/input/ScriptLines.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "eng/core/FloatChars.h"

namespace eng {
namespace {

// Bytes from 0x80 up pass here and are left to IsUtf8; tab passes because it separates words.
bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7f; }

// Whether `s` is well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate,
// nothing past U+10FFFF.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // Starting at 0xC2 shuts out overlong two-byte forms, so the check after the loop needs no
    // case for length 2.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

template <class T>
bool ReadNumber(std::string_view word, T& out) {
  // The standard's from_chars takes no leading '+'; a script writer may well put one.
  if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
  if (word.empty()) return false;
  T value{};
  const auto [end, ec] = FloatFromChars(word.data(), word.data() + word.size(), value);
  // The whole word has to be used up, so "1.5s" fails, and so do infinities and NaN.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

template <class T>
bool ReadTime(std::string_view word, T& out) {
  T value = 0;
  if (!ReadNumber(word, value) || value < 0) return false;
  out = value;
  return true;
}

}  // namespace

std::string ScriptLineError(int line, std::string_view why) {
  return "line " + std::to_string(line) + ": " + std::string(why);
}

ScriptLines ReadScriptLines(std::string_view text) {
  ScriptLines result;
  if (text.size() > kMaxScriptBytes) {
    result.error = "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    return result;
  }
  auto refuse = [&](int line, std::string_view why) {
    result.lines.clear();
    result.error = ScriptLineError(line, why);
    return result;
  };
  int number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t newline = text.find('\n', pos);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view raw = text.substr(pos, end - pos);
    // Without a final newline this lands one past the size, which still ends the loop.
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxScriptLineBytes)
      return refuse(number, "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    for (char c : raw)
      if (IsControl(static_cast<unsigned char>(c))) return refuse(number, "a control byte is not text");
    if (!IsUtf8(raw)) return refuse(number, "bytes that are not UTF-8 are not text");
    // The cut comes after the byte checks, so a comment must be valid text too.
    if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    ScriptLine line{number, {}};
    for (std::size_t at = 0; at < raw.size();) {
      const std::size_t from = raw.find_first_not_of(" \t", at);
      if (from == std::string_view::npos) break;
      const std::size_t to = std::min(raw.find_first_of(" \t", from), raw.size());
      line.words.push_back(raw.substr(from, to - from));
      at = to;
    }
    // Blank and comment-only lines are dropped but were counted, so errors name the line as an
    // editor shows it.
    if (!line.words.empty()) result.lines.push_back(std::move(line));
  }
  return result;
}

bool ReadScriptNumber(std::string_view word, float& out) { return ReadNumber(word, out); }
bool ReadScriptNumber(std::string_view word, double& out) { return ReadNumber(word, out); }

bool ReadScriptTime(std::string_view word, float& out) { return ReadTime(word, out); }
bool ReadScriptTime(std::string_view word, double& out) { return ReadTime(word, out); }

}  // namespace eng

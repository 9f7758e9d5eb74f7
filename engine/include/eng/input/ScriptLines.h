#pragma once
// The lines of a script of one command a line (the keyboard's, the virtual axes', a game's input
// script), read by one set of rules:
// - words are separated by blanks and tabs; "#" starts a comment that runs to the end of the line;
//   lines without words are skipped; a line may end in CR LF;
// - text that is not a script is refused with the number of its line: a control byte (other than
//   a tab, or the CR of a line end), bytes that are not UTF-8, a line longer than
//   kMaxScriptLineBytes; a script longer than kMaxScriptBytes is refused whole.
// Numbers are decimal, with an optional sign ('+' too), and finite.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A minute of dense play is a few kilobytes.
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

struct ScriptLine {
  int number = 0;                       // 1-based
  std::vector<std::string_view> words;  // views into the script's text, at least one
};

struct ScriptLines {
  std::vector<ScriptLine> lines;  // the lines with words, in order; empty when refused
  std::string error;              // when refused: "line N: ..." (or what is wrong with the whole)
  bool ok() const { return error.empty(); }
};

ScriptLines ReadScriptLines(std::string_view text);

// "line N: why", the form of every error of a script.
std::string ScriptLineError(int line, std::string_view why);

// A script's number: the whole word, decimal, finite.
bool ReadScriptNumber(std::string_view word, float& out);
bool ReadScriptNumber(std::string_view word, double& out);
// A time in seconds: a script's number from 0 up.
bool ReadScriptTime(std::string_view word, float& out);
bool ReadScriptTime(std::string_view word, double& out);

}  // namespace eng

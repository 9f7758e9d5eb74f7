// The one reader of line scripts (keyboard, virtual axes, the game's input scripts).
//
// Before it, each script had its own reader, and they differed:
//   what                         keyboard          axes               input script
//   "#" after a command          refused           refused            a comment
//   control bytes, binary        read as blanks    kept in axis names  refused with the line
//   a CR inside a line           a blank           a blank            a blank
//   "+1" as a number             read              read               refused
//   "inf" / "nan" as a number    inf time read     nan read           refused
//   length                       unbounded         unbounded          1 MiB, refused
// Now all three read by the rules of ScriptLines.h: the table below is those rules.
#include "eng/input/ScriptLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::vector<std::string>>;

struct Case {
  const char* name;
  std::string text;
  Words words;             // the words of each line kept, when read
  std::vector<int> lines;  // their numbers
  const char* error;       // when refused: how the error starts
};

std::string Long(std::size_t n) { return std::string(n, 'a'); }

TEST(ScriptLines, ReadsTextByOneSetOfRules) {
  const std::vector<Case> cases = {
      {"nothing", "", {}, {}, ""},
      {"blank lines and blanks", "\n\n  \t\n", {}, {}, ""},
      {"comments, whole and after a command", "# a run\n  # indented\n1 a b # the rest\n", {{"1", "a", "b"}}, {3}, ""},
      {"blanks and tabs separate words", "1\ta  b \t\n", {{"1", "a", "b"}}, {1}, ""},
      {"CR LF line ends", "1 a\r\n\r\n2 b\r\n", {{"1", "a"}, {"2", "b"}}, {1, 3}, ""},
      {"no line end at the end", "1 a\n2 b\r", {{"1", "a"}, {"2", "b"}}, {1, 2}, ""},
      {"UTF-8 text",
       "1 text Name Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8E\xAE\n",
       {{"1", "text", "Name", "Zo\xC3\xAB", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAE"}},
       {1},
       ""},
      {"a line as long as allowed",
       Long(eng::kMaxScriptLineBytes) + "\r\n",
       {{Long(eng::kMaxScriptLineBytes)}},
       {1},
       ""},
      {"a CR inside a line", "1 a\rb\n", {}, {}, "line 1: a control byte"},
      {"a NUL", std::string("1 a\n2 b\0c\n", 10), {}, {}, "line 2: a control byte"},
      {"other control bytes", "1 a\n\n3 \x01\n", {}, {}, "line 3: a control byte"},
      {"a form feed is no blank", "1\fa\n", {}, {}, "line 1: a control byte"},
      {"DEL", "1 a\x7f\n", {}, {}, "line 1: a control byte"},
      {"control bytes in a comment", "# \x1b[31m\n", {}, {}, "line 1: a control byte"},
      {"a byte that is no UTF-8", "1 a\n1 \xFF\n", {}, {}, "line 2: bytes that are not UTF-8"},
      {"a character cut short", "1 \xC3", {}, {}, "line 1: bytes that are not UTF-8"},
      {"an overlong form", "1 \xC0\xAF", {}, {}, "line 1: bytes that are not UTF-8"},
      {"a surrogate", "1 \xED\xA0\x80", {}, {}, "line 1: bytes that are not UTF-8"},
      {"past U+10FFFF", "1 \xF4\x90\x80\x80", {}, {}, "line 1: bytes that are not UTF-8"},
      {"a line too long", "1 a\n" + Long(eng::kMaxScriptLineBytes + 1), {}, {}, "line 2: the line is longer than 4096"},
      {"a script too long", std::string(eng::kMaxScriptBytes + 1, '#'), {}, {}, "the script is longer than 1048576"},
  };
  for (const Case& c : cases) {
    const eng::ScriptLines read = eng::ReadScriptLines(c.text);
    if (*c.error) {
      EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.name << ": " << read.error;
      EXPECT_TRUE(read.lines.empty()) << c.name << ": a refused script gives no lines";
      continue;
    }
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    Words words;
    std::vector<int> numbers;
    for (const eng::ScriptLine& line : read.lines) {
      words.emplace_back(line.words.begin(), line.words.end());
      numbers.push_back(line.number);
    }
    EXPECT_EQ(words, c.words) << c.name;
    EXPECT_EQ(numbers, c.lines) << c.name;
  }
}

TEST(ScriptLines, NumbersAreWholeDecimalWordsAndFinite) {
  for (const char* good : {"1", "+1", "-1", "0.5", "+0.25", "1e3", "-0", ".5"}) {
    float f = 7;
    double d = 7;
    EXPECT_TRUE(eng::ReadScriptNumber(good, f)) << good;
    EXPECT_TRUE(eng::ReadScriptNumber(good, d)) << good;
    EXPECT_EQ(static_cast<double>(f), static_cast<double>(static_cast<float>(d))) << good;
  }
  for (const char* bad : {"", "+", "+-1", "--1", "nan", "inf", "-inf", "1x", "0x10", " 1", "1,5", "1e40"}) {
    float f = 7;
    EXPECT_FALSE(eng::ReadScriptNumber(bad, f)) << bad;
    EXPECT_EQ(f, 7) << bad << ": a refused word leaves the number alone";
  }
  double t = 0;
  float ft = 0;
  EXPECT_TRUE(eng::ReadScriptTime("0", t));
  EXPECT_TRUE(eng::ReadScriptTime("+2.5", ft));
  EXPECT_FLOAT_EQ(ft, 2.5f);
  EXPECT_FALSE(eng::ReadScriptTime("-0.5", t)) << "times run from 0 up";
  EXPECT_FALSE(eng::ReadScriptTime("1e40", ft)) << "past a float";
  EXPECT_TRUE(eng::ReadScriptTime("1e40", t)) << "within a double";
}

}  // namespace

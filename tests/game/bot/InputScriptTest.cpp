/*
 * Feeds text to ParseInputScript and checks that it becomes a list of timed actions or is refused
 * as a whole. A refusal leaves no actions and gives an error that begins with the line at fault,
 * or with no line when the script as a whole is too long. The last test puts the same text around
 * a keyboard, an axes and an input command and expects one verdict from the three parsers. A
 * change to how lines are read therefore has to reach all three. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "eng/input/Keyboard.h"
#include "eng/input/ScriptLines.h"
#include "eng/input/VirtualAxes.h"
#include "game/bot/InputScript.h"

using game::InputAction;
using game::ParseInputScript;

TEST(InputScript, ReadsEveryAction) {
  auto p = ParseInputScript(
      "# a run\n"
      "0.5 stick 0 1\n"
      "1 click Play   # the menu\n"
      "\n"
      "2 key Escape tap\n"
      "2 text LevelInput 1 2\n"
      "3.25 touch 100 200.5 down\n"
      "4 ad grant\n"
      "5 click More Games\n"
      "6 quit\n");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.actions.size(), 8u);
  EXPECT_EQ(p.actions[0].kind, InputAction::Kind::Stick);
  EXPECT_FLOAT_EQ(p.actions[0].y, 1.f);
  // The comment after the command and the spaces before it are not part of the name.
  EXPECT_EQ(p.actions[1].name, "Play");
  EXPECT_EQ(p.actions[2].value, "tap");
  // The first word after "text" is the name, and the rest of the line is the value with its inner
  // space kept. For "click" the whole rest is the name, as "More Games" shows below.
  EXPECT_EQ(p.actions[3].value, "1 2");
  EXPECT_FLOAT_EQ(p.actions[4].y, 200.5f);
  EXPECT_EQ(p.actions[5].value, "grant");
  EXPECT_EQ(p.actions[6].name, "More Games");
  EXPECT_EQ(p.actions[7].kind, InputAction::Kind::Quit);
  EXPECT_EQ(p.actions[7].line, 10);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"1 stick 0\n", "line 1:"}, Case{"x click Play\n", "line 1:"}, Case{"1 jump\n", "line 1:"},
                 Case{"1 stick 0 0\n0.5 quit\n", "line 2:"}, Case{"1 stick 2 0\n", "line 1:"},
                 Case{"1 key A sideways\n", "line 1:"}, Case{"\n\n1 touch 1 2\n", "line 3:"},
                 Case{"1 ad maybe\n", "line 1:"}, Case{"-1 quit\n", "line 1:"}, Case{"1 stick nan 0\n", "line 1:"},
                 Case{"1\n", "line 1:"}, Case{"1 quit now\n", "line 1:"}}) {
    auto p = ParseInputScript(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    // Only the start is compared, so the wording after the line number is free to change.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << c.text << " -> " << p.error;
    // A good line before the bad one must not leak out: in "1 stick 0 0" followed by "0.5 quit",
    // the stick action is dropped too.
    EXPECT_TRUE(p.actions.empty());
  }
}

TEST(InputScript, TextThatIsNotAScriptIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    const char* error;
  };
  // The text with a zero byte inside needs its length of 26 spelled out, or the string would end
  // at that byte. The last script is one byte over the limit and is refused for its size, though
  // its content would be a mere comment.
  const std::vector<Case> cases = {
      {"nan quit\n", "line 1:"},
      {"inf quit\n", "line 1:"},
      {"1 quit\n-0.5 quit\n", "line 2:"},
      {std::string("1 stick 0 0\n2 click Pl\0ay\n", 26), "line 2: a control byte"},
      {"1 stick 0 0\n\x01\x02\x7f\n", "line 2: a control byte"},
      {"1 key Bogus tap\n", "line 1: unknown key \"Bogus\""},
      {"1 stick 0 0\n2 dance\n", "line 2: unknown action \"dance\""},
      {std::string(game::kMaxInputScriptBytes + 1, '#'), "the script is longer than"},
  };
  for (const Case& c : cases) {
    auto p = ParseInputScript(c.text);
    // Cut to 40 characters so that a failure does not print the oversized script.
    EXPECT_FALSE(p.ok()) << c.text.substr(0, 40);
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << c.text.substr(0, 40) << " -> " << p.error;
    EXPECT_TRUE(p.actions.empty());
  }
  EXPECT_TRUE(ParseInputScript("0.5 key space tap\r\n1\tquit\n").ok()) << "tabs and CRLF ends are text";
}

// The keyboard's, the axes' and the input script read their lines alike: the same text around a
// command of each is read, or refused at the same line, by all three.
TEST(InputScript, ReadsItsLinesAsTheKeyboardAndAxesScriptsDo) {
  struct Case {
    const char* name;
    std::string before, after;  // around the command
    const char* error;          // empty: read
  };
  const std::vector<Case> cases = {
      {"comments and blank lines", "# a run\n\n", "   # pressed\r\n\n", ""},
      {"a CR inside a line", "", "\r \n", "line 1: a control byte"},
      {"a control byte on a later line", "", "\n\x01\n", "line 2: a control byte"},
      {"bytes that are not text", "", "\n\xFF\xFE\n", "line 2: bytes that are not UTF-8"},
      {"a line too long", std::string(eng::kMaxScriptLineBytes + 1, ' ') + "\n", "", "line 1: the line is longer"},
  };
  for (const Case& c : cases) {
    // Each surrounding text is tried with a time that is read, sign included, and with one that is
    // refused.
    for (const auto& [time, refusedTime] : {std::pair{"+0.5", false}, std::pair{"inf", true}}) {
      const std::string keys = c.before + time + " x down" + c.after;
      const std::string axes = c.before + time + " Vertical 1" + c.after;
      const std::string actions = c.before + time + " key x down" + c.after;
      std::vector<eng::Keyboard::ScriptKey> keySteps;
      std::vector<eng::VirtualAxes::ScriptKey> axisKeys;
      std::string keyError, axisError;
      const bool keysRead = eng::Keyboard::ParseScript(keys, keySteps, &keyError);
      const bool axesRead = eng::VirtualAxes::ParseScript(axes, axisKeys, &axisError);
      const game::InputScriptParse parse = ParseInputScript(actions);
      const std::string where = std::string(c.name) + ", time " + time;
      if (*c.error) {
        EXPECT_FALSE(keysRead) << where;
        EXPECT_FALSE(axesRead) << where;
        EXPECT_FALSE(parse.ok()) << where;
        EXPECT_EQ(keyError.rfind(c.error, 0), 0u) << where << ": " << keyError;
        EXPECT_EQ(axisError.rfind(c.error, 0), 0u) << where << ": " << axisError;
        EXPECT_EQ(parse.error.rfind(c.error, 0), 0u) << where << ": " << parse.error;
        continue;
      }
      EXPECT_EQ(keysRead, !refusedTime) << where << ": " << keyError;
      EXPECT_EQ(axesRead, !refusedTime) << where << ": " << axisError;
      EXPECT_EQ(parse.ok(), !refusedTime) << where << ": " << parse.error;
      if (refusedTime) {
        const std::string line = c.before.empty() ? "line 1:" : "line 3:";
        EXPECT_EQ(keyError.rfind(line, 0), 0u) << where << ": " << keyError;
        EXPECT_EQ(axisError.rfind(line, 0), 0u) << where << ": " << axisError;
        EXPECT_EQ(parse.error.rfind(line, 0), 0u) << where << ": " << parse.error;
        continue;
      }
      // These stop the test before an empty list is indexed below.
      ASSERT_EQ(keySteps.size(), 1u) << where;
      ASSERT_EQ(axisKeys.size(), 1u) << where;
      ASSERT_EQ(parse.actions.size(), 1u) << where;
      EXPECT_FLOAT_EQ(keySteps[0].time, 0.5f);
      EXPECT_FLOAT_EQ(axisKeys[0].time, 0.5f);
      EXPECT_DOUBLE_EQ(parse.actions[0].time, 0.5);
    }
  }
}

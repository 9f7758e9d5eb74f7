#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  EXPECT_EQ(p.actions[1].name, "Play");
  EXPECT_EQ(p.actions[2].value, "tap");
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
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << c.text << " -> " << p.error;
    EXPECT_TRUE(p.actions.empty());
  }
}

TEST(InputScript, TextThatIsNotAScriptIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    const char* error;
  };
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
    EXPECT_FALSE(p.ok()) << c.text.substr(0, 40);
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << c.text.substr(0, 40) << " -> " << p.error;
    EXPECT_TRUE(p.actions.empty());
  }
  EXPECT_TRUE(ParseInputScript("0.5 key space tap\r\n1\tquit\n").ok()) << "tabs and CRLF ends are text";
}

// The brackwin program as a user runs it.
// needs: processes
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace {

using ProgramRun = testing_support::CommandRun;

// The arguments are pasted into one command line as text, so quoting is up to the caller: the ''
// in a later test arrives as an empty argument, and a folder path with a blank in it would split
// in two.
ProgramRun Exec(const std::string& args) {
  std::string cmd = std::string(BRACKWIN_BIN) + " " + args;
  return testing_support::RunCommand(cmd);
}

}  // namespace

TEST(Program, HelpAndRefusedFlags) {
  ProgramRun help = Exec("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--headless", "--data-dir", "--seed", "--frames", "--print-settings"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  struct Case {
    const char* args;
  };
  // An unknown flag, a missing value, a negative count, a word for a number, and a number with
  // text after it. A parser that stops at the first non-digit would take 1e3 as 1 frame, so the
  // whole value has to be checked.
  for (Case c : {Case{"--bogus"}, Case{"--frames"}, Case{"--frames -3"}, Case{"--seed abc"}, Case{"--frames 1e3"}}) {
    ProgramRun r = Exec(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_FALSE(r.out.empty()) << c.args;
  }
}

TEST(Program, HeadlessRunThenPrintSettings) {
  testing_support::TempDir dir;
  // Both runs name the same data folder: the second process can print only what the first one left
  // on disk.
  ProgramRun run = Exec("--headless --frames 120 --data-dir " + dir.Path().string());
  ASSERT_EQ(run.code, 0) << run.out;
  ProgramRun print = Exec("--print-settings --data-dir " + dir.Path().string());
  ASSERT_EQ(print.code, 0) << print.out;
  // Each line is key, tab, type, tab, value. The closing newline pins the whole value, so 10 would
  // not pass for 1.
  EXPECT_NE(print.out.find("com.velmor.brackwin.SoundVol\tint\t1\n"), std::string::npos) << print.out;
  EXPECT_NE(print.out.find("isFirstTime\tint\t0\n"), std::string::npos) << print.out;
  EXPECT_NE(print.out.find("com.velmor.brackwin.PauseTime\ttext\t"), std::string::npos) << print.out;
  // A missing isFirstTime would give npos and let this pass; the check for it above rules that
  // out.
  EXPECT_LT(print.out.find("com.velmor.brackwin.PauseTime"), print.out.find("isFirstTime")) << "sorted by key";
}

TEST(Program, MalformedBuildSettingsStopWithThePosition) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "content");
  // The value is missing on the second line of the file, hence the ":2:" looked for below; the
  // column is left open.
  std::ofstream(dir.Path() / "content" / "build_settings.json") << "{\n  \"applicationIdentifier\": ,\n}";
  ProgramRun r = Exec("--headless --frames 1 --content " + (dir.Path() / "content").string() + " --data-dir " +
                      dir.Path().string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("build_settings.json:2:"), std::string::npos) << r.out;
}

TEST(Program, OpenScreenRefusesNamesOutsideItsList) {
  // No value, an unknown name, a listed name in the wrong case, and an empty one.
  for (const char* args : {"--open-screen", "--open-screen bogus", "--open-screen Credits", "--open-screen ''"}) {
    ProgramRun r = Exec(std::string("--headless --frames 1 ") + args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("--open-screen needs welcome-back, credits, cross-promotion or level-up"), std::string::npos)
        << args << "\n"
        << r.out;
  }
}

TEST(Program, OpenScreenShowsTheScreenOnceTheMenuIsUp) {
  struct Case {
    const char* name;
    const char* drawn;
  };
  for (Case c : {Case{"welcome-back", "drawn text: WELCOME BACK!\n"}, Case{"credits", "drawn text: CREDITS\n"},
                 Case{"cross-promotion", "drawn text: TODAY'S PICK\n"}, Case{"level-up", "drawn text: LEVEL UP!\n"}}) {
    // A new folder for each screen, so nothing saved by one run reaches the next.
    testing_support::TempDir dir;
    ProgramRun r = Exec(std::string("--headless --frames 200 --print-drawn-texts --open-screen ") + c.name +
                        " --data-dir " + dir.Path().string());
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.drawn), std::string::npos) << c.name << "\n" << r.out;
  }
  testing_support::TempDir dir;
  ProgramRun r =
      Exec("--headless --frames 200 --print-drawn-texts --open-screen welcome-back --data-dir " + dir.Path().string());
  EXPECT_NE(r.out.find("drawn text: 12.5K\n"), std::string::npos) << "the sample offline amount\n" << r.out;
}

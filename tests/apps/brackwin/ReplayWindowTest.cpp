// A run recorded in the window, on the real clock, replays headless to the same outcome at the
// same frame.
// needs: processes
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace {

std::string DisplayPrefix() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return " ";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  return "SDL_VIDEODRIVER=offscreen ";
}

using ProgramRun = testing_support::CommandRun;

ProgramRun Exec(const std::string& prefix, const std::string& args) {
  // A window that stops answering is ended rather than left to hold up the test run.
  std::string cmd = prefix + "timeout -k 10 400 " + std::string(BRACKWIN_BIN) + " " + args;
  return testing_support::RunCommand(cmd);
}

// Level 1 lost in the window on the real clock (the run into the crowd of ReplayTest.cpp, the
// failing continue included), then quit: whatever the window's frame lengths were, the replay
// reaches the same checks and the same game-over at the same frame. The quit comes at 20 s of
// game time; the frame cap and the timeout bound a window that draws slowly or stops answering.
TEST(ReplayWindow, AWindowRunReplaysHeadlessToTheSameOutcomeAtTheSameFrame) {
  testing_support::TempDir dir;
  const std::filesystem::path rec = dir.Path() / "window.rec";
  const std::filesystem::path script = dir.Path() / "lose.txt";
  std::ofstream(script) << "1 click Play\n1.2 stick 0 1\n7.5 stick 0.5 1\n9 ad fail\n13.5 click Reward\n20 quit\n";
  ProgramRun window =
      Exec(DisplayPrefix(), "--input-script " + script.string() + " --frames 3000 --render-scale 0.25 --data-dir " +
                                dir.File("data") + " --record " + rec.string());
  if (window.out.find("cannot open the window") != std::string::npos) GTEST_SKIP() << window.out;
  // Software GL on a machine loaded by the rest of the tests can take minutes for these frames;
  // that says nothing about the replay.
  if (window.code == 124)
    GTEST_SKIP() << "the window did not reach 20 s of game time within 3000 frames and 400 s: software GL drew too "
                    "slowly on this machine";
  ASSERT_EQ(window.code, 0) << window.out;
  std::ifstream in(rec);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("\nclock real\n"), std::string::npos);
  EXPECT_NE(text.find(" dt "), std::string::npos) << "the real clock's frame lengths";
  EXPECT_NE(text.find(" do click Play\n"), std::string::npos);
  std::smatch end, over;
  ASSERT_TRUE(std::regex_search(text, end, std::regex(R"(\nend (\d+)\n$)"))) << text.substr(0, 1500);
  ASSERT_TRUE(std::regex_search(text, over, std::regex(R"(\nframe (\d+) over (won|lost)\n)"))) << text.substr(0, 3000);
  EXPECT_EQ(over[2].str(), "lost") << "the run into the crowd is lost in the window too";
  const std::string overs = over[2].str() + " at frame " + over[1].str();

  ProgramRun replay = Exec("", "--replay " + rec.string());
  ASSERT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("matches its recording to frame " + end[1].str() + ": "), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("game-overs: " + overs + "\n"), std::string::npos) << replay.out;
}

}  // namespace

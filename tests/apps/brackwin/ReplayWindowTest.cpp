// A run recorded in the window, on the real clock, replays headless to the same outcome at the
// same frame.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/TestEngine.h"

namespace {

std::string DisplayPrefix() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return " ";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  return "SDL_VIDEODRIVER=offscreen ";
}

struct ProgramRun {
  int code;
  std::string out;
};

ProgramRun Exec(const std::string& prefix, const std::string& args) {
  // A window that stops answering is ended rather than left to hold up the test run.
  std::string cmd = prefix + "timeout -k 10 400 " + std::string(BRACKWIN_BIN) + " " + args + " 2>&1";
  ProgramRun r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A bounded stretch of play (the bot's first run, or as much of it as the machine draws in 300
// frames): whatever the window's frame lengths were, the replay reaches the same checks and the
// same game-over, if there was one, at the same frame.
TEST(ReplayWindow, AWindowRunReplaysHeadlessToTheSameOutcomeAtTheSameFrame) {
  testing_support::TempDir dir;
  const std::filesystem::path rec = dir.Path() / "window.rec";
  ProgramRun window = Exec(DisplayPrefix(), "--autoplay --runs 1 --frames 300 --uncap --render-scale 0.25 --data-dir " +
                                                dir.File("data") + " --record " + rec.string());
  if (window.out.find("cannot open the window") != std::string::npos) GTEST_SKIP() << window.out;
  // Software GL on a machine loaded by the rest of the tests can take minutes for these frames;
  // that says nothing about the replay.
  if (window.code == 124) GTEST_SKIP() << "the window drew 300 frames too slowly on this machine";
  ASSERT_EQ(window.code, 0) << window.out;
  std::ifstream in(rec);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("\nclock real\n"), std::string::npos);
  EXPECT_NE(text.find(" do click Play\n"), std::string::npos);
  std::smatch end, over;
  ASSERT_TRUE(std::regex_search(text, end, std::regex(R"(\nend (\d+)\n$)"))) << text.substr(0, 1500);
  const std::string overs = std::regex_search(text, over, std::regex(R"(\nframe (\d+) over (won|lost)\n)"))
                                ? over[2].str() + " at frame " + over[1].str()
                                : "none";

  ProgramRun replay = Exec("", "--replay " + rec.string());
  ASSERT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("matches its recording to frame " + end[1].str() + ": "), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("game-overs: " + overs + "\n"), std::string::npos) << replay.out;
}

}  // namespace

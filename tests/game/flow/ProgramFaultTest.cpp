// The brackwin program against what a careless user or a troubled machine gives it: bad flag
// values, scripts that are not scripts, a data folder that cannot be used, a planted link or a
// link loop where the store should be, a level definition that cannot be read.
// needs: processes
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

using ProgramRun = testing_support::CommandRun;

// `env` goes before the program on the shell's line ("TMPDIR=/x").
ProgramRun Exec(const std::string& args, const std::string& env = "") {
  // A run that hangs (the fault some of these cases were) is ended instead of holding up the tests.
  std::string cmd = env + " timeout -k 10 300 " + std::string(BRACKWIN_BIN) + " " + args;
  return testing_support::RunCommand(cmd);
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ProgramFaults, EveryBadFlagValueStopsNamingTheFlag) {
  struct Case {
    const char* args;
    const char* flag;
  };
  const std::vector<Case> cases = {
      {"--frames -1", "--frames"},
      {"--frames 1.5", "--frames"},
      {"--frames 99999999999999999999", "--frames"},
      {"--frames", "--frames"},
      {"--runs 0", "--runs"},
      {"--runs -3", "--runs"},
      {"--runs", "--runs"},
      {"--seed 18446744073709551616", "--seed"},
      {"--seed -1", "--seed"},
      {"--seed 0x10", "--seed"},
      {"--seed", "--seed"},
      {"--render-scale 7", "--render-scale"},
      {"--render-scale 0.1", "--render-scale"},
      {"--render-scale nan", "--render-scale"},
      {"--render-scale", "--render-scale"},
      {"--ads maybe", "--ads"},
      {"--ads", "--ads"},
      {"--data-dir", "--data-dir"},
      {"--data-dir ''", "--data-dir"},
      {"--content", "--content"},
      {"--input-script", "--input-script"},
      {"--open-screen", "--open-screen"},
      {"--screenshot", "--screenshot"},
      {"--frobnicate", "--frobnicate"},
  };
  for (const Case& c : cases) {
    ProgramRun r = Exec(std::string("--headless ") + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first.rfind("brackwin: ", 0), 0u) << c.args << "\n" << r.out;
    EXPECT_NE(first.find(c.flag), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(ProgramFaults, ScriptsThatAreNotScriptsStopWithTheLine) {
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"nan time", "nan quit\n", "line 1:"},
      {"negative time", "0.5 stick 0 0\n-1 quit\n", "line 2:"},
      {"binary bytes",
       std::string("0 stick 0 0\n\x7f"
                   "ELF\x02\x01\x01\0\0\n",
                   22),
       "line 2: a control byte"},
      {"unknown action", "0 stick 0 0\n1 dance\n", "line 2: unknown action"},
      {"unknown key", "0 key Hyper tap\n", "line 1: unknown key"},
      {"100 MB", std::string(100u << 20, '#'), "longer than"},
  };
  for (const Case& c : cases) {
    const fs::path script = dir.Path() / "script.txt";
    Write(script, c.bytes);
    ProgramRun r = Exec("--headless --frames 5 --data-dir " + dir.File("data") + " --input-script " + script.string());
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out.substr(0, 500);
    EXPECT_NE(r.out.find(c.error), std::string::npos) << c.name << "\n" << r.out.substr(0, 500);
  }
  // Neither a folder nor an endless pipe is read (a pipe with no writer would wait for ever).
  const fs::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& notFile : {dir.Path(), fifo, fs::path("/dev/zero")}) {
    ProgramRun r = Exec("--headless --frames 5 --data-dir " + dir.File("data") + " --input-script " + notFile.string());
    EXPECT_EQ(r.code, 2) << notFile << "\n" << r.out;
    EXPECT_NE(r.out.find("it is not a regular file"), std::string::npos) << notFile << "\n" << r.out;
  }
}

TEST(ProgramFaults, DataFolderThatIsAFileOrCannotBeMadeStopsAtStart) {
  testing_support::TempDir dir;
  Write(dir.Path() / "plain", "a file");
  for (const fs::path& data : {dir.Path() / "plain", dir.Path() / "plain" / "below"}) {
    ProgramRun r = Exec("--headless --frames 5 --data-dir " + data.string());
    EXPECT_EQ(r.code, 2) << data << "\n" << r.out;
    EXPECT_NE(r.out.find("brackwin: the data folder " + data.string() + " cannot be used: "), std::string::npos)
        << r.out;
  }
  EXPECT_EQ(Read(dir.Path() / "plain"), "a file");
}

TEST(ProgramFaults, PrintSettingsNeverWritesThroughAPlantedLinkAndSaysWhatALoopIs) {
  testing_support::TempDir dir;
  const fs::path data = dir.Path() / "data";
  ASSERT_EQ(Exec("--headless --frames 30 --data-dir " + data.string()).code, 0);
  // Someone else's links where a copy named by the process number would go.
  const fs::path tmp = dir.Path() / "tmp";
  fs::create_directories(tmp);
  const fs::path victim = dir.Path() / "victim.txt";
  Write(victim, "the user's own file");
  const pid_t base = getpid();
  for (pid_t p = base; p < base + 3000; ++p)
    fs::create_symlink(victim, tmp / ("brackwin-print-" + std::to_string(p) + ".db"));
  ProgramRun print = Exec("--print-settings --data-dir " + data.string(), "TMPDIR=" + tmp.string());
  EXPECT_EQ(print.code, 0) << print.out;
  EXPECT_NE(print.out.find("isFirstTime\tint\t0\n"), std::string::npos) << print.out;
  EXPECT_EQ(Read(victim), "the user's own file");
  size_t left = 0;
  for (const auto& e : fs::directory_iterator(tmp)) left += e.is_symlink() ? 0 : 1;
  EXPECT_EQ(left, 0u) << "the private copy is gone";

  const fs::path loop = dir.Path() / "loop";
  fs::create_directories(loop);
  fs::create_symlink(loop / "settings.db", loop / "settings.db");
  ProgramRun r = Exec("--print-settings --data-dir " + loop.string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("brackwin: cannot read " + (loop / "settings.db").string() + ": "), std::string::npos) << r.out;
}

// A level whose definition cannot be read (or builds no runner) is told on screen as a lost run,
// and the game goes on with the next one; the bot counts it and plays on.
TEST(ProgramFaults, UnreadableLevelsAreShownAndTheGameGoesOn) {
  testing_support::TempDir dir;
  const fs::path content = dir.Path() / "content";
  fs::copy(content::DefaultContentDir(), content, fs::copy_options::recursive);
  Write(content / "levels" / "level_01.json", "");
  Write(content / "levels" / "level_02.json", "[1, 2, 3]");
  Write(content / "levels" / "level_03.json", "{\"TrackPiece\": [ }");
  const std::string common = " --content " + content.string() + " --data-dir " + dir.File("data");

  ProgramRun shown = Exec("--headless --frames 120 --print-drawn-texts" + common);
  EXPECT_EQ(shown.code, 0) << shown.out;
  EXPECT_NE(shown.out.find("drawn text: Level 1 cannot be played\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("drawn text: NEXT\n"), std::string::npos) << shown.out;

  ProgramRun bot = Exec("--headless --autoplay --runs 4 --frames 20000" + common);
  EXPECT_EQ(bot.code, 0) << bot.out;
  for (const char* line : {"run 1 level 1 lost in 0.0 s", "run 2 level 2 lost in 0.0 s", "run 3 level 3 lost in 0.0 s",
                           "run 4 level 4 won", "autoplay: 4 runs, 1 won, 3 lost"})
    EXPECT_NE(bot.out.find(line), std::string::npos) << line << "\n" << bot.out;
  ProgramRun print = Exec("--print-settings --data-dir " + dir.File("data"));
  EXPECT_NE(print.out.find("com.velmor.brackwin.playerLevel\tint\t4\n"), std::string::npos)
      << "the won fourth level moves the record on to the fifth\n"
      << print.out;
}

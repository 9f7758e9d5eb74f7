// Record and replay: a run recorded with --record plays back headless with --replay to the same
// checks and game-overs at the same frames; a recording of another level or content is refused,
// a damaged one stops with its line (exit 2), one whose simulation differs stops at that frame.
// needs: processes
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

using ProgramRun = testing_support::CommandRun;

ProgramRun Exec(const std::string& args) {
  // Every run here is bounded by its frames or runs; the timeout only keeps a fault from hanging.
  std::string cmd = "timeout -k 10 300 " + std::string(BRACKWIN_BIN) + " " + args;
  return testing_support::RunCommand(cmd);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The recording's game-overs, as "won at frame N".
std::vector<std::string> Overs(const std::string& recording) {
  std::vector<std::string> out;
  std::regex over(R"(^frame (\d+) over (won|lost)$)");
  std::smatch m;
  std::istringstream in(recording);
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, over)) out.push_back(m[2].str() + " at frame " + m[1].str());
  return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Level 1, from a first start: the runner grabs her, runs into the crowd member on the right of
// the road (caught about 10 s in) and, the viewer now failing every video, asks for the continue.
constexpr const char* kLosingScript =
    "0.5 touch 540 1700 down\n"
    "0.6 touch 540 1700 up\n"
    "0.8 text LevelInput 1\n"
    "1 click Play\n"
    "1.2 stick 0 1\n"
    "3 key Space tap\n"
    "7.5 stick 0.5 1\n"
    "9 ad fail\n"
    "13.5 click Reward\n";

class Replay : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  fs::path rec = dir.Path() / "run.rec";
};

// A won bot run, from a record that is not a first start, and a lost scripted run (into the crowd
// after the grab) replay to the same game-overs at the same frames.
TEST_F(Replay, WonAndLostRunsReplayExactly) {
  const std::string data = " --data-dir " + dir.File("data");
  ASSERT_EQ(Exec("--headless --frames 12000 --autoplay --runs 1" + data).code, 0);  // the record has played once
  ProgramRun won = Exec("--headless --frames 12000 --autoplay --runs 2 --seed 7 --record " + rec.string() + data);
  ASSERT_EQ(won.code, 0) << won.out;
  const std::string wonText = Read(rec);
  EXPECT_NE(wonText.find("\nsetting com.velmor.brackwin.playerLevel int 1\n"), std::string::npos)
      << "the record it started from";
  EXPECT_NE(wonText.find("\nlevel 2 "), std::string::npos);
  EXPECT_NE(wonText.find(" do click Play\n"), std::string::npos);
  const std::vector<std::string> wonOvers = Overs(wonText);
  ASSERT_EQ(wonOvers.size(), 2u) << wonText.substr(0, 2000);
  ProgramRun replay = Exec("--replay " + rec.string());
  ASSERT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("game-overs: " + wonOvers[0] + ", " + wonOvers[1] + "\n"), std::string::npos) << replay.out;
  EXPECT_EQ(Read(dir.Path() / "data" / "brackwin.log").find("brackwin-replay"), std::string::npos);

  // A lost run on level 1 with every kind of input: a touch and a typed level on the menu, Play,
  // straight on to her, a key, then right into the crowd member by the road; the viewer's answer
  // turns to "fail" and the continue offer's Reward fails to show, which ends the level lost.
  const fs::path script = dir.Path() / "lose.txt";
  const fs::path lost = dir.Path() / "lost.rec";
  Write(script, kLosingScript);
  ProgramRun lose = Exec("--headless --frames 1500 --input-script " + script.string() + " --record " + lost.string() +
                         " --data-dir " + dir.File("fresh"));
  ASSERT_EQ(lose.code, 0) << lose.out;
  const std::string lostText = Read(lost);
  for (const char* input :
       {" do touch 540 1700 down\n", " do text LevelInput 1\n", " do click Play\n", " axes script 0 1\n",
        " do key Space tap\n", " axes script 0.5 1\n", " do ad fail\n", " do click Reward\n"})
    EXPECT_NE(lostText.find(input), std::string::npos) << "the recording holds" << input;
  const std::vector<std::string> lostOvers = Overs(lostText);
  ASSERT_EQ(lostOvers.size(), 1u) << lostText;
  ASSERT_EQ(lostOvers[0].rfind("lost at frame ", 0), 0u) << "the run into the crowd is lost: " << lostOvers[0];
  ProgramRun again = Exec("--replay " + lost.string());
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("game-overs: " + lostOvers[0] + "\n"), std::string::npos) << again.out;
}

TEST_F(Replay, RecordingsOfAnotherLevelOrContentAreRefused) {
  ASSERT_EQ(
      Exec("--headless --frames 12000 --autoplay --runs 1 --record " + rec.string() + " --data-dir " + dir.File("d"))
          .code,
      0);
  const std::string text = Read(rec);
  ASSERT_NE(text.find("\nlevel 1 "), std::string::npos);

  const fs::path otherLevel = dir.Path() / "level3.rec";
  Write(otherLevel, Replace(text, "\nlevel 1 ", "\nlevel 3 "));
  ProgramRun r = Exec("--replay " + otherLevel.string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("was recorded on another Level 3 than this game's"), std::string::npos) << r.out;

  // Another build's content: the same game with one level changed.
  const fs::path content = dir.Path() / "content";
  fs::copy(content::DefaultContentDir(), content, fs::copy_options::recursive);
  std::string level7 = Read(content::LevelDefinitionPath(content, 6));
  Write(content::LevelDefinitionPath(content, 6), Replace(level7, "\"x\"", " \"x\""));
  r = Exec("--replay " + rec.string() + " --content " + content.string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("was recorded with other game content"), std::string::npos) << r.out;
}

TEST_F(Replay, DamagedRecordingsStopWithTheirLine) {
  ASSERT_EQ(
      Exec("--headless --frames 12000 --autoplay --runs 1 --record " + rec.string() + " --data-dir " + dir.File("d"))
          .code,
      0);
  const std::string text = Read(rec);
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const size_t firstFrame = text.find("\nframe ");
  const int firstFrameLine =
      static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(firstFrame), '\n')) + 2;
  const std::vector<Case> cases = {
      {"empty", "", "line 0:"},
      {"another file", "PK\x03\x04 zip", "line 1: this is not a brackwin recording"},
      {"a frame that does not read",
       text.substr(0, firstFrame + 1) + "frame x do click Play\n" + text.substr(firstFrame + 1), ""},
      {"an unknown entry", Replace(text, "\nframe ", "\nframe 40 jump high\nframe "), ""},
      {"cut short", text.substr(0, text.size() / 2), "stops before its \"end\""},
      {"binary bytes", Replace(text, "\nseed ", std::string("\n\x01\x02\x03\nseed ")), "line 2: a control byte"},
  };
  for (const Case& c : cases) {
    Write(rec, c.text);
    ProgramRun r = Exec("--replay " + rec.string());
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out;
    std::string want = c.error;
    if (want.empty()) want = "line " + std::to_string(firstFrameLine) + ":";
    if (std::string(c.name) == "empty") want = "the file is empty";
    EXPECT_NE(r.out.find(rec.string() + ": " + (want.rfind("line", 0) == 0 ? want : "")), std::string::npos)
        << c.name << "\n"
        << r.out;
    EXPECT_NE(r.out.find(want), std::string::npos) << c.name << "\n" << r.out;
  }
}

TEST_F(Replay, ADifferentSimulationStopsAtTheFirstDifferingCheck) {
  ASSERT_EQ(
      Exec("--headless --frames 12000 --autoplay --runs 1 --record " + rec.string() + " --data-dir " + dir.File("d"))
          .code,
      0);
  std::string text = Read(rec);
  // The bot's first push of the stick, made stronger: the runner goes elsewhere from there on.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(\nframe (\d+) axes bot 0 1\n)")));
  const long pushed = std::stol(m[1].str());
  text = Replace(text, m[0].str(), "\nframe " + m[1].str() + " axes bot 1 1\n");
  Write(rec, text);
  ProgramRun r = Exec("--replay " + rec.string());
  EXPECT_EQ(r.code, 1) << r.out;
  std::smatch at;
  ASSERT_TRUE(std::regex_search(
      r.out, at, std::regex(R"(differs from .* at frame (\d+) \(([0-9.]+) s of game time, line (\d+)\))")))
      << r.out;
  EXPECT_GT(std::stol(at[1].str()), pushed);
  EXPECT_LE(std::stol(at[1].str()), pushed + 60) << "the first check after the change";
}

}  // namespace

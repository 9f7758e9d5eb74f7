// The level tool's checks: reading a definition as the game does, the summary against the
// catalogue, and the headless build with its navigation mesh.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>
#include <nlohmann/json.hpp>

#include "apps/leveltool/LevelCheck.h"
#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "tests/support/TestEngine.h"

using game::CheckDefinitionText;
using game::CheckReport;
using game::FindingLevel;
using game::LevelCheck;
using Json = nlohmann::json;

namespace {

// Handed to LevelCheck by the LevelCheckGame fixture, which needs a running game; the command-line
// test passes a stub in its place. Levels and build settings come from the same content directory.
void StartGameHeadless(eng::Engine& engine) {
  const auto contentDir = content::DefaultContentDir();
  app::StartGame(engine, contentDir, {}, *eng::BuildSettings::LoadFile(contentDir / "build_settings.json").settings);
}

// A position is written as an object with named axes; the reader refuses an array such as [0, 0,
// 10], as one of the cases below shows.
Json Xyz(float x, float y, float z) { return {{"x", x}, {"y", y}, {"z", z}}; }

// A short level: a closed start piece and the end piece, the carried character a few metres on,
// the helicopter over the end piece, placed as the shipped levels place it.
Json SmallLevel() {
  // The tests change this level by index and by adding to its lists: the helicopter is
  // TrackProp[0], so the first prop pushed after it is TrackProp[1]. In these brace lists a pair
  // that begins with a text becomes a member of an object, hence the extra braces round single
  // list entries. Json::array() writes an empty list where plain braces would write null.
  return {{"level_id", "small"},
          {"TrackPiece",
           {{{"TrackID", "RoadStart"}, {"POS", Xyz(0, 0, 0)}}, {{"TrackID", "RoadEnd"}, {"POS", Xyz(0, 0, 10)}}}},
          {"TrackProp", {{{"PropID", "Helicopter"}, {"POS", Xyz(0, 3.5f, 24)}, {"ROT", {{"y", 90}}}}}},
          {"AiChar", Json::array()},
          {"GirlChar", {{"GirlID", "Girl"}, {"HairID", 0}, {"POS", Xyz(0, 0, 8)}, {"ROT", {{"y", 180}}}}},
          {"PlayerChar", {{"playerID", "Player"}, {"HairID", 0}, {"POS", Xyz(0, 0, 3)}, {"ROT", {{"y", 0}}}}},
          {"NavBaker", {{"SIZE", Xyz(14, 5, 32)}, {"CENTER", Xyz(0, 1.5f, 15)}}}};
}

Json Prop(const char* id, float x, float z) { return {{"PropID", id}, {"POS", Xyz(x, 0, z)}, {"ROT", {{"y", 0}}}}; }

// Behaviour 1 is counted as a follower, or as police for the "Police" template; 0 and other values
// are counted as bystanders. The detection range is fixed at 6, which the map test relies on when
// it looks for the circle.
Json Crowd(const char* id, int behaviour, float x, float z) {
  return {{"AiID", id},  {"DetectRange", 6},    {"AiBehaviour", behaviour}, {"HairID", 0},
          {"HatID", -1}, {"POS", Xyz(x, 0, z)}, {"ROT", {{"y", 180}}}};
}

// The index counts from 0, so 0 gives the first level. Binary mode keeps the bytes as they are on
// disk, and a file that cannot be opened yields an empty text, which shows up later as a failed
// check.
std::string ReadShipped(int levelIndex) {
  std::ifstream in(content::LevelDefinitionPath(content::DefaultContentDir(), levelIndex), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Level and text must match in the same finding, so the right words reported as a warning do not
// satisfy a test that expects a failure. The text may stand anywhere in the finding.
bool HasFinding(const std::vector<game::Finding>& findings, FindingLevel level, const std::string& text) {
  for (const game::Finding& f : findings)
    if (f.level == level && f.text.find(text) != std::string::npos) return true;
  return false;
}

// Goes into the assertion messages, so that a failed expectation shows what was found instead. The
// level is printed as its enum number, followed by line:column.
std::string Describe(const std::vector<game::Finding>& findings) {
  std::string out;
  for (const game::Finding& f : findings)
    out += "\n  [" + std::to_string(static_cast<int>(f.level)) + "] " + std::to_string(f.line) + ":" +
           std::to_string(f.column) + " " + f.text;
  return out;
}

}  // namespace

// Each case gives a raw text, the verdict and at most one finding to look for. A failure makes
// ok() false, while a warning leaves it true, as the case with the wrongly cased member shows.
TEST(LevelCheckRead, FlagsWhatTheGameRejectsOrReadsOtherwiseThanWritten) {
  eng::Log::SetEcho(false);
  // Written with an indent, so the good level is read across many lines; the altered levels below
  // are dumped onto a single line.
  const std::string good = SmallLevel().dump(1);
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    FindingLevel level;
    const char* finding;  // empty: no finding at all
    int line, column;     // 0: any place
  };
  // Lines and columns count from 1, and for a wrong value they point at the value, not at its
  // name. In the 1.0 case the second line has "AiBehaviour" in columns 29 to 41, then a colon and
  // a space, so the value is at 44. Columns count characters: the two umlauts take four bytes but
  // two columns, which puts the 5 at 34 rather than 36.
  const std::vector<Case> cases = {
      {"a good level", good, true, FindingLevel::Note, "", 0, 0},
      {"unbalanced bracket", "{\"level_id\": \"1\",\n  \"TrackPiece\": [ }", false, FindingLevel::Failure, "unexpected",
       2, 19},
      {"whole number written 1.0",
       R"({"TrackPiece": [], "GirlChar": {"GirlID": "Girl"}, "PlayerChar": {"playerID": "Player"},
"AiChar": [{"AiID": "Man1", "AiBehaviour": 1.0}], "NavBaker": {"SIZE": {"x": 1, "y": 1, "z": 1}}})",
       false, FindingLevel::Failure, "\"AiBehaviour\" is 1.0", 2, 44},
      {"whole number in quotation marks reads",
       R"({"level_id": "q", "TrackPiece": [], "GirlChar": {"GirlID": "Girl", "HairID": "2", "POS": {"x": 0, "y": 0, "z": 0}},
"PlayerChar": {"playerID": "Player", "HairID": " 0.0 ", "POS": {"x": 0, "y": 0, "z": "-0"}}, "NavBaker": {"SIZE": {"x": 1, "y": 1, "z": 1}, "CENTER": {"x": 0, "y": 0, "z": 0}}})",
       true, FindingLevel::Note, "", 0, 0},
      {"decimal comma", R"({"TrackPiece": [], "GirlChar": {"GirlID": "Girl"}, "PlayerChar": {"playerID": "Player"},
"NavBaker": {"SIZE": {"x": "1,5", "y": 1, "z": 1}}})",
       false, FindingLevel::Failure, "\"x\" is \"1,5\"", 2, 28},
      {"position that is not an object", R"({"TrackPiece": [{"TrackID": "Road10", "POS": [0, 0, 10]}]})", false,
       FindingLevel::Failure, "TrackPiece[0] \"POS\" is not an object", 1, 46},
      {"list that is not an array", R"({"TrackPiece": {"TrackID": "Road10"}})", false, FindingLevel::Failure,
       "\"TrackPiece\" is not a list", 1, 16},
      {"no player",
       [] {
         // A missing member has no place of its own, so the finding is put at the start of the
         // level's object, 1:1.
         Json j = SmallLevel();
         j.erase("PlayerChar");
         return j.dump();
       }(),
       false, FindingLevel::Failure, "has no \"PlayerChar\"", 1, 1},
      {"empty navigation box",
       [] {
         // The place is left open for levels built from SmallLevel, since a column in the one-line
         // dump would move with any change to that level.
         Json j = SmallLevel();
         j["NavBaker"]["SIZE"]["y"] = 0;
         return j.dump();
       }(),
       false, FindingLevel::Failure, "\"y\" is 0: the box is empty", 0, 0},
      {"negative box size",
       [] {
         // A negative size is refused with the same words as zero. The number stays an integer in
         // the dump, so the message quotes it as -3.
         Json j = SmallLevel();
         j["NavBaker"]["SIZE"]["x"] = -3;
         return j.dump();
       }(),
       false, FindingLevel::Failure, "\"x\" is -3: the box is empty", 0, 0},
      {"members the game never reads",
       [] {
         // A text where a number would be expected draws not even a warning here, because this
         // axis of the rotation is not read. An unknown member at the top level is treated
         // differently: the printing test below expects a warning for it.
         Json j = SmallLevel();
         j["GirlChar"]["ROT"]["x"] = "tilt";
         return j.dump();
       }(),
       true, FindingLevel::Note, "", 0, 0},
      {"not an object", "[1, 2]", false, FindingLevel::Failure, "not a JSON object", 1, 1},
      {"member in the wrong case",
       [] {
         // "POS" stays in place beside the copy, so the level still reads and the misspelt member
         // costs a warning, not a failure.
         Json j = SmallLevel();
         j["GirlChar"]["Pos"] = j["GirlChar"]["POS"];
         return j.dump();
       }(),
       true, FindingLevel::Warning, "did you mean \"POS\"", 0, 0},
      {"columns count characters", "{\"level_id\": \"\xC3\x84\xC3\x96\", \"TrackPiece\": 5}", false,
       FindingLevel::Failure, "\"TrackPiece\" is not a list", 1, 34},
      {"a byte-order mark is no value", "\xEF\xBB\xBF" + good, true, FindingLevel::Note, "", 0, 0},
      {"a byte-order mark takes no column", "\xEF\xBB\xBF{\"TrackPiece\": 5}", false, FindingLevel::Failure,
       "\"TrackPiece\" is not a list", 1, 16},
      {"escaped quotation marks end no text", R"({"level_id": "a\"b\\", "TrackPiece": {}})", false,
       FindingLevel::Failure, "\"TrackPiece\" is not a list", 1, 38},
      {"a container where a number goes, deeper than the game reads",
       R"({"TrackPiece": [{"TrackID": "Road10", "POS": {"x": {"deep": [1]}, "y": 0, "z": 0}}]})", false,
       FindingLevel::Failure, "\"x\" is not a number", 1, 52},
  };
  for (const Case& c : cases) {
    CheckReport r = CheckDefinitionText(c.text, "t.json");
    EXPECT_EQ(r.ok(), c.ok) << c.name << Describe(r.findings);
    // An empty text stands for no findings of any level, which is stricter than ok(), as that lets
    // warnings through. The search below is skipped, since an empty text would match anything.
    if (std::string(c.finding).empty()) {
      EXPECT_TRUE(r.findings.empty()) << c.name << Describe(r.findings);
      continue;
    }
    bool placed = false;
    for (const game::Finding& f : r.findings)
      if (f.level == c.level && f.text.find(c.finding) != std::string::npos)
        placed = placed || c.line == 0 || (f.line == c.line && f.column == c.column);
    EXPECT_TRUE(placed) << c.name << ": expected \"" << c.finding << "\" at " << c.line << ":" << c.column
                        << Describe(r.findings);
  }
}

TEST(LevelCheckRead, PrintsErrorsWithTheirPlaceAndOkOtherwise) {
  eng::Log::SetEcho(false);
  std::ostringstream bad, good;
  game::PrintCheck(CheckDefinitionText("{\n  \"TrackPiece\": [ }", "lv.json"), bad);
  // rfind from position 0 tests for a prefix: the output has to open with the file's name and the
  // line of the stray brace. The column is left to the reading test.
  EXPECT_EQ(bad.str().rfind("lv.json:2:", 0), 0u) << bad.str();
  // This looks for the bare letters, so an error message with a word such as "token" in it would
  // fail here too.
  EXPECT_EQ(bad.str().find("ok"), std::string::npos) << bad.str();
  Json j = SmallLevel();
  j["Extra"] = 1;
  game::PrintCheck(CheckDefinitionText(j.dump(), "lv.json"), good);
  // A warning is printed and the file still gets its ok line, so both must be in the same output.
  EXPECT_NE(good.str().find("warning: the level has \"Extra\", which the game ignores"), std::string::npos)
      << good.str();
  EXPECT_NE(good.str().find("lv.json: ok\n"), std::string::npos) << good.str();
}

// Exit code 2 stands for a wrong command line, 1 for a file that fails or cannot be read, and 0
// for success or help. One broken file among good ones is enough for 1.
TEST(LevelCheckCommandLine, ExitCodesAndFilesOpenedAsGiven) {
  eng::Log::SetEcho(false);
  testing_support::TempDir dir;
  // A name a shell would take apart; the tool only ever opens it.
  const std::string odd = dir.File("-level; echo $(x) 'one'.json");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the tool opens the file.
  std::ofstream(odd) << SmallLevel().dump();
  const std::string broken = dir.File("broken.json");
  std::ofstream(broken) << "{";
  bool booted = false;
  // A stub that merely records the call. If the check command began to start the game, the flag
  // would be set and the last expectation would fail.
  const LevelCheck::GameStarter start = [&](eng::Engine&) { booted = true; };
  struct Case {
    std::vector<std::string> args;
    int rc;
  };
  const std::vector<Case> cases = {{{}, 2},
                                   {{"frob", odd}, 2},
                                   {{"check"}, 2},
                                   {{"check", "--bogus", odd}, 2},
                                   {{"--help"}, 0},
                                   {{"check", "--", odd}, 0},
                                   {{"check", "--", odd, broken}, 1},
                                   {{"check", dir.File("missing.json")}, 1}};
  for (const Case& c : cases) {
    std::ostringstream out, err;
    std::string joined;
    for (const std::string& a : c.args) joined += " [" + a + "]";
    // The arguments are passed as a list without the program's name, and no shell takes part, so
    // the odd file name reaches the tool unchanged.
    EXPECT_EQ(game::RunLevelTool(c.args, out, err, start), c.rc) << joined << "\n" << out.str() << err.str();
    // The usage text belongs on the error stream, and is looked for just where the command line
    // itself was wrong.
    if (c.rc == 2) {
      EXPECT_NE(err.str().find("usage: brackwin-level"), std::string::npos) << joined;
    }
  }
  EXPECT_FALSE(booted) << "reading files needs no game";
}

// The game is booted once and the session shared by all tests of this fixture. Each test hands its
// own level text to the session, so none should rely on what an earlier one built.
class LevelCheckGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Log::SetEcho(false);
    // Held by pointer so that the session is made and destroyed at fixed moments, not during the
    // program's static setup and teardown.
    session_ = new LevelCheck(StartGameHeadless);
    ASSERT_TRUE(session_->Boot()) << session_->bootError();
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  static LevelCheck* session_;
};
LevelCheck* LevelCheckGame::session_ = nullptr;

TEST_F(LevelCheckGame, SummaryCountsByKindAndWarnsOfUnknownTemplates) {
  Json j = SmallLevel();
  // The end piece reaches from z 10 to z 30, so a piece at z 40 leaves the hole of 10 m expected
  // below. It is 10 m long itself, which brings the course to 50 m; the hole counts towards the
  // length.
  j["TrackPiece"].push_back({{"TrackID", "Road10"}, {"POS", Xyz(0, 0, 40)}});  // leaves a hole after the end
  // "Ghost" has behaviour 1 but no template, so the follower count stays at 1, from "Man1" alone.
  // "Worker" with behaviour 2 is counted with "Fan" as a bystander and draws a warning besides.
  j["AiChar"] = {Crowd("Man1", 1, 3, 15), Crowd("Police", 1, -3, 18), Crowd("Fan", 0, 4.8f, 12),
                 Crowd("Worker", 2, -4.8f, 14), Crowd("Ghost", 1, 0, 16)};
  j["CamChar"] = {{{"CamID", "CameraMan"}, {"POS", Xyz(-5, 0, 20)}}};
  // Replaces the whole list, the helicopter of SmallLevel included, so one is put back at another
  // place for the summary to find. Of the six entries, "Nope" is not counted.
  j["TrackProp"] = {Prop("Truck", 0, 14),
                    Prop("TruckLong", 0, 16),
                    Prop("Crane", 0, 18),
                    Prop("Cone", 2, 12),
                    {{"PropID", "Helicopter"}, {"POS", Xyz(1, 2.5f, 24)}},
                    Prop("Nope", 0, 1)};
  // Reading knows nothing of templates, so the unknown names pass here; they come to light in the
  // summary, which compares them with the facts of the booted game.
  CheckReport read = CheckDefinitionText(j.dump(), "s.json");
  ASSERT_TRUE(read.definition);
  game::LevelInfo info = game::SummariseLevel(*read.definition, session_->facts(), "s.json");
  EXPECT_EQ(info.levelId, "small");
  EXPECT_FLOAT_EQ(info.courseLength, 50.f) << "from the start piece's floor to the end of the last piece";
  EXPECT_EQ(info.trackPieces, 3);
  EXPECT_EQ(info.followers, 1);
  EXPECT_EQ(info.police, 1);
  EXPECT_EQ(info.bystanders, 2) << "a behaviour neither 0 nor 1 stands like a bystander";
  EXPECT_EQ(info.cameraMen, 1);
  EXPECT_EQ(info.props, 5) << "the unknown prop is not built";
  EXPECT_EQ(info.trucks, 2) << "both truck lengths drive in";
  EXPECT_EQ(info.liftBackTrucks, 0);
  EXPECT_EQ(info.cranes, 1);
  ASSERT_TRUE(info.helicopter);
  EXPECT_EQ(*info.helicopter, (eng::Vector3{1, 2.5f, 24}));
  for (const char* w : {"\"Ghost\", which is no crowd template", "\"Nope\", which is no prop template",
                        "a hole of 10.00 m", "\"AiBehaviour\" 2"})
    EXPECT_TRUE(HasFinding(info.warnings, FindingLevel::Warning, w)) << w << Describe(info.warnings);
}

TEST_F(LevelCheckGame, ShippedLevelIsPlayableWithPathsLongerThanTheirStraightLines) {
  const std::string text = ReadShipped(0);
  game::VerifyReport report = session_->Verify(text, "level_01.json");
  EXPECT_EQ(report.failures(), 0) << Describe(report.findings);
  ASSERT_TRUE(report.startToGirl && report.girlToPad) << Describe(report.findings);
  // The definition is copied out of the temporary report, so it stays valid after this statement.
  const game::LevelDefinition def = *CheckDefinitionText(text, "level_01.json").definition;
  const eng::Vector3 start = def.playerChar.position, girl = def.girlChar.position;
  // A path cannot truly be shorter than the straight line, but half a metre of slack is allowed: a
  // path of 19.6 against a line of 20 passes, as 20.1 is not below 20.
  EXPECT_GE(*report.startToGirl + 0.5f, eng::Vector3::Distance(start, girl));
  EXPECT_GT(*report.girlToPad, 0.f);
  // Crowd and camera men both count as chasers. Each of them must have a path, so one standing cut
  // off from the course fails the test.
  ASSERT_EQ(report.chasers.size(), def.aiChars.size() + def.camChars.size());
  for (const game::ChaserStart& c : report.chasers) {
    ASSERT_TRUE(c.pathDistance) << c.who;
    EXPECT_GE(*c.pathDistance + 0.5f, c.straightDistance) << c.who;
  }
}

TEST_F(LevelCheckGame, HelicopterBehindACrashWallHasNoPath) {
  struct Case {
    const char* name;
    bool wall;
  };
  // The same level is checked with and without the wall, so the missing path can be put down to
  // the fences and not to the level itself.
  for (const Case& c : {Case{"open course", false}, Case{"fences across the course", true}}) {
    Json j = SmallLevel();
    // Three fences side by side at z 18 close the course between the carried character at z 8 and
    // the helicopter at z 24. The way from the start at z 3 to her lies before them, so that path
    // must exist in both cases.
    if (c.wall)
      for (float x : {-4.f, 0.f, 4.f}) j["TrackProp"].push_back(Prop("Fence", x, 18));
    game::VerifyReport r = session_->Verify(j.dump(), c.name);
    EXPECT_TRUE(r.startToGirl) << c.name << Describe(r.findings);
    EXPECT_EQ(r.girlToPad.has_value(), !c.wall) << c.name << Describe(r.findings);
    EXPECT_EQ(HasFinding(r.findings, FindingLevel::Failure, "no path from the carried character to the helicopter pad"),
              c.wall)
        << c.name << Describe(r.findings);
    EXPECT_EQ(r.failures() > 0, c.wall) << c.name << Describe(r.findings);
  }
}

// The win's view starts 5.25 above and 4.75 past where the runner boards. Hovering low and nose
// on, the helicopter rises through that spot (its rotor, then its cabin); side-on and higher, the
// view sees it from outside all the way.
TEST_F(LevelCheckGame, AnEscapeViewFromInsideTheHelicopterIsRefused) {
  struct Case {
    float height, turn;
    bool inside;
  };
  // The first case is the placement SmallLevel uses. Lowering it to 2.5 or turning it to 0 is each
  // enough to fail by itself, so both height and turn have to enter the check.
  for (const Case& c : {Case{3.5f, 90, false}, Case{2.5f, 0, true}, Case{2.5f, 90, true}, Case{3.5f, 0, true}}) {
    const std::string name = "hovering " + std::to_string(c.height) + ", turned " + std::to_string(c.turn);
    Json j = SmallLevel();
    j["TrackProp"][0]["POS"] = Xyz(0, c.height, 24);
    j["TrackProp"][0]["ROT"] = {{"y", c.turn}};
    game::VerifyReport r = session_->Verify(j.dump(), name);
    // The view gives either this failure or the note that it stays outside; the two expectations
    // together rule out both at once and neither.
    EXPECT_EQ(HasFinding(r.findings, FindingLevel::Failure, "the escape view starts inside the helicopter"), c.inside)
        << name << Describe(r.findings);
    EXPECT_EQ(HasFinding(r.findings, FindingLevel::Note, "the escape view stays"), !c.inside) << name;
    EXPECT_EQ(r.failures() > 0, c.inside) << name << Describe(r.findings);
  }
}

TEST_F(LevelCheckGame, ChasersInsidePropsAndNarrowGapsAreFound) {
  Json j = SmallLevel();
  // A crate with a bystander inside, a barrier with a follower 1 m beside it, another far off.
  j["TrackProp"].push_back(Prop("Crate", -3, 14));
  // The helicopter is TrackProp[0] and the crate [1], which the expected message names; the
  // barrier becomes [2].
  j["TrackProp"].push_back(Prop("Barrier", 2, 20));
  j["AiChar"] = {Crowd("Fan", 0, -3, 14.2f), Crowd("Man1", 1, 2, 21.5f), Crowd("Man2", 1, -4.5f, 22)};
  game::VerifyReport r = session_->Verify(j.dump(), "crowded.json");
  EXPECT_TRUE(HasFinding(r.findings, FindingLevel::Failure,
                         "AiChar[0] \"Fan\" (bystander) starts inside TrackProp[1] \"Crate\""))
      << Describe(r.findings);
  EXPECT_FALSE(HasFinding(r.findings, FindingLevel::Failure, "starts inside TrackPiece"))
      << "standing on the road is no overlap" << Describe(r.findings);
  // Must hold before the chasers are indexed below; they stand in the order of AiChar.
  ASSERT_EQ(r.chasers.size(), 3u);
  ASSERT_TRUE(r.chasers[1].gapToStaticProp) << Describe(r.findings);
  // The barrier is 0.35 thick around z 20 and the member's capsule 0.3 across: 1.5 - 0.175 - 0.3.
  EXPECT_NEAR(*r.chasers[1].gapToStaticProp, 1.025f, 0.01f);
  // The text stops after "1.0", so it matches whether 1.025 is rounded to 1.02 or 1.03. A narrow
  // gap is a warning, while starting inside a prop is a failure.
  EXPECT_TRUE(HasFinding(r.findings, FindingLevel::Warning, "AiChar[1] \"Man1\" (follower) leaves only 1.0"))
      << Describe(r.findings);
  EXPECT_FALSE(r.chasers[2].gapToStaticProp) << "no static prop within reach of the third";
  // Measured from the player's start at (0, 3) to the follower at (2, 21.5): 2 across and 18.5
  // along, about 18.61.
  EXPECT_NEAR(r.chasers[1].straightDistance, std::hypot(2.f, 18.5f), 0.01f);
}

// ---- the map ----------------------------------------------------------------------------------

namespace {

// A checked-in picture, top row first as RGB; empty when it cannot be read.
struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
// Uses libpng's simplified reading in its required order: set the version, read the header, choose
// the format, then decode.
Decoded ReadPng(const std::string& path) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it:
  // three bytes a pixel for RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the pixel offset in the comparison
  // of the maps counts on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return d;
  // The size is filled in after decoding has succeeded, so a picture that fails half way is
  // returned with width 0 and cannot match a drawn map.
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.rgb = std::move(rgb);
  return d;
}

// Brings the named colours into the form ColourAt returns, so the two can be compared directly.
std::array<uint8_t, 3> Colour(game::MapColour c) { return {c.r, c.g, c.b}; }

}  // namespace

TEST_F(LevelCheckGame, AMapShowsTheStartTheGirlAndTheHelicopterInTheirColours) {
  std::string error;
  const Json level = SmallLevel();
  const std::optional<game::MapPicture> map = session_->Map(level.dump(), "small.json", {}, error);
  ASSERT_TRUE(map) << error;
  // The course is 12.8 m wide with its rails and 30.8 m long with its end walls, with 4 m round
  // it, at 8 pixels a metre.
  EXPECT_EQ(map->width, static_cast<int>(std::ceil((12.8f + 8) * 8)));
  // Worked out, the width is 20.8 * 8 = 166.4, rounded up to 167, and the height 38.8 * 8 = 310.4,
  // rounded up to 311.
  EXPECT_EQ(map->height, static_cast<int>(std::ceil((30.8f + 8) * 8)));
  // Takes a place on the ground in metres and reads the map's pixel there, so the checks below do
  // not depend on which way the picture is laid out.
  auto at = [&](float x, float z) {
    auto [i, j] = map->PixelOf({x, 0, z});
    return map->ColourAt(i, j);
  };
  EXPECT_EQ(at(0, 3), Colour(game::kMapStart)) << "the player's start";
  EXPECT_EQ(at(0, 8), Colour(game::kMapGirl)) << "the carried character";
  EXPECT_EQ(at(0, 24), Colour(game::kMapHelicopter)) << "the helicopter over its pad";
  EXPECT_EQ(at(2.9f, 24), Colour(game::kMapPad)) << "the pad's ring beside the helicopter";
  EXPECT_EQ(at(-6.2f, 15), Colour(game::kMapWall)) << "the left rail";
  // The course is 6.4 m to each side of the middle, so x -4 is on the road and x -9 in the 4 m
  // margin round it.
  EXPECT_NE(at(-4, 15), at(-9, 15)) << "road and ground in their own colours";
}

TEST_F(LevelCheckGame, AMapDrawsTheCrowdWithDetectionCirclesAndTheBotsWayWhenAsked) {
  Json level = SmallLevel();
  level["AiChar"].push_back(Crowd("Man1", 1, 3, 16));
  level["AiChar"].push_back(Crowd("Police", 1, -3.5f, 22));
  // With behaviour 0 this one must be drawn as a bystander, though "Man1" above is a follower: the
  // behaviour decides the colour, not the kind of name.
  level["AiChar"].push_back(Crowd("Man2", 0, 4.8f, 6));
  std::string error;
  game::MapOptions options;
  options.bot = true;
  const std::optional<game::MapPicture> map = session_->Map(level.dump(), "crowd.json", options, error);
  ASSERT_TRUE(map) << error;
  auto at = [&](float x, float z) {
    auto [i, j] = map->PixelOf({x, 0, z});
    return map->ColourAt(i, j);
  };
  EXPECT_EQ(at(3, 16), Colour(game::kMapFollower));
  EXPECT_EQ(at(-3.5f, 22), Colour(game::kMapPolice));
  EXPECT_EQ(at(4.8f, 6), Colour(game::kMapBystander));
  // The follower's detection circle (range 6) crosses the course's middle line 6 m ahead of him.
  auto [i, j] = map->PixelOf({3, 0, 22});
  // The circle is looked for by contrast rather than by a set colour: each pixel is compared with
  // the one 8 to its right, a metre away. Five rows are tried, so the line may lie up to two
  // pixels off.
  bool ring = false;
  for (int dj = -2; dj <= 2; ++dj) ring = ring || map->ColourAt(i, j + dj) != map->ColourAt(i + 8, j + dj);
  EXPECT_TRUE(ring) << "a circle round the follower";
  // The bot's way: white pixels between the start and her.
  int white = 0;
  // Samples a strip between the player at z 3 and her at z 8, clear of both markers. The steps of
  // 0.25 m and 0.2 m are 2 and 1.6 pixels, so the count is of samples, not of pixels.
  for (float z = 5; z < 7; z += 0.25f)
    for (float x = -5; x <= 5; x += 0.2f) white += at(x, z) == Colour(game::kMapBot);
  EXPECT_GT(white, 5) << "the bot's way is drawn";
}

// The maps under docs/levels are those the tool draws of the shipped levels today; after a
// change to the levels or their look, `brackwin-level map content/levels/*.json -o docs/levels/`
// draws them anew.
TEST_F(LevelCheckGame, CheckedInMapsMatchTheShippedLevels) {
  // The source directory is fixed when the test is built, so the pictures are found whatever
  // directory the test runs in.
  const std::filesystem::path source = BRACKWIN_SOURCE_DIR;
  const std::filesystem::path content = source / "content";
  // The levels are numbered from 1 here, unlike the index ReadShipped takes. The bound has to grow
  // when a level is added, or its map goes unchecked.
  for (int n = 1; n <= 12; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d", n);
    std::ifstream in(content / "levels" / (std::string(name) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<game::MapPicture> map = session_->Map(text, name, {}, error);
    // This ends the whole test, so later levels are not compared once one cannot be drawn. A level
    // file that cannot be opened ends here as well, as its text is empty.
    ASSERT_TRUE(map) << name << ": " << error;
    const Decoded docs = ReadPng((source / "docs" / "levels" / (std::string(name) + ".png")).string());
    ASSERT_EQ(docs.width, map->width)
        << name << ": redraw the maps with brackwin-level map content/levels/*.json -o docs/levels/";
    // Both sizes must agree before the loops, which use the drawn map's size to index into the
    // picture from disk.
    ASSERT_EQ(docs.height, map->height) << name;
    // Only the odd pixel may differ (the mesh's edges can fall a hair differently by build).
    int differ = 0;
    for (int j = 0; j < map->height; ++j)
      for (int i = 0; i < map->width; ++i) {
        const std::array<uint8_t, 3> c = map->ColourAt(i, j);
        // Three bytes a pixel, row by row: in a picture 167 wide, pixel (2, 1) starts at (167 + 2)
        // * 3 = 507.
        const uint8_t* d =
            &docs.rgb[(static_cast<size_t>(j) * static_cast<size_t>(docs.width) + static_cast<size_t>(i)) * 3];
        for (int k = 0; k < 3; ++k)
          if (std::abs(c[static_cast<size_t>(k)] - d[k]) > 8) {
            // Leaving the loop at the first channel that is off by more than 8 counts a pixel
            // once, even if all three channels differ.
            ++differ;
            break;
          }
      }
    // Half a percent may differ: a map of 167 by 311 has 51937 pixels, so up to 259 are let
    // through. Unlike a wrong size, too many differences do not stop the loop, so one run names
    // all such levels.
    EXPECT_LE(differ, map->width * map->height / 200)
        << name << ": " << differ
        << " pixels differ; redraw with brackwin-level map content/levels/*.json -o docs/levels/";
  }
}

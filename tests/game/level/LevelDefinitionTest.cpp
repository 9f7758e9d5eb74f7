/*
 * Pins down how level definition JSON is read: which spellings count as numbers or text, what
 * missing or unsuitable values turn into, and which documents are refused. Tests of member values
 * go through the fixture's Read, which expects acceptance and hands back the definition; CrowdWith
 * narrows that to one member of one crowd entry. Tests of refusals call ParseLevelDefinition or
 * ReadLevelDefinitionFile directly and look at the error, line and column in the result. A bad
 * value costs only that value, while malformed syntax or an exceeded limit costs the whole
 * document.
 */
#include "game/level/LevelDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "eng/core/Log.h"
#include "tests/support/TestEngine.h"

using game::LevelDefinition;
using game::LevelDefinitionResult;
using game::ParseLevelDefinition;

namespace {

// Echo is off because many cases provoke log messages; an eng::LogCapture still records them. It
// is switched on again after each test, so other suites in the same binary are not left silent.
class LevelDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }
  void TearDown() override { eng::Log::SetEcho(true); }

  // Reads a text that must be accepted.
  static LevelDefinition Read(const std::string& json) {
    LevelDefinitionResult result = ParseLevelDefinition(json, "Level 1");
    EXPECT_TRUE(result.definition.has_value()) << "rejected: " << result.error << "\n" << json;
    // Falls back to an empty definition, so that a rejected text gives a recorded failure and the
    // test goes on instead of dereferencing an empty optional.
    return result.definition.value_or(LevelDefinition{});
  }

  // One crowd entry whose `member` is written as the raw JSON `value`.
  static game::CrowdEntry CrowdWith(const std::string& member, const std::string& value) {
    // The value goes in as it is: AiBehaviour with 12 makes {"AiChar":[{"AiBehaviour":12}]}, and a
    // caller who wants a JSON string has to supply the quotes.
    LevelDefinition def = Read(R"({"AiChar":[{")" + member + "\":" + value + "}]}");
    EXPECT_EQ(def.aiChars.size(), 1u) << value;
    return def.aiChars.empty() ? game::CrowdEntry{} : def.aiChars[0];
  }
};

struct IntCase {
  const char* json;  // the member's value as written in the document
  int expected;
};

TEST_F(LevelDefinitionTest, IntegerMembersAcceptOnlySignAndDigits) {
  // The spelling decides, not the numeric value: 1.0 and 1e2 are whole numbers and still read as
  // 0. Quoted and bare values follow the same rule, but a plus sign or leading zeros appear only
  // in quotes, since JSON forbids them in a bare number. Out of range gives 0 rather than the
  // nearest limit, so 2147483647 is kept and 2147483648 is not.
  const IntCase cases[] = {
      {"1", 1},
      {R"("1")", 1},
      {"-7", -7},
      {R"("-7")", -7},
      {R"("+5")", 5},
      {R"(" 12 ")", 12},
      {R"("\t3\n")", 3},
      {R"("007")", 7},
      {"-0", 0},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      // Not integers of 32 bits: read as 0.
      {"1.0", 0},
      {R"("1.0")", 0},
      {"2.5", 0},
      {"1e2", 0},
      {"1E2", 0},
      {R"("1e2")", 0},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {R"("99999999999999999999")", 0},
      {R"("")", 0},
      {R"("  ")", 0},
      {R"("abc")", 0},
      {R"("- 5")", 0},
      {R"("+-5")", 0},
      {R"("1 2")", 0},
      {R"("12abc")", 0},
      {R"("0x10")", 0},
      {"true", 0},
      {"null", 0},
      {"{}", 0},
      {R"({"y":1})", 0},
      {"[1]", 0},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(CrowdWith("AiBehaviour", c.json).aiBehaviour, c.expected) << "AiBehaviour: " << c.json;
  }
  EXPECT_EQ(Read(R"({"AiChar":[{"HairID":3}]})").aiChars[0].aiBehaviour, 0) << "missing member";
}

struct FloatCase {
  const char* json;
  float expected;
};

TEST_F(LevelDefinitionTest, FloatMembersAcceptDecimalNotationOnly) {
  // A leading or trailing point appears only in quotes because JSON forbids it in a bare number.
  // Values too large for a float become 0, not infinity: 1e39 lies beyond the largest float, about
  // 3.4e38, while the thirty-digit number is near 1.2e29 and is kept, rounded.
  const FloatCase cases[] = {
      {"2.5", 2.5f},
      {R"("2.5")", 2.5f},
      {R"(" 2.5 ")", 2.5f},
      {"-3", -3.f},
      {"0.1", 0.1f},
      {"1e2", 100.f},
      {R"("1E-2")", 0.01f},
      {R"(".5")", 0.5f},
      {R"("5.")", 5.f},
      {R"("+1.5")", 1.5f},
      {R"("-.25e1")", -2.5f},
      {"123456789012345678901234567890", 1.2345679e29f},
      // Not decimal numbers, or beyond float range: read as 0.
      {R"("1,5")", 0.f},
      {R"("1 000")", 0.f},
      {R"("NaN")", 0.f},
      {R"("nan")", 0.f},
      {R"("Infinity")", 0.f},
      {R"("-inf")", 0.f},
      {R"("0x1p3")", 0.f},
      {R"("1.5f")", 0.f},
      {R"("e5")", 0.f},
      {R"(".")", 0.f},
      {R"("-")", 0.f},
      {R"("1e")", 0.f},
      {R"("")", 0.f},
      {"1e39", 0.f},
      {"-1e39", 0.f},
      {"1e400", 0.f},
      {R"("1e400")", 0.f},
      {"1e-400", 0.f},
      {"true", 0.f},
      {"null", 0.f},
      {"{}", 0.f},
      {"[2.5]", 0.f},
  };
  for (const FloatCase& c : cases) {
    const float got = CrowdWith("DetectRange", c.json).detectRange;
    EXPECT_TRUE(std::isfinite(got)) << c.json;
    EXPECT_FLOAT_EQ(got, c.expected) << "DetectRange: " << c.json;
  }
  EXPECT_EQ(Read(R"({"AiChar":[{}]})").aiChars[0].detectRange, 0.f) << "missing member";
}

TEST_F(LevelDefinitionTest, NumbersKeepTheirPlaceAroundIgnoredAndMaskedValues) {
  // Digits inside texts, numbers inside containers nested too deep to keep and numbers beyond
  // double range must not shift which number text belongs to which member.
  LevelDefinition def = Read(R"({
    "level_id": "12 -3.5e2 [1, 2]",
    "Extra": 1e999,
    "TrackPiece": [{"POS": {"x": [[[1, 2, {"q": 3}]]], "y": 4.5, "z": -1e400, "w": 7}},
                   {"POS": {"x": 8, "y": -9.25, "z": "10"}}]
  })");
  ASSERT_EQ(def.trackPieces.size(), 2u);
  // x holds a container and z exceeds double range, so both read as 0, while y keeps its own 4.5.
  // If number texts were matched up by a running count that missed the nested 1, 2 and 3, y would
  // receive another number's digits.
  EXPECT_EQ(def.trackPieces[0].position, (eng::Vector3{0, 4.5f, 0}));
  EXPECT_EQ(def.trackPieces[1].position, (eng::Vector3{8, -9.25f, 10}));
  EXPECT_EQ(def.levelID, "12 -3.5e2 [1, 2]");
}

struct TextCase {
  const char* json;  // nullptr: member left out
  std::optional<std::string> expected;
};

TEST_F(LevelDefinitionTest, TextMembersHoldScalarsAndAreAbsentOtherwise) {
  // Numbers and booleans keep the characters they were written with, so 1.50 does not shrink to
  // 1.5. An empty string is present and differs from an absent member. Escapes are decoded: the
  // escaped accented letter becomes the two UTF-8 bytes C3 A9.
  const TextCase cases[] = {
      {nullptr, std::nullopt},
      {R"("track_a")", "track_a"},
      {R"("")", ""},
      {R"("a\"b\u00e9")", "a\"b\xC3\xA9"},
      {"12", "12"},
      {"1.50", "1.50"},
      {"-0", "-0"},
      {"true", "true"},
      {"null", std::nullopt},
      {"{}", std::nullopt},
      {R"(["a"])", std::nullopt},
  };
  for (const TextCase& c : cases) {
    const std::string entry = c.json ? std::string(R"({"TrackID":)") + c.json + "}" : "{}";
    LevelDefinition def = Read(R"({"TrackPiece":[)" + entry + "]}");
    ASSERT_EQ(def.trackPieces.size(), 1u) << entry;
    EXPECT_EQ(def.trackPieces[0].trackID, c.expected) << entry;
  }
}

TEST_F(LevelDefinitionTest, ListsReadOnlyArraysAndKeepEveryElementInOrder) {
  LevelDefinition missing = Read("{}");
  EXPECT_TRUE(missing.trackPieces.empty());
  EXPECT_TRUE(missing.trackProps.empty());
  EXPECT_TRUE(missing.aiChars.empty());
  EXPECT_TRUE(missing.camChars.empty()) << "no \"CamChar\" means no camera men";

  for (const char* notArray : {R"({"TrackID":"a"})", "5", R"("abc")", "null"}) {
    EXPECT_TRUE(Read(std::string(R"({"TrackPiece":)") + notArray + "}").trackPieces.empty()) << notArray;
  }

  // Elements that are not objects are entries with every member missing, so indices stay put.
  LevelDefinition mixed = Read(R"({"TrackPiece":[{"TrackID":"a"}, 7, "b", [], null, {"TrackID":"c"}]})");
  ASSERT_EQ(mixed.trackPieces.size(), 6u);
  EXPECT_EQ(mixed.trackPieces[0].trackID, "a");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(mixed.trackPieces[i].trackID.has_value()) << "element " << i;
    EXPECT_EQ(mixed.trackPieces[i].position, eng::Vector3{}) << "element " << i;
  }
  EXPECT_EQ(mixed.trackPieces[5].trackID, "c");
}

TEST_F(LevelDefinitionTest, MemberNamesMatchExactlyAndTheLastDuplicateCounts) {
  // The wrong names differ from the real ones by case alone, so a lenient lookup would pick up
  // "lower" or "wrong case". For HairID the last duplicate is chosen before it is converted: 1
  // followed by {} gives 0, with no return to the 1.
  LevelDefinition def = Read(R"({
    "trackpiece": [{"TrackID": "lower"}],
    "TrackPiece": [{"trackID": "wrong case", "TrackID": "first", "TrackID": "second"}],
    "PlayerChar": {"PlayerID": "wrong case"},
    "GirlChar": {"GirlID": "g", "HairID": 1, "HairID": {}}
  })");
  ASSERT_EQ(def.trackPieces.size(), 1u);
  EXPECT_EQ(def.trackPieces[0].trackID, "second");
  EXPECT_FALSE(def.playerChar.playerId.has_value()) << "the player's member is \"playerID\"";
  EXPECT_EQ(def.girlChar.hairId, 0) << "the later, unreadable \"HairID\" counts";
}

TEST_F(LevelDefinitionTest, HeadingReadsOnlyYAndOffsetOnlyXAndZ) {
  // The components that must be ignored hold values other than zero, so reading the wrong one
  // shows: x 10 or z 30 would appear as a yaw, and y 5 in the offset.
  LevelDefinition def = Read(R"({
    "TrackProp": [{"ROT": {"x": 10, "y": "90", "z": 30}}, {"ROT": {"x": 10, "z": 30}}, {"ROT": 45}],
    "CamChar": [{"OFF": {"x": 1.5, "y": 5, "z": "-2"}}, {"OFF": {"y": 5}}],
    "PlayerChar": {"ROT": {"y": -180}}
  })");
  ASSERT_EQ(def.trackProps.size(), 3u);
  EXPECT_FLOAT_EQ(def.trackProps[0].yaw, 90.f);
  EXPECT_FLOAT_EQ(def.trackProps[1].yaw, 0.f) << "x and z of \"ROT\" are not read";
  EXPECT_FLOAT_EQ(def.trackProps[2].yaw, 0.f) << "a \"ROT\" that is not an object";
  ASSERT_EQ(def.camChars.size(), 2u);
  EXPECT_EQ(def.camChars[0].offsetPos, (eng::Vector3{1.5f, 0, -2})) << "\"OFF\" y is never read";
  EXPECT_EQ(def.camChars[1].offsetPos, eng::Vector3{});
  EXPECT_FLOAT_EQ(def.playerChar.yaw, -180.f);
}

TEST_F(LevelDefinitionTest, MissingObjectsReadAsZeroAndAbsent) {
  LevelDefinition def = Read(R"({"level_id": "7", "NavBaker": {"SIZE": {"x": 10}}})");
  EXPECT_EQ(def.navBaker.size, (eng::Vector3{10, 0, 0}));
  EXPECT_EQ(def.navBaker.center, eng::Vector3{});
  EXPECT_FALSE(def.girlChar.girlId.has_value());
  EXPECT_EQ(def.girlChar.hairId, 0);
  EXPECT_FALSE(def.playerChar.playerId.has_value());
  EXPECT_EQ(def.playerChar.position, eng::Vector3{});

  LevelDefinition none = Read("{}");
  EXPECT_FALSE(none.levelID.has_value());
  EXPECT_EQ(none.navBaker.size, eng::Vector3{}) << "no \"NavBaker\": a box of size 0";
  EXPECT_EQ(none.navBaker.center, eng::Vector3{}) << "centred on the surface";
}

TEST_F(LevelDefinitionTest, WellFormedDocumentThatIsNotAnObjectReadsEmpty) {
  for (const char* text : {"[1, 2]", "42", R"("TrackPiece")", "null"}) {
    // Opened anew for each text, so a message from an earlier pass cannot satisfy the check.
    eng::LogCapture log;
    LevelDefinitionResult result = ParseLevelDefinition(text, "Level 2");
    ASSERT_TRUE(result.definition.has_value()) << text;
    EXPECT_TRUE(result.error.empty()) << text;
    EXPECT_TRUE(result.definition->trackPieces.empty()) << text;
    EXPECT_TRUE(log.ContainsSubstring("LevelDefinition: Level 2: the document is not a JSON object")) << text;
  }
}

// Both positions count from 1 and point at the character where reading fails, or one past the end
// when the text stops too early: "{" gives column 2.
struct MalformedCase {
  const char* text;
  int line;
  int column;
};

TEST_F(LevelDefinitionTest, MalformedTextIsRejectedAtItsLineAndColumn) {
  const MalformedCase cases[] = {
      {"", 1, 1},
      {"   \n  ", 2, 3},
      {"{", 1, 2},
      {"[1,]", 1, 4},
      {"{\"TrackPiece\": [1, 2}", 1, 21},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7},
      {"{\"a\": \"abc", 1, 11},
      {"{\"a\": tru}", 1, 10},
      {"{} x", 1, 4},
      {"{ // note\n}", 1, 3},
      {"{\r\n\"a\" 1}", 2, 5},
      {"{\"\xC3\xA9\": 1,}", 1, 9},
      {"\xEF\xBB\xBF[1,]", 1, 4},
      {"{\"a\": 1e400 1}", 1, 13},
  };
  for (const MalformedCase& c : cases) {
    LevelDefinitionResult result = ParseLevelDefinition(c.text, "Level 3");
    EXPECT_FALSE(result.definition.has_value()) << c.text;
    EXPECT_FALSE(static_cast<bool>(result)) << c.text;
    EXPECT_EQ(result.errorLine, c.line) << c.text;
    EXPECT_EQ(result.errorColumn, c.column) << c.text;
    const std::string where = "Level 3: line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ";
    // rfind with a start of 0 can only match at the very beginning, so this is a starts-with test.
    EXPECT_EQ(result.error.rfind(where, 0), 0u) << result.error;
    EXPECT_GT(result.error.size(), where.size()) << "the error says what is wrong: " << result.error;
  }
}

TEST_F(LevelDefinitionTest, RejectionIsLoggedWithTheLevelAndPosition) {
  eng::LogCapture log;
  LevelDefinitionResult result =
      ParseLevelDefinition("{\n  \"TrackPiece\": [\n    {\"TrackID\": \"a\"\n  ]\n}", "Level 3");
  ASSERT_FALSE(result.definition.has_value());
  EXPECT_EQ(result.errorLine, 4);
  EXPECT_EQ(result.errorColumn, 3);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(log.Records()[0].text, "LevelDefinition: " + result.error);
  EXPECT_EQ(log.Records()[0].text.rfind("LevelDefinition: Level 3: line 4, column 3: ", 0), 0u)
      << log.Records()[0].text;
}

TEST_F(LevelDefinitionTest, ErrorStaysShortWhateverTheReaderQuotes) {
  std::string text = "[";
  // 20000 times 6 characters, plus the opening bracket and tru], makes 120005, and reading fails
  // at the last of them. An error that quoted everything read so far would be far longer than the
  // 300 allowed.
  for (int i = 0; i < 20000; ++i) text += "true, ";
  text += "tru]";
  LevelDefinitionResult result = ParseLevelDefinition(text, "Level 5");
  ASSERT_FALSE(result.definition.has_value());
  EXPECT_EQ(result.errorColumn, static_cast<int>(text.size()));
  EXPECT_LT(result.error.size(), 300u) << result.error;
}

TEST_F(LevelDefinitionTest, DeepNestingNeverBreaksTheReader) {
  // Deep enough that a reader calling itself once per bracket would be likely to run out of stack.
  // level_id comes after both nested values, so reading has to carry on correctly behind them.
  const int depth = 200000;
  const std::string deep = std::string(depth, '[') + std::string(depth, ']');
  LevelDefinition def =
      Read(R"({"Extra": )" + deep + R"(, "TrackPiece": [{"POS": )" + deep + R"(}], "level_id": "deep"})");
  EXPECT_EQ(def.levelID, "deep");
  ASSERT_EQ(def.trackPieces.size(), 1u);
  EXPECT_EQ(def.trackPieces[0].position, eng::Vector3{});

  // The text before the brackets is 10 characters long, so the brace that meets 200000 open
  // brackets is at column 200011.
  const std::string unbalanced = "{\"Extra\": " + std::string(depth, '[') + "}";
  LevelDefinitionResult result = ParseLevelDefinition(unbalanced, "Level 4");
  EXPECT_FALSE(result.definition.has_value());
  EXPECT_EQ(result.errorColumn, static_cast<int>(unbalanced.size())) << "stops at the closing brace";
}

TEST_F(LevelDefinitionTest, FullDefinitionReadsEndToEnd) {
  const char* text = R"({
  "level_id": "level_05",
  "TrackPiece": [
    {"TrackID": "straight", "POS": {"x": 0, "y": 0, "z": 0}},
    {"TrackID": "corner", "POS": {"x": 0, "y": 0, "z": 20.5}, "ROT": {"y": 90}}
  ],
  "TrackProp": [
    {"PropID": "truck", "POS": {"x": -2, "y": 0.25, "z": 14}, "ROT": {"x": 0, "y": 180, "z": 0}},
    {"PropID": "helicopter", "POS": {"x": 3, "y": 0, "z": 60}, "ROT": {"y": -45.5}}
  ],
  "AiChar": [
    {"AiID": "fan", "DetectRange": 6.5, "AiBehaviour": 1, "HairID": 2, "HatID": -1,
     "POS": {"x": 1, "y": 0, "z": 30}, "ROT": {"y": 270}},
    {"AiID": "walker", "DetectRange": "4", "AiBehaviour": "1", "HairID": 99, "HatID": 0,
     "POS": {"x": -1, "y": 0, "z": 31}, "ROT": {"y": 0}},
    {"AiID": "idler", "AiBehaviour": 1.0, "HairID": -1, "HatID": 1,
     "POS": {"x": 0, "y": 0, "z": 32}, "ROT": {"y": 10}}
  ],
  "CamChar": [
    {"CamID": "cam", "HairID": 0, "HatID": 1, "POS": {"x": 5, "y": 0, "z": 58},
     "ROT": {"y": 200}, "OFF": {"x": 2, "y": 3, "z": -4}}
  ],
  "GirlChar": {"GirlID": "girl", "HairID": 1, "POS": {"x": 0, "y": 0, "z": 25}, "ROT": {"y": 180}},
  "PlayerChar": {"playerID": "hero", "HairID": 0, "POS": {"x": 0, "y": 0.5, "z": -3}, "ROT": {"y": 0}},
  "NavBaker": {"SIZE": {"x": 40, "y": 10, "z": 120}, "CENTER": {"x": 0, "y": 2, "z": 55}},
  "Comment": "members not in the format are ignored"
})";
  LevelDefinition def = Read(text);
  using eng::Vector3;
  EXPECT_EQ(def.levelID, "level_05");

  ASSERT_EQ(def.trackPieces.size(), 2u);
  EXPECT_EQ(def.trackPieces[0].trackID, "straight");
  EXPECT_EQ(def.trackPieces[1].trackID, "corner");
  EXPECT_EQ(def.trackPieces[1].position, (Vector3{0, 0, 20.5f}));

  ASSERT_EQ(def.trackProps.size(), 2u);
  EXPECT_EQ(def.trackProps[0].propId, "truck");
  EXPECT_EQ(def.trackProps[0].position, (Vector3{-2, 0.25f, 14}));
  EXPECT_FLOAT_EQ(def.trackProps[0].yaw, 180.f);
  EXPECT_EQ(def.trackProps[1].propId, "helicopter");
  EXPECT_FLOAT_EQ(def.trackProps[1].yaw, -45.5f);

  ASSERT_EQ(def.aiChars.size(), 3u);
  const game::CrowdEntry& fan = def.aiChars[0];
  EXPECT_EQ(fan.aiID, "fan");
  EXPECT_FLOAT_EQ(fan.detectRange, 6.5f);
  EXPECT_EQ(fan.aiBehaviour, 1);
  EXPECT_EQ(fan.hairId, 2);
  EXPECT_EQ(fan.hatId, -1);
  EXPECT_EQ(fan.position, (Vector3{1, 0, 30}));
  EXPECT_FLOAT_EQ(fan.yaw, 270.f);
  EXPECT_FLOAT_EQ(def.aiChars[1].detectRange, 4.f);
  EXPECT_EQ(def.aiChars[1].aiBehaviour, 1) << "quoted 1 is a follower";
  // Kept as written: the reader does not cut 99 down to some highest hair number, just as it
  // leaves the negative HatID above alone.
  EXPECT_EQ(def.aiChars[1].hairId, 99);
  EXPECT_EQ(def.aiChars[2].aiBehaviour, 0) << "1.0 is a bystander";
  EXPECT_FLOAT_EQ(def.aiChars[2].detectRange, 0.f) << "missing range";
  EXPECT_EQ(def.aiChars[2].hatId, 1);

  ASSERT_EQ(def.camChars.size(), 1u);
  EXPECT_EQ(def.camChars[0].camID, "cam");
  EXPECT_EQ(def.camChars[0].hairId, 0);
  EXPECT_EQ(def.camChars[0].hatId, 1);
  EXPECT_EQ(def.camChars[0].position, (Vector3{5, 0, 58}));
  EXPECT_FLOAT_EQ(def.camChars[0].yaw, 200.f);
  EXPECT_EQ(def.camChars[0].offsetPos, (Vector3{2, 0, -4}));

  EXPECT_EQ(def.girlChar.girlId, "girl");
  EXPECT_EQ(def.girlChar.hairId, 1);
  EXPECT_EQ(def.girlChar.position, (Vector3{0, 0, 25}));
  EXPECT_FLOAT_EQ(def.girlChar.yaw, 180.f);

  EXPECT_EQ(def.playerChar.playerId, "hero");
  EXPECT_EQ(def.playerChar.hairId, 0);
  EXPECT_EQ(def.playerChar.position, (Vector3{0, 0.5f, -3}));

  EXPECT_EQ(def.navBaker.size, (Vector3{40, 10, 120}));
  EXPECT_EQ(def.navBaker.center, (Vector3{0, 2, 55}));
}

TEST_F(LevelDefinitionTest, FileIsReadAndNamedInErrors) {
  testing_support::TempDir dir;
  const std::string good = dir.File("level_02.json");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is read. It starts with a UTF-8 byte order mark, which the reader has to skip.
  std::ofstream(good) << "\xEF\xBB\xBF{\"level_id\": \"level_02\", \"TrackPiece\": [{\"TrackID\": \"a\"}]}";
  LevelDefinitionResult read = game::ReadLevelDefinitionFile(good);
  ASSERT_TRUE(read.definition.has_value()) << read.error;
  EXPECT_EQ(read.definition->levelID, "level_02");
  EXPECT_EQ(read.definition->trackPieces.size(), 1u);

  const std::string bad = dir.File("broken.json");
  std::ofstream(bad) << "{\n\"TrackPiece\": [\n}";
  LevelDefinitionResult broken = game::ReadLevelDefinitionFile(bad);
  EXPECT_FALSE(broken.definition.has_value());
  EXPECT_EQ(broken.error.rfind(bad + ": line 3, column 1: ", 0), 0u) << broken.error;

  eng::LogCapture log;
  // A folder, a pipe nobody writes to and an endless device are refused, never waited on.
  std::vector<std::string> unreadables{dir.File("missing.json"), dir.Path().string()};
#ifndef __EMSCRIPTEN__
  // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero delivers
  // bytes without end, so a reader that simply opened the path and read to the end would hang on
  // either.
  const std::string pipe = dir.File("pipe.json");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  unreadables.push_back(pipe);
  unreadables.push_back("/dev/zero");
#endif
  for (const std::string& unreadable : unreadables) {
    LevelDefinitionResult missing = game::ReadLevelDefinitionFile(unreadable);
    EXPECT_FALSE(missing.definition.has_value()) << unreadable;
    EXPECT_EQ(missing.error, unreadable + ": the file cannot be read");
    EXPECT_TRUE(log.Contains("LevelDefinition: " + unreadable + ": the file cannot be read")) << unreadable;
  }
}

}  // namespace

// A definition past a sane count is refused before anything is built, naming the member, its
// count and where it is written; one at the limit is read.
TEST_F(LevelDefinitionTest, CountsPastTheLimitsAreRefusedWithTheMemberAndItsPlace) {
  // Runs over the parser's own table, so a limit added there is tested without a change here,
  // provided its member is a list in the root object, since that is what the text below writes.
  for (const game::LevelCountLimit& limit : game::kLevelCountLimits) {
    auto list = [&](size_t n) {
      std::string items;
      for (size_t i = 0; i < n; ++i) items += std::string(i ? "," : "") + "{\"POS\": {\"x\": 1}}";
      return "{\n  \"level_id\": \"big\",\n  \"" + std::string(limit.member) + "\": [" + items + "]\n}";
    };
    EXPECT_TRUE(ParseLevelDefinition(list(limit.most), "Level 2")) << limit.member << " at its limit";
    eng::LogCapture log;
    LevelDefinitionResult over = ParseLevelDefinition(list(limit.most + 1), "Level 2");
    ASSERT_FALSE(over.definition.has_value()) << limit.member;
    EXPECT_EQ(over.errorLine, 3) << limit.member;
    EXPECT_EQ(over.errorColumn, 3) << limit.member;
    EXPECT_NE(over.error.find("Level 2: line 3, column 3: \"" + std::string(limit.member) + "\" has " +
                              std::to_string(limit.most + 1) + " entries, more than the " + std::to_string(limit.most)),
              std::string::npos)
        << over.error;
    EXPECT_TRUE(log.ContainsSubstring(over.error));
  }
  // The place is the root member's, in characters, whatever else bears its name.
  std::string items;
  // i runs from 0 to 100, which makes 101 entries. The TrackPiece limit has to be below that, or
  // the text would be accepted and no position reported.
  for (size_t i = 0; i <= 100; ++i) items += std::string(i ? "," : "") + "{}";
  // The opening quote of the root "TrackPiece" is character 19: the brace, ten for "level_id",
  // colon, space, three for the quoted letter, comma and space come to 18. Counting bytes would
  // give 20, because the letter takes two. The same name inside GirlChar, and inside a string with
  // escaped quotes, must not be taken for it.
  LevelDefinitionResult placed =
      ParseLevelDefinition("{\"level_id\": \"\xC3\x84\", \"TrackPiece\": [" + items +
                               "],\n \"GirlChar\": {\"TrackPiece\": [], \"x\": \"\\\"TrackPiece\\\": \"}}",
                           "Level 2");
  EXPECT_EQ(placed.errorLine, 1) << placed.error;
  EXPECT_EQ(placed.errorColumn, 19) << placed.error;
  // The wrapping adds 16 bytes to a value that already fills the limit, so the text is too long
  // yet well-formed, and its size alone can be the reason for refusing it.
  const std::string huge = "{\"level_id\": \"" + std::string(game::kMaxLevelDefinitionBytes, 'x') + "\"}";
  LevelDefinitionResult big = ParseLevelDefinition(huge, "Level 2");
  EXPECT_FALSE(big.definition.has_value());
  EXPECT_NE(big.error.find("bytes long, more than"), std::string::npos) << big.error.substr(0, 200);
}

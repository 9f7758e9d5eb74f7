// The events record of the service stand-ins: one JSON object a line in events.jsonl, written
// as it happens; the social service's start-up; haptic feedback in the same record.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/platform/Analytics.h"
#include "eng/platform/Haptics.h"
#include "eng/platform/Social.h"
#include "tests/support/TestEngine.h"

using namespace eng;
using nlohmann::json;

namespace {

// Checks what the platform services leave in the event log, and when. Services are called
// directly, and the log file is read back from disk each time, so a passing check means that the
// line had already been written. Lines gives one string per event and an empty list when the file
// cannot be opened. One test uses no data directory and listens to the events in memory, and the
// last two cover the start-up answer of the social service, which comes with a frame.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An engine whose application writes to a scratch data directory.
struct ServiceEventsTest : ::testing::Test {
  // Declared before the engine and therefore destroyed after it, so the directory outlives
  // everything that may still write to it.
  testing_support::TempDir dir;
  Engine engine;
  void SetUp() override {
    Log::SetEcho(false);
    engine.SetApplication(std::make_unique<Application>("com.test.events", dir.Path()));
  }
  void TearDown() override {
    // The flag is set on the class and not on the engine. Resetting it here covers a test that
    // stops early as well.
    Social::SetInitFails(false);
    Log::SetEcho(true);
  }
  std::vector<std::string> Written() const { return Lines(dir.Path() / ServiceEventLog::kFileName); }
};

}  // namespace

TEST_F(ServiceEventsTest, EachEventIsOneJsonLineWrittenAtOnce) {
  Analytics::LogEvent(Analytics::kLevelStart, "Level ID", 0);
  ASSERT_EQ(Written().size(), 1u) << "on disk before anything else happens";
  Social::LogAppEvent("Level Fail", 3.f);
  // The explicit types decide how each parameter is written: the string is quoted, 2.5 stays a
  // fraction and 2 an integer.
  Social::LogAppEvent("Bought", std::nullopt, {{"item", std::string("hat")}, {"price", 2.5}, {"count", int64_t{2}}});

  std::vector<std::string> lines = Written();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"service":"analytics","event":"level_start","value":null,"params":{"Level ID":0}})");
  EXPECT_EQ(lines[1], R"({"service":"social","event":"Level Fail","value":3.0,"params":{}})");
  // Parsed rather than compared as text, so the order of the three parameters does not matter.
  json third = json::parse(lines[2]);
  EXPECT_TRUE(third["value"].is_null());
  EXPECT_EQ(third["params"]["item"], "hat");
  EXPECT_DOUBLE_EQ(third["params"]["price"].get<double>(), 2.5);
  EXPECT_EQ(third["params"]["count"], 2);
}

TEST_F(ServiceEventsTest, HapticFeedbackIsRecordedWithItsKind) {
  ServiceEventLog::RecordHaptics();
  ServiceEventLog::RecordHaptics();  // once per process, however often asked
  Haptics::Play(HapticKind::MediumImpact);
  std::vector<std::string> lines = Written();
  // Two calls to RecordHaptics and one impact give a single line; a second registration would have
  // written the impact twice.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"service":"haptics","event":"medium impact","value":null,"params":{}})");
}

TEST_F(ServiceEventsTest, TextThatIsNotUtf8IsKeptReadable) {
  // The byte 0xff cannot occur in UTF-8, and the JSON library by default throws when asked to
  // write such a string. The space after it also ends the hex escape, which would swallow a
  // following hex digit.
  Social::LogAppEvent(std::string("bad \xff name"));
  std::vector<std::string> lines = Written();
  ASSERT_EQ(lines.size(), 1u);
  json parsed;
  EXPECT_NO_THROW(parsed = json::parse(lines[0]));
  // rfind with position 0 is a test for the prefix. What stands in for the bad byte is left open.
  EXPECT_EQ(parsed["event"].get<std::string>().rfind("bad ", 0), 0u);
}

TEST(ServiceEventsInMemory, NothingIsWrittenWithoutADataDirectoryButListenersHear) {
  Engine engine;  // the in-memory application
  std::vector<std::string> heard;
  int id = ServiceEventLog::AddListener([&](const ServiceEvent& e) { heard.push_back(e.service + " " + e.event); });
  Analytics::LogEvent(Analytics::kLevelEnd, "Level Win", 4);
  Social::ActivateApp();
  // The listener refers to a local list, so it must be gone before this function returns. The
  // activation that follows shows that a removed listener hears nothing.
  ServiceEventLog::RemoveListener(id);
  Social::ActivateApp();
  EXPECT_EQ(heard, (std::vector<std::string>{"analytics level_end", "social activate_app"}));
  // The bare file name is relative, so this looks in the directory the test runs in.
  EXPECT_FALSE(std::filesystem::exists(ServiceEventLog::kFileName)) << "nothing in the working directory";
}

TEST_F(ServiceEventsTest, SocialInitialisationAnswersAtTheNextFrame) {
  int calls = 0;
  std::vector<bool> shown;
  // The first function is called once when the start-up is finished, the second whenever the game
  // is shown or hidden.
  Social::Init([&] { ++calls; }, [&](bool s) { shown.push_back(s); });
  EXPECT_FALSE(Social::IsInitialized());
  EXPECT_EQ(calls, 0) << "the answer comes later";
  engine.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Social::IsInitialized());
  engine.Frame();
  EXPECT_EQ(calls, 1) << "once";
  Social::SetGameShown(false);
  // No frame runs between the call and this check, so the change is passed on directly, unlike the
  // start-up answer.
  EXPECT_EQ(shown, std::vector<bool>{false});
}

// A caller waiting for the answer would hang if a failure stayed silent. The callback therefore
// comes either way, and IsInitialized tells which it was.
TEST_F(ServiceEventsTest, FailedSocialInitialisationStillAnswers) {
  Social::SetInitFails(true);
  bool answered = false;
  Social::Init([&] { answered = true; });
  engine.Frame();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(Social::IsInitialized());
}

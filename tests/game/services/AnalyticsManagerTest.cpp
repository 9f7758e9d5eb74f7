// Level events as the two services receive them (read back from events.jsonl), the social
// service's start-up and the achievement lookups.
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
#include "game/services/AchievementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SocialManager.h"
#include "tests/support/TestEngine.h"

using namespace game;
using nlohmann::json;

namespace {

// Checks what level events, haptics and the social service's start-up leave in the event file, and
// how achievements are looked up. Each test has its own temporary directory as the application's
// data path, so the file holds that test's lines alone. Events parses the whole file again on each
// call, in the order written, so calling it before and after a step shows what that step added.
struct ServicesTest : ::testing::Test {
  // Declared before the engine and so destroyed after it, which keeps the directory in place while
  // the engine shuts down.
  testing_support::TempDir dir;
  eng::Engine engine;
  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.SetApplication(std::make_unique<eng::Application>("com.test.services", dir.Path()));
    engine.scenes().Register("Boot", [](eng::Scene&) {});
    engine.scenes().LoadScene("Boot");
    engine.Frame();
  }
  void TearDown() override {
    // The failure switch is static, so left on it would reach the tests that follow.
    eng::Social::SetInitFails(false);
    eng::Log::SetEcho(true);
  }
  std::vector<json> Events() const {
    std::vector<json> out;
    // While no event has been written the file may not exist; the stream then fails to open, the
    // loop reads nothing and the list is empty.
    std::ifstream in(dir.Path() / eng::ServiceEventLog::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
};

}  // namespace

TEST_F(ServicesTest, LevelEventsGoToBothServicesWithTheirParameters) {
  AnalyticsManager& analytics = eng::GameObject::Create("Services").AddComponent<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::Instance(), &analytics);
  analytics.LevelStart(0);
  analytics.LevelFail(3);
  analytics.LevelWin(3);
  analytics.Retry(5);
  analytics.TutorialComplete("1");  // accepted, sent nowhere
  analytics.OnLevelUp(4);
  analytics.OnUpgrade("speed", 2);
  analytics.OnAdClick("Retry");

  // Four of the calls above write two lines each, the social one first, which makes eight; the
  // other four write none. A fail and a win share the name "level_end" and differ only in the
  // parameter's key, as a start and a retry do under "level_start".
  const std::vector<json> expected = {
      json::parse(R"({"service":"social","event":"Level Start","value":0.0,"params":{}})"),
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level ID":0}})"),
      json::parse(R"({"service":"social","event":"Level Fail","value":3.0,"params":{}})"),
      json::parse(R"({"service":"analytics","event":"level_end","value":null,"params":{"Level Fail":3}})"),
      json::parse(R"({"service":"social","event":"Level Win","value":3.0,"params":{}})"),
      json::parse(R"({"service":"analytics","event":"level_end","value":null,"params":{"Level Win":3}})"),
      json::parse(R"({"service":"social","event":"Level Retry","value":5.0,"params":{}})"),
      json::parse(R"({"service":"analytics","event":"level_start","value":null,"params":{"Level Retry":5}})"),
  };
  std::vector<json> got = Events();
  // Stops the test on a wrong count, since the loop below indexes both lists by the same position.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  // Needed besides the comparison above, because the JSON library treats 0 and 0.0 as equal.
  EXPECT_TRUE(got[0]["value"].is_number_float()) << "the social value is a float to sum";
  EXPECT_TRUE(got[1]["params"]["Level ID"].is_number_integer());
}

TEST_F(ServicesTest, HapticFeedbackJoinsTheRecordOnceTheManagerExists) {
  eng::GameObject::Create("Services").AddComponent<AnalyticsManager>();
  // No frame has run since the manager was added, so the link to the record must be in place as
  // soon as AddComponent returns.
  eng::Haptics::Play(eng::HapticKind::Failure);
  std::vector<json> got = Events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["service"], "haptics");
  EXPECT_EQ(got[0]["event"], "failure");
}

TEST_F(ServicesTest, SocialStartUpReportsTheActivationOnceStarted) {
  SocialManager& social = eng::GameObject::Create("Services").AddComponent<SocialManager>();
  EXPECT_EQ(SocialManager::Instance(), &social);
  EXPECT_TRUE(Events().empty()) << "the service answers a frame later";
  engine.Frame();
  std::vector<json> got = Events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["event"], eng::Social::kActivateAppEvent);

  // A second manager finds the service started and reports the activation at once.
  eng::GameObject::Create("More").AddComponent<SocialManager>();
  // No frame runs before this check, so the second activation must have been written while the
  // component was being added: one line before, two now.
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(ServicesTest, FailedSocialStartIsOnlyLoggedAndLevelEventsStillGo) {
  // Set before the social manager is added, because adding it is what begins the start-up.
  eng::Social::SetInitFails(true);
  eng::LogCapture log;
  eng::GameObject& go = eng::GameObject::Create("Services");
  go.AddComponent<SocialManager>();
  AnalyticsManager& analytics = go.AddComponent<AnalyticsManager>();
  engine.Frame();
  EXPECT_TRUE(log.Contains("Social: failed to initialise the social service"));
  analytics.LevelStart(2);
  std::vector<json> got = Events();
  ASSERT_EQ(got.size(), 2u) << "no activation, but both level-start events";
  // The social line comes first and is written even though that service failed to start.
  EXPECT_EQ(got[0]["event"], "Level Start");
}

TEST_F(ServicesTest, AchievementLookups) {
  AchievementManager& a = eng::GameObject::Create("Services").AddComponent<AchievementManager>();
  EXPECT_EQ(AchievementManager::Instance(), &a);
  // Two records share the identifier "twin", so a lookup by name gives the later one and "Twin A"
  // can be reached only by its position.
  a._achievementObj = {{"first", "First run", "k1"}, {"twin", "Twin A", "k2"}, {"twin", "Twin B", "k3"}};
  EXPECT_EQ(a.GetAchievementFromIndex(0).achievementName, "First run");
  EXPECT_EQ(a.GetAchievementFromName("twin").achievementName, "Twin B") << "the last match wins";
  EXPECT_EQ(a.GetAchievementFromName("first").unlockKey, "k1");
  AchievementDefnition none = a.GetAchievementFromName("Twin");
  EXPECT_TRUE(none.achievementId.empty() && none.achievementName.empty() && none.unlockKey.empty())
      << "no match (identifiers compare exactly): an empty record";

  // A position outside the table is refused with an error, in every build.
  for (int outside : {-1, 3, 1000}) {
    SCOPED_TRACE(outside);
    eng::LogCapture log;
    AchievementDefnition refused = a.GetAchievementFromIndex(outside);
    EXPECT_TRUE(refused.achievementId.empty() && refused.achievementName.empty() && refused.unlockKey.empty());
    EXPECT_TRUE(log.Contains("Achievements: position " + std::to_string(outside) + " is outside the table of 3"));
  }
  // The refusals leave the table as it was, and the last valid position still answers.
  EXPECT_EQ(a.GetAchievementFromIndex(2).achievementName, "Twin B");
}

// The ads manager: start-up, the routing of a rewarded video's outcome by call source in either
// order of the service's events, a video that fails to show, interstitials and the X and C keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/platform/Ads.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"
#include "game/services/AdsManager.h"

using namespace game;

namespace {

// Drives the ads manager against the engine's ad service, either by raising the service's events
// by hand or by running frames until the service raises them. SetUp installs recording hooks, adds
// a crashed player and then the manager, and runs a frame so that the first ads are loaded.
// Outcomes come back by three routes: the hooks append to a shared list, a continued run shows in
// the player's crash flag, and an ended run shows as a log line. Take gathers the three and resets
// them, so one test can check several videos in turn.
constexpr const char* kGameOverLine = " On Game Over ";

// A scene with the manager, a crashed player of the level and the popups' continuations, each
// outcome written down as it happens.
struct AdsManagerTest : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::LogCapture> log;
  AdsManager* ads = nullptr;
  PlayerControl* player = nullptr;
  std::vector<std::string> outcomes;

  void SetUp() override {
    eng::Log::SetEcho(false);
    // The capture opens before the manager exists, so start-up lines land in it too; the first
    // test looks there for the plugin version.
    log = std::make_unique<eng::LogCapture>();
    GlobalClass::ResetToDefaults();
    PlayerControl::ResetHooks();
    // Hooks and ad settings are static and outlive a single test, so they are put back before this
    // test installs its own.
    AdsManager::ResetHooks();
    eng::Ads::ResetSettings();
    eng::Ads::SetTimings({0.f, 0.1f, 0.1f});
    eng::BuildSettings build;
    build.Set(AdsManager::kAppKeySetting, "k3y4tests");
    // The manager takes its app key from these build settings, so the application is set before
    // the manager is added.
    engine.SetApplication(std::make_unique<eng::Application>("com.test.ads", "", build));
    engine.scenes().Register("Level", [](eng::Scene&) {});
    engine.scenes().LoadScene("Level");
    engine.Frame();

    AdsManager::hooks.levelUpClose = [this](bool r) {
      outcomes.push_back(std::string("levelUp ") + (r ? "x3" : "x1"));
    };
    AdsManager::hooks.welcomeExitScreen = [this](bool r) {
      outcomes.push_back(std::string("welcome ") + (r ? "x3" : "x1"));
    };
    player = &eng::GameObject::Create("Player").AddComponent<PlayerControl>();
    player->InitPlayer();
    player->isCrashed = true;
    ads = &eng::GameObject::Create("Services").AddComponent<AdsManager>();
    engine.Frame();  // the first rewarded video and interstitial load
  }
  void TearDown() override {
    // The hooks capture this fixture, so they have to go before it is destroyed.
    AdsManager::ResetHooks();
    eng::Ads::ResetSettings();
    log.reset();
    eng::Log::SetEcho(true);
  }

  eng::Ads& sdk() { return eng::Ads::Get(); }
  // Raised by hand so that a test picks the order of events itself. The placement in the event is
  // the same for each source, so routing can rest only on what ShowRewardVideo was given.
  void Rewarded() { sdk().rewardedVideoRewarded.Raise({"DefaultRewardedVideo", "Reward", 1}); }
  void Closed() { sdk().rewardedVideoClosed.Raise(); }
  // What reached the player since the last look.
  std::vector<std::string> Take() {
    // Reads the player, so Take must not be called once a test has destroyed it. Entries are
    // grouped by route, hooks first, and not by time.
    if (!player->isCrashed) outcomes.push_back("player continues");
    // One entry for each logged line, so a run that ended twice would show up twice.
    for (int i = log->Count(kGameOverLine); i > 0; --i) outcomes.push_back("run ends");
    // Log lines a test wants to check must be read before Take, because this discards them.
    log->Clear();
    player->isCrashed = true;
    return std::exchange(outcomes, {});
  }
};

using Outcomes = std::vector<std::string>;

}  // namespace

TEST_F(AdsManagerTest, StartsTheServiceWithTheBuildsKeyAndHearsEveryEvent) {
  EXPECT_EQ(AdsManager::Instance(), ads);
  EXPECT_TRUE(sdk().initialised());
  EXPECT_EQ(sdk().appKey(), "k3y4tests");
  EXPECT_TRUE(log->ContainsSubstring("plugin version " + eng::Ads::PluginVersion()));
  EXPECT_TRUE(sdk().IsInterstitialReady()) << "the first interstitial is asked for at start-up";
  EXPECT_TRUE(ads->isAdReady) << "the availability report reached the manager";
  EXPECT_TRUE(ads->IsRewardVideoReady());
  // The source has two idle states: no value until a video is asked for or an event arrives, and
  // an empty string once an event has been handled.
  EXPECT_FALSE(ads->currPlacementId.has_value()) << "no source before the first video";
  // One subscriber for each event: with none the manager would miss it, and with two an outcome
  // could be handled twice.
  for (int count : {sdk().rewardedVideoOpened.subscriberCount(), sdk().rewardedVideoClosed.subscriberCount(),
                    sdk().rewardedVideoAvailabilityChanged.subscriberCount(),
                    sdk().rewardedVideoStarted.subscriberCount(), sdk().rewardedVideoEnded.subscriberCount(),
                    sdk().rewardedVideoRewarded.subscriberCount(), sdk().rewardedVideoShowFailed.subscriberCount(),
                    sdk().rewardedVideoClicked.subscriberCount(), sdk().interstitialReady.subscriberCount(),
                    sdk().interstitialLoadFailed.subscriberCount(), sdk().interstitialShowSucceeded.subscriberCount(),
                    sdk().interstitialShowFailed.subscriberCount(), sdk().interstitialClicked.subscriberCount(),
                    sdk().interstitialOpened.subscriberCount(), sdk().interstitialClosed.subscriberCount()})
    EXPECT_EQ(count, 1);
}

TEST_F(AdsManagerTest, RoutesTheFirstOfRewardedAndClosedByCallSource) {
  struct Case {
    const char* source;
    bool rewardFirst;
    Outcomes expected;
  };
  const Case cases[] = {
      {"Retry", true, {"player continues"}},
      {"Retry", false, {"run ends"}},
      {"LevelUp", true, {"levelUp x3"}},
      {"LevelUp", false, {"levelUp x1"}},
      {"welcome", true, {"welcome x3"}},
      {"welcome", false, {"welcome x1"}},
      {"temp", true, {}},
      {"temp", false, {}},
      {"retry", true, {}},  // sources compare exactly
      {"Welcome", false, {}},
      {"", true, {}},
  };
  // For "Retry" with the close first, Closed finds the source pending, ends the run and clears it;
  // Rewarded then finds it empty and does nothing. A second outcome would lengthen the list and
  // fail the comparison.
  for (const Case& c : cases) {
    ads->ShowRewardVideo(c.source);
    EXPECT_EQ(ads->currPlacementId, c.source);
    if (c.rewardFirst) {
      Rewarded();
      Closed();
    } else {
      Closed();
      Rewarded();
    }
    EXPECT_EQ(Take(), c.expected) << "\"" << c.source << "\", " << (c.rewardFirst ? "rewarded first" : "closed first");
    EXPECT_EQ(ads->currPlacementId, "") << c.source << ": handled and cleared";
  }
}

TEST_F(AdsManagerTest, EventsWithoutAPendingSourceCallNothing) {
  Rewarded();
  Closed();
  EXPECT_EQ(Take(), Outcomes{}) << "no video was asked for since start-up";
  EXPECT_EQ(ads->currPlacementId, "");
}

TEST_F(AdsManagerTest, ALaterRequestReplacesThePendingSource) {
  ads->ShowRewardVideo("welcome");
  ads->ShowRewardVideo("Retry");
  Rewarded();
  EXPECT_EQ(Take(), Outcomes{"player continues"}) << "only the Retry continuation runs";
}

TEST_F(AdsManagerTest, WholeVideoThroughTheServiceInBothOrders) {
  ads->ShowRewardVideo("Retry");
  engine.RunFrames(12);  // 0.1 s of video and its events
  EXPECT_EQ(Take(), Outcomes{"player continues"}) << "paid once; the close after it does nothing";

  engine.RunFrames(2);  // the next video loads
  // The reward still arrives, only later, so it is the order of the events that decides the
  // outcome.
  eng::Ads::SetCloseBeforeReward(true);
  ads->ShowRewardVideo("Retry");
  engine.RunFrames(12);
  EXPECT_EQ(Take(), Outcomes{"run ends"}) << "closed first: the reward after it does nothing";
}

TEST_F(AdsManagerTest, VideoThatFailsToShowCountsAsClosedUnpaid) {
  eng::Ads::SetAnswer(eng::AdAnswer::Fail);
  ads->ShowRewardVideo("Retry");
  engine.Frame();
  EXPECT_TRUE(log->ContainsSubstring("rewarded video failed to show: code 520"));
  EXPECT_EQ(Take(), Outcomes{"run ends"}) << "the offer's asker is not left waiting";
  EXPECT_EQ(ads->currPlacementId, "");
  // The failure has already cleared the source, so this close finds nothing pending and the run
  // does not end a second time.
  Closed();
  EXPECT_EQ(Take(), Outcomes{}) << "a stray close afterwards changes nothing";

  eng::Ads::SetAnswer(eng::AdAnswer::None);
  ads->ShowRewardVideo("welcome");
  engine.Frame();
  EXPECT_EQ(Take(), Outcomes{"welcome x1"}) << "the welcome-back screen pays its single amount and closes";
}

TEST_F(AdsManagerTest, InterstitialShowsWhenReadyElseIsRequested) {
  ads->ShowInterstitial();
  ASSERT_TRUE(sdk().overlay().has_value()) << "the start-up's interstitial shows";
  engine.RunFrames(10);
  ASSERT_FALSE(sdk().overlay().has_value());

  // The first call used up the loaded interstitial, so this one can only request another. The
  // request does not show the ad by itself when it arrives: it stays ready until the next call.
  ads->ShowInterstitial();
  EXPECT_FALSE(sdk().overlay().has_value()) << "none ready: nothing shows";
  engine.Frame();
  EXPECT_TRUE(sdk().IsInterstitialReady()) << "but one was asked for";
  ads->ShowInterstitial();
  EXPECT_TRUE(sdk().overlay().has_value()) << "the call after the load shows it";
}

TEST_F(AdsManagerTest, KeysXAndCAskForAnInterstitialAndATempVideo) {
  eng::Keyboard::Tap(eng::Key::X);
  engine.Frame();
  ASSERT_TRUE(sdk().overlay().has_value());
  EXPECT_EQ(sdk().overlay()->format, eng::AdFormat::Interstitial);
  // Lets the interstitial close before the next key is tried.
  engine.RunFrames(10);

  eng::Keyboard::Tap(eng::Key::C);
  engine.Frame();
  EXPECT_EQ(ads->currPlacementId, "temp");
  engine.RunFrames(12);
  EXPECT_EQ(Take(), Outcomes{}) << "the temp video pays nobody";
}

TEST_F(AdsManagerTest, TestMessageContinuesTheRunWithoutAVideo) {
  ads->testMsg();
  EXPECT_EQ(Take(), Outcomes{"player continues"});
}

TEST_F(AdsManagerTest, ContinuationWithoutATakerOnlyWarns) {
  AdsManager::ResetHooks();
  ads->ShowRewardVideo("LevelUp");
  Rewarded();
  EXPECT_TRUE(log->ContainsSubstring("nothing takes the \"LevelUp\" video's outcome"));
  // Destroyed at once and not at a frame's end, because no frame runs before the close below looks
  // for a player.
  eng::DestroyImmediate(&player->gameObject());
  player = nullptr;
  ads->ShowRewardVideo("Retry");
  Closed();
  EXPECT_TRUE(log->ContainsSubstring("no player takes"));
}

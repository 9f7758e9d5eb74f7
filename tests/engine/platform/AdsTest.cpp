// The ad service stand-in: loads after a delay, availability, the shown ad's countdown, the
// viewer's answers and the order of the events they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/platform/Ads.h"

using namespace eng;

namespace {

// Drives the ad service frame by frame and compares the names of its events, in order, with the
// expected list. The fixture subscribes to the events and writes each down as text; a test then
// lets time pass with Seconds, and Take hands over what arrived since the last look. Calls change
// the service's state at once, but their events come with a later frame, so a test must run a
// frame before it reads them. The length of a frame here turns seconds into a count of frames.
constexpr float kFrame = 1.f / 60.f;

// Every event of the service, written down in the order it arrives.
struct AdsTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> events;

  void SetUp() override {
    Log::SetEcho(false);
    // The settings belong to the process and not to the engine, so values from an earlier test
    // would otherwise still apply.
    Ads::ResetSettings();
    // Loads of 0.1 s, a video of 0.5 s, an interstitial of 0.25 s.
    Ads::SetTimings({0.1f, 0.5f, 0.25f});
    Ads& a = Ads::Get();
    // Makes a handler that writes down a fixed name. It keeps only the pointer, which is fine for
    // the string literals passed here.
    auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    a.rewardedVideoOpened.Subscribe(note("opened"));
    a.rewardedVideoClosed.Subscribe(note("closed"));
    a.rewardedVideoAvailabilityChanged.Subscribe(
        [this](bool b) { events.push_back(std::string("available ") + (b ? "true" : "false")); });
    a.rewardedVideoStarted.Subscribe(note("started"));
    a.rewardedVideoEnded.Subscribe(note("ended"));
    a.rewardedVideoRewarded.Subscribe([this](const AdPlacementInfo& p) {
      events.push_back("rewarded " + p.rewardName + " " + std::to_string(p.rewardAmount));
    });
    a.rewardedVideoShowFailed.Subscribe(
        [this](const AdError& e) { events.push_back("show failed " + std::to_string(e.code)); });
    a.rewardedVideoClicked.Subscribe([this](const AdPlacementInfo&) { events.push_back("clicked"); });
    a.interstitialReady.Subscribe(note("i ready"));
    a.interstitialLoadFailed.Subscribe(
        [this](const AdError& e) { events.push_back("i load failed " + std::to_string(e.code)); });
    a.interstitialShowSucceeded.Subscribe(note("i shown"));
    a.interstitialShowFailed.Subscribe(
        [this](const AdError& e) { events.push_back("i show failed " + std::to_string(e.code)); });
    a.interstitialClicked.Subscribe(note("i clicked"));
    a.interstitialOpened.Subscribe(note("i opened"));
    a.interstitialClosed.Subscribe(note("i closed"));
  }
  void TearDown() override {
    Ads::ResetSettings();
    Log::SetEcho(true);
  }

  Ads& ads() { return Ads::Get(); }
  // Adding a half rounds to the nearest frame, so 0.2 s is 12 frames even if the division comes
  // out slightly below 12.
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s / kFrame + 0.5f)); }
  // Starts the service and waits for the first rewarded video.
  void Ready() {
    ads().Init("key123456");
    Seconds(0.2f);
    events.clear();
  }
  // Leaves the list empty, so each expectation covers just the events since the previous call.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(AdsTest, InterstitialLoadsAfterItsDelayAndIsUsedUpByItsShow) {
  ads().Init("key123456");
  ads().ShowInterstitial();
  engine.Frame();
  EXPECT_EQ(Take(), Events{"i show failed 509"}) << "nothing was loaded";

  ads().LoadInterstitial();
  ads().LoadInterstitial();  // a second request while one loads
  Seconds(0.05f);
  EXPECT_FALSE(ads().IsInterstitialReady()) << "still loading";
  // 0.15 s have now passed since the request, beyond the delay of 0.1 s.
  Seconds(0.1f);
  EXPECT_TRUE(ads().IsInterstitialReady());
  Events loaded = Take();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "i ready"), 1) << "one load for the two requests";

  ads().ShowInterstitial();
  // Readiness and overlay change inside the call, while the events of the show are still to come.
  EXPECT_FALSE(ads().IsInterstitialReady()) << "a shown interstitial is used up";
  ASSERT_TRUE(ads().overlay().has_value());
  EXPECT_EQ(ads().overlay()->format, AdFormat::Interstitial);
  Seconds(0.35f);
  EXPECT_FALSE(ads().overlay().has_value()) << "it closes by itself at its end";
  EXPECT_EQ(Take(), (Events{"i opened", "i shown", "i closed"}));
  ads().ShowInterstitial();
  engine.Frame();
  EXPECT_EQ(Take(), Events{"i show failed 509"}) << "nothing new is loaded after a show";
}

TEST_F(AdsTest, RewardedVideoGrantedPaysAtItsEndThenClosesAndReloads) {
  ads().Init("key123456");
  EXPECT_FALSE(ads().IsRewardedVideoAvailable());
  Seconds(0.2f);
  EXPECT_TRUE(ads().IsRewardedVideoAvailable());
  EXPECT_EQ(Take(), Events{"available true"});

  ads().ShowRewardedVideo();
  // The scale stays at zero to the end of the test, so loading the next video must not depend on
  // game time either.
  Time::SetTimeScale(0);  // a paused game does not hold the countdown
  // 0.4 s of the 0.5 s video: it still runs and the reward is not yet earned.
  Seconds(0.4f);
  ASSERT_TRUE(ads().overlay().has_value());
  EXPECT_FALSE(ads().overlay()->rewarded);
  EXPECT_GT(ads().overlay()->remaining, 0.f);
  EXPECT_EQ(Take(), (Events{"available false", "opened", "started"}));
  // The total is now 0.55 s. The video ended at about 0.5 s, and its successor needs another 0.1
  // s, so no availability event belongs in this list yet.
  Seconds(0.15f);
  EXPECT_FALSE(ads().overlay().has_value());
  EXPECT_EQ(Take(), (Events{"ended", "rewarded Reward 1", "closed"}));
  Seconds(0.2f);
  EXPECT_EQ(Take(), Events{"available true"}) << "the next video loads after the close";
}

TEST_F(AdsTest, CloseBeforeRewardReversesTheTwoEvents) {
  Ads::SetCloseBeforeReward(true);
  Ready();
  ads().ShowRewardedVideo();
  // Long enough for the video of 0.5 s to end, yet too short for the next one to load and add an
  // event.
  Seconds(0.55f);
  EXPECT_EQ(Take(), (Events{"available false", "opened", "started", "ended", "closed", "rewarded Reward 1"}));
}

TEST_F(AdsTest, ViewerAnswersCloseFailAndNone) {
  Ads::SetAnswer(AdAnswer::Close);
  Ready();
  ads().ShowRewardedVideo();
  Seconds(0.05f);
  // Neither an end nor a reward is reported, and three frames are enough, far fewer than the
  // video's length.
  EXPECT_EQ(Take(), (Events{"available false", "opened", "started", "closed"})) << "closed at once, unpaid";

  Ads::SetAnswer(AdAnswer::Fail);
  Seconds(0.2f);
  EXPECT_TRUE(ads().IsRewardedVideoAvailable()) << "fail still loads";
  // Discards the availability event of the video that loaded under the new answer.
  Take();
  ads().ShowRewardedVideo();
  engine.Frame();
  EXPECT_EQ(Take(), Events{"show failed 520"});
  EXPECT_FALSE(ads().overlay().has_value());
  ads().LoadInterstitial();
  Seconds(0.2f);
  ads().ShowInterstitial();
  engine.Frame();
  // Loading succeeds under this answer too; it is the show that fails, for the interstitial as for
  // the video.
  EXPECT_EQ(Take(), (Events{"i ready", "i show failed 520"}));
}

TEST_F(AdsTest, NoneNeverFillsAnything) {
  Ads::SetAnswer(AdAnswer::None);
  ads().Init("key123456");
  ads().LoadInterstitial();
  Seconds(0.5f);
  EXPECT_FALSE(ads().IsRewardedVideoAvailable());
  EXPECT_FALSE(ads().IsInterstitialReady());
  ads().ShowRewardedVideo();
  engine.Frame();
  // The interstitial was asked for and so reports its failed load. The rewarded video, which loads
  // unasked, stays silent until someone tries to show it.
  EXPECT_EQ(Take(), (Events{"i load failed 509", "show failed 509"}));
}

TEST_F(AdsTest, PlayerClosingEarlyGetsNoRewardAndClicksAreReported) {
  Ready();
  ads().ShowRewardedVideo();
  Seconds(0.1f);
  ads().ClickAd();
  // Closed 0.1 s into a video of 0.5 s, so neither the end nor the reward may appear. The long
  // wait that follows shows that they do not come late and that a new video is loaded.
  ads().CloseAd();
  Seconds(1.f);
  EXPECT_EQ(Take(), (Events{"available false", "opened", "started", "clicked", "closed", "available true"}));
}

TEST_F(AdsTest, ShowsThatCannotHappenFailWithTheirCode) {
  ads().ShowRewardedVideo();
  ads().LoadInterstitial();
  engine.Frame();
  EXPECT_EQ(Take(), (Events{"show failed 508", "i load failed 508"})) << "before the initialisation";

  LogCapture log;
  // An empty key is refused and logged, and the service stays uninitialised. The refusal is not
  // final, since Ready succeeds below with a proper key.
  ads().Init("");
  EXPECT_FALSE(ads().initialised());
  EXPECT_TRUE(log.ContainsSubstring("no application key"));

  Ready();
  EXPECT_EQ(ads().appKey(), "key123456");
  ads().ShowRewardedVideo();
  ads().ShowRewardedVideo();
  engine.Frame();
  Events e = Take();
  // Only the presence of the failure is checked, because the first show's own events are in the
  // same list.
  EXPECT_NE(std::find(e.begin(), e.end(), "show failed 1036"), e.end()) << "one ad at a time";
}

TEST_F(AdsTest, EventsWaitForTheNextInputStep) {
  Ready();
  ads().ShowRewardedVideo();
  EXPECT_TRUE(events.empty()) << "nothing is delivered inside the call";
  // Losing availability, opening and starting are queued by the one call, and a single frame
  // delivers all three.
  EXPECT_EQ(ads().pendingEvents(), 3);
  engine.Frame();
  EXPECT_EQ(events.size(), 3u);
}

// Parsing ignores case, unknown words give no answer, and each answer's name parses back to
// itself. The second half separates what ends with an engine, the initialisation, from what stays
// with the process, the answer and the timings.
TEST(AdsSettings, AnswersParseAndSettingsOutliveEngines) {
  EXPECT_EQ(Ads::ParseAnswer("grant"), AdAnswer::Grant);
  EXPECT_EQ(Ads::ParseAnswer("CLOSE"), AdAnswer::Close);
  EXPECT_EQ(Ads::ParseAnswer("fail"), AdAnswer::Fail);
  EXPECT_EQ(Ads::ParseAnswer("none"), AdAnswer::None);
  EXPECT_FALSE(Ads::ParseAnswer("maybe").has_value());
  for (AdAnswer a : {AdAnswer::Grant, AdAnswer::Close, AdAnswer::Fail, AdAnswer::None})
    EXPECT_EQ(Ads::ParseAnswer(Ads::AnswerName(a)), a);

  Ads::SetAnswer(AdAnswer::Fail);
  Ads::SetTimings({-1, 2, 3});
  {
    // The inner scope ends this engine before the next is built, so the initialised state has a
    // chance to leak and the test can show that it does not.
    Engine e;
    Ads::Get().Init("k");
  }
  Engine next;
  EXPECT_FALSE(Ads::Get().initialised()) << "the service itself is the engine's";
  EXPECT_EQ(Ads::answer(), AdAnswer::Fail) << "the answer is the process's";
  EXPECT_FLOAT_EQ(Ads::timings().loadDelay, 0.f) << "a negative delay counts as none";
  // Puts the process-wide settings back, both for the tests that follow and to check that granting
  // is the default.
  Ads::ResetSettings();
  EXPECT_EQ(Ads::answer(), AdAnswer::Grant);
}

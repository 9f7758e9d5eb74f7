// The ad overlay the window draws over the game: shown exactly while the ad stand-in has an ad
// on screen, with its countdown; its close button ends the ad, a tap elsewhere clicks it, and
// nothing beneath takes a pointer meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/platform/AdOverlayCanvas.h"
#include "eng/platform/Ads.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIDrawList.h"
#include "eng/ui/UIEventSystem.h"

using namespace eng;

namespace {

// Each test drives the engine in fixed steps of a sixtieth of a second, so ad time passes only as
// frames run. The fixture builds the overlay, logs ad events as short strings and asks for an
// interstitial. The tests then show an ad, run frames and read three things: whether the overlay
// shows, which texts are in the draw list, and which events came in. Showing an ad is followed by
// a frame before the overlay is read.
constexpr float kFrame = 1.f / 60.f;

struct WindowAdOverlayTest : ::testing::Test {
  Engine engine;
  AdOverlayCanvas* overlay = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    Log::SetEcho(false);
    Ads::ResetSettings();
    // The last value is the interstitial's length in seconds, which the first test reads back as
    // "Ends in 3 s".
    Ads::SetTimings({0.1f, 5.f, 3.f});
    engine.scenes().Register("Game", [](Scene&) {});
    engine.scenes().LoadScene("Game");
    engine.Frame();
    overlay = &AdOverlayCanvas::Create(&engine.scenes().PersistentScene());
    Ads& ads = Ads::Get();
    // Subscribed before Init so that no event is missed. Tests compare the whole list, so an
    // unexpected extra event fails them as surely as a lacking one.
    ads.interstitialClicked.Subscribe([this] { events.push_back("i clicked"); });
    ads.interstitialClosed.Subscribe([this] { events.push_back("i closed"); });
    ads.rewardedVideoRewarded.Subscribe([this](const AdPlacementInfo&) { events.push_back("rewarded"); });
    ads.rewardedVideoClosed.Subscribe([this] { events.push_back("closed"); });
    ads.Init("key");
    ads.LoadInterstitial();
    Seconds(0.2f);
  }
  void TearDown() override {
    Ads::ResetSettings();
    Log::SetEcho(true);
  }

  // The added half rounds to the nearest frame: 0.1 s gives 6 frames even if the float division
  // lands just under 6, where plain truncation would give 5.
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s / kFrame + 0.5f)); }
  // Reads what would be drawn, in draw list order, so tests can index the result: 0 is the title,
  // 1 the countdown. The kind check is what makes the cast to Text valid.
  std::vector<std::string> Texts() const {
    std::vector<UIDrawItem> items;
    CollectDrawList(items);
    std::vector<std::string> out;
    for (const UIDrawItem& i : items)
      if (i.graphic->kind() == GraphicKind::Text) out.push_back(static_cast<const Text*>(i.graphic)->text());
    return out;
  }
};

TEST_F(WindowAdOverlayTest, ShowsWhileAnAdIsOnScreenWithItsCountdown) {
  EXPECT_FALSE(overlay->showing());
  EXPECT_TRUE(Texts().empty()) << "nothing of the overlay draws without an ad";

  Ads::Get().ShowInterstitial();
  engine.Frame();
  ASSERT_TRUE(overlay->showing());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Advertisement", "Ends in 3 s", "X"}));
  // With the frame above, about 1.52 s have passed, so some 1.48 s remain and round up to 2.
  Seconds(1.5f);
  EXPECT_EQ(Texts()[1], "Ends in 2 s") << "the countdown rounds up to whole seconds";
  Seconds(2.f);
  EXPECT_FALSE(overlay->showing()) << "the interstitial ran to its end and closed";
}

TEST_F(WindowAdOverlayTest, TheCloseButtonEndsARewardedVideoWithoutItsReward) {
  Ads::Get().ShowRewardedVideo();
  engine.Frame();
  ASSERT_TRUE(overlay->showing());
  EXPECT_EQ(Texts()[0], "Rewarded video");
  EXPECT_EQ(UIEventSystem::Get().ClickButton("AdClose"), UIClickResult::Clicked);
  Seconds(0.1f);
  EXPECT_FALSE(overlay->showing());
  EXPECT_EQ(events, (std::vector<std::string>{"closed"})) << "closed early: no reward";
}

TEST_F(WindowAdOverlayTest, ATapOnThePanelClicksTheAdAndNothingBeneath) {
  // A game button in the middle of the screen, under the overlay.
  GameObject& canvasObject = GameObject::Create("GameCanvas");
  canvasObject.AddComponent<Canvas>();
  RectTransform& rt = RectTransform::Create("Play", canvasObject.transform());
  rt.SetSizeDelta({400, 200});
  rt.gameObject().AddComponent<Image>();
  Button& play = rt.gameObject().AddComponent<Button>();

  Ads::Get().ShowInterstitial();
  engine.Frame();
  const Vector2 centre{540, 960};
  // The blocked click still reaches what lies on top: it accounts for the first "i clicked" below,
  // and the pointer press and release for the second.
  EXPECT_EQ(UIEventSystem::Get().ClickButton("Play"), UIClickResult::Blocked) << "the panel lies on top";
  UIEventSystem::Get().PointerDown(0, centre);
  UIEventSystem::Get().PointerUp(0, centre);
  EXPECT_EQ(play.clickCount(), 0);
  Seconds(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"i clicked", "i clicked"})) << "both taps landed on the ad";
  EXPECT_TRUE(overlay->showing()) << "a click on the ad does not close it";

  // Together with the 7 frames already run this makes about 3.12 s, just past the ad's 3 s.
  Seconds(3.f);
  ASSERT_FALSE(overlay->showing());
  // The corner lies outside the Play button, so only a leftover overlay could catch a pointer
  // there.
  EXPECT_FALSE(UIEventSystem::Get().IsPointerOverUI({1, 1})) << "once closed, the overlay catches nothing";
  EXPECT_EQ(UIEventSystem::Get().ClickButton("Play"), UIClickResult::Clicked);
}

TEST_F(WindowAdOverlayTest, CountdownTexts) {
  struct Case {
    bool rewardedVideo;
    float remaining;
    bool rewarded;
    const char* text;
  };
  // At zero remaining the text changes wording instead of counting "0 s", and 0.2 s still reads as
  // 1 s because of the rounding up.
  const Case cases[] = {
      {true, 5.f, false, "Reward in 5 s"}, {true, 0.2f, false, "Reward in 1 s"}, {true, 0, true, "Reward earned"},
      {false, 2.5f, false, "Ends in 3 s"}, {false, 0, false, "Ad finished"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdOverlayCanvas::CountdownFor(c.rewardedVideo, c.remaining, c.rewarded), c.text) << c.remaining;
}

}  // namespace

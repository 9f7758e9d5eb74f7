#pragma once
// The game's one gateway to the ad service. It starts the service, asks for the first
// interstitial, shows interstitials and rewarded videos on request, and routes the outcome of a
// rewarded video to whoever asked for it. A screen asking for a video passes a call source; the
// first of the video's rewarded and closed events runs that source's continuation and clears
// the pending source, so the other event does nothing:
//
//   call source  rewarded                               closed (or failed to show)
//   "Retry"      OnRewardVideo of the level's player    OnGameOver of that player (the run ends)
//   "LevelUp"    hooks.levelUpClose(true)               hooks.levelUpClose(false)
//   "welcome"    hooks.welcomeExitScreen(true)          hooks.welcomeExitScreen(false)
//   "temp"       nothing                                nothing
//   any other    nothing                                nothing
//
// A rewarded video that fails to show counts as one closed without reward: the asker hears at
// once instead of waiting for an event that never comes ("Retry": the run ends as lost; a
// welcome-back or level-up popup pays its single amount and closes).
//
// The X key shows an interstitial and the C key a rewarded video for "temp" (a check of the
// service on a desktop).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "eng/core/Component.h"
#include "eng/platform/Ads.h"

namespace game {

class AdsManager : public eng::Component {
 public:
  ENG_COMPONENT(AdsManager)

  static constexpr std::string_view kRetry = "Retry";
  static constexpr std::string_view kLevelUp = "LevelUp";
  static constexpr std::string_view kWelcome = "welcome";
  static constexpr std::string_view kTemp = "temp";
  // The build setting that holds the service's application key.
  static constexpr const char* kAppKeySetting = "adAppKey";

  // Continuations of screens that are reached through these hooks; an empty hook logs a warning
  // and does nothing. A boot (or a test) sets them; ResetHooks empties them.
  struct Hooks {
    std::function<void(bool isRewarded)> levelUpClose;       // the level-up popup's close
    std::function<void(bool isRewarded)> welcomeExitScreen;  // the welcome-back screen's close
  };
  static Hooks hooks;
  static void ResetHooks() { hooks = Hooks{}; }

  static AdsManager* Instance();

  // The availability the service last reported (false until its first report).
  bool isAdReady = false;
  // The pending call source: unset until the first ShowRewardVideo, empty once handled.
  std::optional<std::string> currPlacementId;

  void Awake() override;
  void Update() override;

  // Shows an interstitial if one is ready, else asks for one (and shows nothing).
  void ShowInterstitial();
  // Remembers the call source (replacing a pending one) and asks for a rewarded video; whether
  // one is available is not asked first: the service answers a show it cannot make with a failure.
  void ShowRewardVideo(const std::string& _callSource);
  bool IsRewardVideoReady() const;
  // Grants the "Retry" continuation at once, without a video.
  void testMsg();

  // The service's events.
  void OnRewardedVideoOpened();
  void OnRewardedVideoClosed();
  void OnRewardedVideoAvailabilityChanged(bool available);
  void OnRewardedVideoStarted();
  void OnRewardedVideoEnded();
  void OnRewardedVideoRewarded(const eng::AdPlacementInfo& placement);
  void OnRewardedVideoShowFailed(const eng::AdError& error);
  void OnRewardedVideoClicked(const eng::AdPlacementInfo& placement);
  void OnInterstitialReady();
  void OnInterstitialLoadFailed(const eng::AdError& error);
  void OnInterstitialShowSucceeded();
  void OnInterstitialShowFailed(const eng::AdError& error);
  void OnInterstitialClicked();
  void OnInterstitialOpened();
  void OnInterstitialClosed();

 private:
  // Runs the continuation of the pending source and clears it.
  void Settle(bool isRewarded);
  static void Continue(std::string_view source, bool isRewarded);
  void Subscribe(eng::Ads& ads);
};

}  // namespace game

#pragma once
// Stand-in for the ad-mediation service: interstitials and rewarded videos with their
// availability, shown as a full-screen overlay the window draws, and the service's fifteen
// events. Loading takes a short simulated delay; a shown ad counts down in real time (the game's
// time scale does not hold it). What the viewer does with a shown ad is the process-wide answer
// (the program's --ads flag, tests):
//
//   grant  the ad plays to its end: a rewarded video pays, then the ad closes by itself
//   close  the viewer closes the ad at once: no reward
//   fail   ads load, but every show fails with an error
//   none   nothing ever loads: no interstitial, no rewarded video available
//
// A window lets the player close the overlay early (CloseAd) or tap it (ClickAd).
//
// Events are delivered on the main thread, at the input step of the frame after the operation or
// timer that caused them, in the order they happened; subscribers run in subscription order.
// The service belongs to the running engine (one per Engine, made on first use).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Engine.h"

namespace eng {

// The placement of a rewarded video: what it pays.
struct AdPlacementInfo {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdError {
  int code = 0;
  std::string description;
};

enum class AdAnswer { Grant, Close, Fail, None };
enum class AdFormat { Interstitial, RewardedVideo };

// One event of the service.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Subscribe(Handler h) {
    handlers_.emplace(next_, std::move(h));
    return next_++;
  }
  void Unsubscribe(int id) { handlers_.erase(id); }
  int subscriberCount() const { return static_cast<int>(handlers_.size()); }
  // Handlers added or removed by a handler take effect from the next raise on.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy) h(args...);
  }

 private:
  std::map<int, Handler> handlers_;
  int next_ = 1;
};

// The ad on screen, for the window to draw.
struct AdOverlay {
  AdFormat format = AdFormat::Interstitial;
  float length = 0;       // seconds the ad runs
  float remaining = 0;    // seconds until its end (0 once it ended)
  bool rewarded = false;  // a rewarded video that has paid
};

class Ads final : public EngineSystem {
 public:
  // Error codes of the failure events.
  static constexpr int kErrorNotInitialised = 508;
  static constexpr int kErrorNoFill = 509;
  static constexpr int kErrorShowFailed = 520;
  static constexpr int kErrorAlreadyShowing = 1036;

  static constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";
  static constexpr const char* kRewardName = "Reward";
  static constexpr int kRewardAmount = 1;

  struct Timings {
    float loadDelay = 1.f;           // from a load request to the ad being ready
    float rewardedLength = 5.f;      // a rewarded video's countdown to its reward
    float interstitialLength = 3.f;  // an interstitial's run
  };

  // The running engine's service (made on first use); Current is null without an engine.
  static Ads& Get();
  static Ads* Current();

  // Process-wide settings, kept across engines; ResetSettings puts back grant, the default
  // timings and the reward before the close.
  static void SetAnswer(AdAnswer a);
  static AdAnswer answer();
  static const char* AnswerName(AdAnswer a);
  static std::optional<AdAnswer> ParseAnswer(std::string_view text);
  static void SetTimings(const Timings& t);
  static const Timings& timings();
  // Some networks report the close of a rewarded video before its reward; this reproduces that.
  static void SetCloseBeforeReward(bool on);
  static void ResetSettings();

  // ---- The service's operations ----
  // A diagnostic: writes the integration's state to the log.
  void ValidateIntegration();
  // The running application's build setting "adPluginVersion" (the program names the stand-in it
  // ships), else a text of the engine's own.
  static std::string PluginVersion();
  // Starts the service with the application key; an empty key is refused. Rewarded videos
  // start loading at once and reload after each show.
  void Init(std::string_view appKey);
  bool initialised() const { return initialised_; }
  const std::string& appKey() const { return appKey_; }
  // Loads an interstitial unless one is loading or ready.
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitialReady_; }
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
  void ShowRewardedVideo();

  // ---- The viewer's side ----
  const std::optional<AdOverlay>& overlay() const { return overlay_; }
  // The viewer closes the ad on screen (a rewarded video closed before its end pays nothing).
  void CloseAd();
  void ClickAd();

  // ---- Events, in the order a subscriber usually takes them ----
  AdEvent<> rewardedVideoOpened;
  AdEvent<> rewardedVideoClosed;
  AdEvent<bool> rewardedVideoAvailabilityChanged;
  AdEvent<> rewardedVideoStarted;
  AdEvent<> rewardedVideoEnded;
  AdEvent<AdPlacementInfo> rewardedVideoRewarded;
  AdEvent<AdError> rewardedVideoShowFailed;
  AdEvent<AdPlacementInfo> rewardedVideoClicked;
  AdEvent<> interstitialReady;
  AdEvent<AdError> interstitialLoadFailed;
  AdEvent<> interstitialShowSucceeded;
  AdEvent<AdError> interstitialShowFailed;
  AdEvent<> interstitialClicked;
  AdEvent<> interstitialOpened;
  AdEvent<> interstitialClosed;

  // Events waiting for the next input step.
  int pendingEvents() const { return static_cast<int>(pending_.size()); }

  // Advances the loads and the ad on screen, then delivers the waiting events.
  void OnInput() override;
  int Order() const override { return -50; }  // after the keyboard and the axes

 private:
  void Post(std::function<void()> event);
  AdPlacementInfo Placement() const;
  void Close();
  void StartRewardedLoad();
  void Advance(float dt);
  void EndRewarded();

  bool initialised_ = false;
  std::string appKey_;
  bool interstitialReady_ = false;
  std::optional<float> interstitialLoad_;  // seconds left of a load
  bool rewardedAvailable_ = false;
  std::optional<float> rewardedLoad_;
  std::optional<AdOverlay> overlay_;
  bool closeNext_ = false;  // the viewer's "close" answer, at the next step
  std::vector<std::function<void()>> pending_;
};

}  // namespace eng

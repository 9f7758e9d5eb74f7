/*
 * Connects the ad service's events to the parts of the game that wait for a video's outcome. Awake
 * starts the service and attaches the handlers, which do nothing once the manager is gone.
 * ShowRewardVideo parks the call source in currPlacementId; the rewarded, closed and show-failed
 * handlers all meet in Settle, which empties it and lets Continue choose the receiver. The
 * remaining handlers log, and the availability one also updates isAdReady.
 */
#include "game/services/AdsManager.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "game/Instance.h"
#include "game/characters/PlayerControl.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {

eng::Ref<AdsManager> g_instance;

std::string ErrorText(const eng::AdError& e) {
  return "code " + std::to_string(e.code) + ", \"" + e.description + "\"";
}

// Calling an empty std::function throws, so an unset hook is turned into a warning here.
void CallHook(const std::function<void(bool)>& hook, std::string_view source, bool isRewarded) {
  if (hook) hook(isRewarded);
  else eng::Log::Warning("Ads: nothing takes the \"" + std::string(source) + "\" video's outcome");
}

}  // namespace

AdsManager::Hooks AdsManager::hooks;

AdsManager* AdsManager::Instance() { return FindInstance(g_instance); }

void AdsManager::Awake() {
  g_instance = eng::Ref<AdsManager>(this);
  eng::Ads& ads = eng::Ads::Get();
  eng::Log::Info("Ads: validating the integration");
  ads.ValidateIntegration();
  eng::Log::Info("Ads: plugin version " + eng::Ads::PluginVersion());
  eng::Log::Info("Ads: initialising");
  ads.Init(eng::Engine::Get().app().build().Get(kAppKeySetting));
  // Requested early so that one may be ready by the first ShowInterstitial, which shows nothing
  // when it has to load.
  ads.LoadInterstitial();
  Subscribe(ads);
}

void AdsManager::Subscribe(eng::Ads& ads) {
  // The service outlives no engine, but it can outlive this manager (a test's, a scene's):
  // each handler checks that the manager is still there.
  eng::Ref<AdsManager> self(this);
  // Wraps a member function in a callable that holds its own reference to the manager. The
  // parameter pack lets one wrapper fit events with no argument, a flag, a placement or an error;
  // arguments are passed on by value.
  auto on = [self](auto member) {
    return [self, member](auto... args) {
      if (AdsManager* m = self.get()) (m->*member)(args...);
    };
  };
  ads.rewardedVideoOpened.Subscribe(on(&AdsManager::OnRewardedVideoOpened));
  ads.rewardedVideoClosed.Subscribe(on(&AdsManager::OnRewardedVideoClosed));
  ads.rewardedVideoAvailabilityChanged.Subscribe(on(&AdsManager::OnRewardedVideoAvailabilityChanged));
  ads.rewardedVideoStarted.Subscribe(on(&AdsManager::OnRewardedVideoStarted));
  ads.rewardedVideoEnded.Subscribe(on(&AdsManager::OnRewardedVideoEnded));
  ads.rewardedVideoRewarded.Subscribe(on(&AdsManager::OnRewardedVideoRewarded));
  ads.rewardedVideoShowFailed.Subscribe(on(&AdsManager::OnRewardedVideoShowFailed));
  ads.rewardedVideoClicked.Subscribe(on(&AdsManager::OnRewardedVideoClicked));
  ads.interstitialReady.Subscribe(on(&AdsManager::OnInterstitialReady));
  ads.interstitialLoadFailed.Subscribe(on(&AdsManager::OnInterstitialLoadFailed));
  ads.interstitialShowSucceeded.Subscribe(on(&AdsManager::OnInterstitialShowSucceeded));
  ads.interstitialShowFailed.Subscribe(on(&AdsManager::OnInterstitialShowFailed));
  ads.interstitialClicked.Subscribe(on(&AdsManager::OnInterstitialClicked));
  ads.interstitialOpened.Subscribe(on(&AdsManager::OnInterstitialOpened));
  ads.interstitialClosed.Subscribe(on(&AdsManager::OnInterstitialClosed));
}

void AdsManager::Update() {
  if (eng::Keyboard::GetKeyDown(eng::Key::X)) ShowInterstitial();
  // The constant is a string_view, which does not convert to std::string implicitly.
  if (eng::Keyboard::GetKeyDown(eng::Key::C)) ShowRewardVideo(std::string(kTemp));
}

void AdsManager::ShowInterstitial() {
  eng::Ads& ads = eng::Ads::Get();
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
  else ads.LoadInterstitial();
}

void AdsManager::ShowRewardVideo(const std::string& _callSource) {
  // Stored before the show request, so that a failure reported during that call still finds its
  // source.
  currPlacementId = _callSource;
  // Analytics is optional: without a manager the video is requested all the same.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->OnAdClick(_callSource);
  eng::Ads::Get().ShowRewardedVideo();
}

bool AdsManager::IsRewardVideoReady() const { return eng::Ads::Get().IsRewardedVideoAvailable(); }

// Goes past Settle, so a pending call source stays pending.
void AdsManager::testMsg() { Continue(kRetry, true); }

// Sources are compared exactly, so "retry" would not match "Retry". The empty source left by an
// already settled video matches no branch, which is what makes a second outcome event harmless.
void AdsManager::Continue(std::string_view source, bool isRewarded) {
  if (source == kRetry) {
    // Looked up when the outcome arrives, not when the video was requested, so the player may be
    // gone by now.
    PlayerControl* player = PlayerControl::LevelPlayer();
    if (!player) {
      eng::Log::Warning("Ads: no player takes the \"Retry\" video's outcome");
      return;
    }
    if (isRewarded) player->OnRewardVideo();
    else player->OnGameOver();
  } else if (source == kLevelUp) {
    CallHook(hooks.levelUpClose, source, isRewarded);
  } else if (source == kWelcome) {
    CallHook(hooks.welcomeExitScreen, source, isRewarded);
  }
  // "temp" and every other source: nothing.
}

// For a pending "LevelUp", the rewarded event takes the source out, leaves an empty string and
// calls the hook with true. The closed event that follows takes out the empty string, and Continue
// does nothing.
void AdsManager::Settle(bool isRewarded) {
  // An outcome before any ShowRewardVideo has no asker; the value only moves from unset to empty.
  if (!currPlacementId) {
    currPlacementId = std::string();
    return;
  }
  // Cleared before the continuation runs: a continuation that asks for a new video keeps it.
  const std::string source = std::exchange(*currPlacementId, std::string());
  Continue(source, isRewarded);
}

void AdsManager::OnRewardedVideoRewarded(const eng::AdPlacementInfo& placement) {
  Settle(true);
  eng::Log::Info("Ads: rewarded video rewarded: " + std::to_string(placement.rewardAmount) + " " +
                 placement.rewardName);
}

void AdsManager::OnRewardedVideoClosed() {
  // False takes effect only if the source is still pending, that is, if no reward came first.
  Settle(false);
  eng::Log::Info("Ads: rewarded video closed");
}

void AdsManager::OnRewardedVideoShowFailed(const eng::AdError& error) {
  eng::Log::Warning("Ads: rewarded video failed to show: " + ErrorText(error));
  Settle(false);
}

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
  // This copy changes only with the event, while IsRewardVideoReady asks the service directly, so
  // game code may see the two differ.
  isAdReady = available;
  eng::Log::Info(std::string("Ads: rewarded video available: ") + (available ? "true" : "false"));
}

void AdsManager::OnRewardedVideoOpened() { eng::Log::Info("Ads: rewarded video opened"); }
void AdsManager::OnRewardedVideoStarted() { eng::Log::Info("Ads: rewarded video started"); }
void AdsManager::OnRewardedVideoEnded() { eng::Log::Info("Ads: rewarded video ended"); }

void AdsManager::OnRewardedVideoClicked(const eng::AdPlacementInfo& placement) {
  eng::Log::Info("Ads: rewarded video clicked: " + placement.rewardName);
}

void AdsManager::OnInterstitialReady() { eng::Log::Info("Ads: interstitial ready"); }

// A failed load is not repeated here; the next ShowInterstitial that finds none ready asks again.
void AdsManager::OnInterstitialLoadFailed(const eng::AdError& error) {
  eng::Log::Warning("Ads: interstitial failed to load: " + ErrorText(error));
}

void AdsManager::OnInterstitialShowSucceeded() { eng::Log::Info("Ads: interstitial shown"); }

void AdsManager::OnInterstitialShowFailed(const eng::AdError& error) {
  eng::Log::Warning("Ads: interstitial failed to show: " + ErrorText(error));
}

void AdsManager::OnInterstitialClicked() { eng::Log::Info("Ads: interstitial clicked"); }
void AdsManager::OnInterstitialOpened() { eng::Log::Info("Ads: interstitial opened"); }
// No replacement is requested on closing either, so loading the next one also falls to
// ShowInterstitial.
void AdsManager::OnInterstitialClosed() { eng::Log::Info("Ads: interstitial closed"); }

}  // namespace game

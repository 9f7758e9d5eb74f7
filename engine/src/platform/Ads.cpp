/*
 * Simulates an ad service: loads and ads are countdowns, and a configured answer decides how each
 * request ends. Requests change the state at once, but their events are queued by Post and raised
 * in OnInput, after Advance has moved the countdowns on. A caller therefore gets no event from
 * inside its own request. Init has to come first; it starts the rewarded load, while an
 * interstitial has to be asked for with LoadInterstitial.
 */
#include "eng/platform/Ads.h"

#include <algorithm>
#include <cctype>

#include "eng/core/Application.h"
#include "eng/core/Log.h"

namespace eng {
namespace {

struct Settings {
  AdAnswer answer = AdAnswer::Grant;
  Ads::Timings timings;
  bool closeBeforeReward = false;
};

// The settings belong to the process and not to an engine, so they can be set before one exists
// and outlast it.
Settings& Config() {
  static Settings s;
  return s;
}

// NaN also becomes 0, because the comparison is false for it.
float NonNegative(float v) { return v > 0 ? v : 0; }

}  // namespace

Ads& Ads::Get() { return Engine::Get().GetOrAddSystem<Ads>(); }

// Null only when there is no engine; with one, the service is created on demand, just as in Get.
Ads* Ads::Current() {
  Engine* e = Engine::TryGet();
  return e ? &e->GetOrAddSystem<Ads>() : nullptr;
}

void Ads::SetAnswer(AdAnswer a) { Config().answer = a; }
AdAnswer Ads::answer() { return Config().answer; }

const char* Ads::AnswerName(AdAnswer a) {
  switch (a) {
    case AdAnswer::Grant: return "grant";
    case AdAnswer::Close: return "close";
    case AdAnswer::Fail: return "fail";
    case AdAnswer::None: return "none";
  }
  return "grant";
}

// Ignores case but wants the whole word: "GRANT" parses, "grant " with a trailing space does not.
// Names come from AnswerName, so a new answer has to be added there and to the list below.
std::optional<AdAnswer> Ads::ParseAnswer(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which plain
  // char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (AdAnswer a : {AdAnswer::Grant, AdAnswer::Close, AdAnswer::Fail, AdAnswer::None})
    if (lower == AnswerName(a)) return a;
  return std::nullopt;
}

// Applies to loads and ads started later; a running countdown has already copied its length. A
// load delay of 0 completes at the next Advance.
void Ads::SetTimings(const Timings& t) {
  Config().timings =
      Timings{NonNegative(t.loadDelay), NonNegative(t.rewardedLength), NonNegative(t.interstitialLength)};
}
const Ads::Timings& Ads::timings() { return Config().timings; }
void Ads::SetCloseBeforeReward(bool on) { Config().closeBeforeReward = on; }
void Ads::ResetSettings() { Config() = Settings{}; }

void Ads::ValidateIntegration() {
  Log::Info("Ads: integration check: plugin " + PluginVersion() + ", " +
            (initialised_ ? "initialised" : "not initialised yet") + ", viewer answers \"" + AnswerName(answer()) +
            "\"");
}

std::string Ads::PluginVersion() { return Engine::Get().app().build().Get("adPluginVersion", "ad service stand-in"); }

void Ads::Init(std::string_view appKey) {
  if (initialised_) {
    Log::Warning("Ads: already initialised; the second initialisation is ignored");
    return;
  }
  // A refused call leaves the service uninitialised, so a later call with a key still works.
  if (appKey.empty()) {
    Log::Error("Ads: initialisation refused: no application key");
    return;
  }
  initialised_ = true;
  appKey_ = std::string(appKey);
  Log::Info("Ads: initialised with application key " + appKey_);
  StartRewardedLoad();
}

void Ads::LoadInterstitial() {
  if (!initialised_) {
    Post([this] { interstitialLoadFailed.Raise(AdError{kErrorNotInitialised, "Not initialised"}); });
    return;
  }
  // Asking again while an interstitial is loading or ready raises no event and does not restart
  // the countdown.
  if (interstitialReady_ || interstitialLoad_) return;
  interstitialLoad_ = timings().loadDelay;
}

void Ads::ShowInterstitial() {
  auto fail = [this](int code, const char* text) {
    Post([this, code, text] { interstitialShowFailed.Raise(AdError{code, text}); });
  };
  // One overlay serves both formats, so an ad of either kind blocks the other.
  if (overlay_) return fail(kErrorAlreadyShowing, "An ad is already showing");
  if (!initialised_) return fail(kErrorNotInitialised, "Not initialised");
  if (!interstitialReady_ || answer() == AdAnswer::None) return fail(kErrorNoFill, "No ads to show");
  // Used up before the Fail answer is tested: after a failed show the interstitial has to be
  // loaded again. A failed rewarded video, in contrast, stays available.
  interstitialReady_ = false;
  if (answer() == AdAnswer::Fail) return fail(kErrorShowFailed, "Interstitial failed to show");
  Post([this] { interstitialOpened.Raise(); });
  Post([this] { interstitialShowSucceeded.Raise(); });
  const float length = timings().interstitialLength;
  overlay_ = AdOverlay{AdFormat::Interstitial, length, length, false};
  // The Close answer dismisses the ad at the next Advance, before its countdown moves.
  closeNext_ = answer() == AdAnswer::Close;
}

void Ads::ShowRewardedVideo() {
  auto fail = [this](int code, const char* text) {
    Post([this, code, text] { rewardedVideoShowFailed.Raise(AdError{code, text}); });
  };
  if (overlay_) return fail(kErrorAlreadyShowing, "An ad is already showing");
  if (!initialised_) return fail(kErrorNotInitialised, "Not initialised");
  if (!rewardedAvailable_ || answer() == AdAnswer::None) return fail(kErrorNoFill, "No ads to show");
  if (answer() == AdAnswer::Fail) return fail(kErrorShowFailed, "Rewarded video failed to show");
  // Has to be false before the ad closes, or StartRewardedLoad would not start the next load.
  rewardedAvailable_ = false;
  Post([this] { rewardedVideoAvailabilityChanged.Raise(false); });
  Post([this] { rewardedVideoOpened.Raise(); });
  Post([this] { rewardedVideoStarted.Raise(); });
  const float length = timings().rewardedLength;
  overlay_ = AdOverlay{AdFormat::RewardedVideo, length, length, false};
  closeNext_ = answer() == AdAnswer::Close;
}

// Closing a rewarded video before its countdown ends gives neither the ended nor the rewarded
// event, just the closed one.
void Ads::CloseAd() { Close(); }

void Ads::ClickAd() {
  if (!overlay_) return;
  if (overlay_->format == AdFormat::RewardedVideo) {
    AdPlacementInfo p = Placement();
    Post([this, p] { rewardedVideoClicked.Raise(p); });
  } else {
    Post([this] { interstitialClicked.Raise(); });
  }
}

void Ads::Post(std::function<void()> event) { pending_.push_back(std::move(event)); }

AdPlacementInfo Ads::Placement() const { return AdPlacementInfo{kRewardedPlacement, kRewardName, kRewardAmount}; }

// Does nothing without an ad, so each ad raises its closed event once. The format is copied first
// because the reset destroys it.
void Ads::Close() {
  if (!overlay_) return;
  const AdFormat format = overlay_->format;
  overlay_.reset();
  closeNext_ = false;
  if (format == AdFormat::RewardedVideo) {
    Post([this] { rewardedVideoClosed.Raise(); });
    StartRewardedLoad();
  } else {
    Post([this] { interstitialClosed.Raise(); });
  }
}

void Ads::StartRewardedLoad() {
  if (!rewardedAvailable_ && !rewardedLoad_) rewardedLoad_ = timings().loadDelay;
}

// Needs an overlay, which Advance has checked. With the Grant answer the events are ended,
// rewarded, closed, or ended, closed, rewarded when closeBeforeReward is set. With another answer
// the ad stays up, marked as rewarded, until it is closed.
void Ads::EndRewarded() {
  Post([this] { rewardedVideoEnded.Raise(); });
  AdPlacementInfo p = Placement();
  auto reward = [this, p] { rewardedVideoRewarded.Raise(p); };
  const bool autoClose = answer() == AdAnswer::Grant;
  if (autoClose && Config().closeBeforeReward) {
    Close();
    Post(reward);
    return;
  }
  overlay_->rewarded = true;
  Post(reward);
  if (autoClose) Close();
}

void Ads::Advance(float dt) {
  // A delay of 1 with steps of 0.4 leaves 0.6, 0.2 and then -0.2, so the load completes in the
  // third step. Loads keep counting while an ad is up.
  if (interstitialLoad_ && (*interstitialLoad_ -= dt) <= 0) {
    interstitialLoad_.reset();
    if (answer() == AdAnswer::None) {
      Post([this] { interstitialLoadFailed.Raise(AdError{kErrorNoFill, "No fill"}); });
    } else {
      interstitialReady_ = true;
      Post([this] { interstitialReady.Raise(); });
    }
  }
  if (rewardedLoad_ && (*rewardedLoad_ -= dt) <= 0) {
    rewardedLoad_.reset();
    // With nothing to fill it the video simply never becomes available.
    if (answer() != AdAnswer::None) {
      rewardedAvailable_ = true;
      Post([this] { rewardedVideoAvailabilityChanged.Raise(true); });
    }
  }
  if (!overlay_) return;
  if (closeNext_) return Close();
  if (overlay_->remaining <= 0) return;  // ended, waiting for the viewer to close it
  overlay_->remaining = std::max(0.f, overlay_->remaining - dt);
  if (overlay_->remaining > 0) return;
  // Reached once per ad, as the test for no time left returns early in later steps. An
  // interstitial closes itself only with the Grant answer.
  if (overlay_->format == AdFormat::RewardedVideo) EndRewarded();
  else if (answer() == AdAnswer::Grant) Close();
}

void Ads::OnInput() {
  // Unscaled time keeps ads running while the game's time is slowed or stopped. Events posted by
  // this call are still raised in the same step.
  Advance(Engine::Get().time().unscaledDeltaTime);
  // Moved out first: a handler may call the service again, whose events wait for the next step.
  std::vector<std::function<void()>> events = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pending_.clear();
  for (auto& e : events) e();
}

}  // namespace eng

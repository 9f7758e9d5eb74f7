/*
 * Draws the simulated ad over the game and passes the viewer's presses on to the ad service. Awake
 * builds the widgets once and hides them; after that Update polls Ads each frame through Refresh,
 * which shows or hides the content and rewrites the two texts. The buttons change nothing here:
 * they call Ads, and the result shows up at the next Refresh.
 */
#include "eng/platform/AdOverlayCanvas.h"

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/platform/Ads.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"

namespace eng {
namespace {

// With both anchors on one point the size delta is the text's whole size. Raycasts are off so that
// a press on a text reaches the button behind it, as with the label that covers the close button.
Text& MakeText(Transform& parent, const char* name, Vector2 anchor, Vector2 size, int fontSize) {
  RectTransform& rt = RectTransform::Create(name, parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetFontSize(fontSize);
  t.SetFontStyle(FontStyle::Bold);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetRaycastTarget(false);
  return t;
}

Button& MakeButton(RectTransform& rt, Color color, std::function<void()> onClick) {
  Image& img = rt.gameObject().AddComponent<Image>();
  img.SetColor(color);
  Button& b = rt.gameObject().AddComponent<Button>();
  b.onClick.AddListener(std::move(onClick));
  return b;
}

}  // namespace

AdOverlayCanvas& AdOverlayCanvas::Create(Scene* scene) {
  GameObject& go = GameObject::Create("AdOverlay", scene);
  CanvasScaler& scaler = go.AddComponent<CanvasScaler>();
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetMatchWidthOrHeight(0.5f);
  go.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  return go.AddComponent<AdOverlayCanvas>();
}

std::string AdOverlayCanvas::TitleFor(bool rewardedVideo) { return rewardedVideo ? "Rewarded video" : "Advertisement"; }

// The order of the tests matters: an earned reward hides the time left. Rounding up means 4.2 left
// reads "Reward in 5 s" and 0.1 still reads 1 s; 0 s cannot appear, because zero is caught before.
std::string AdOverlayCanvas::CountdownFor(bool rewardedVideo, float remaining, bool rewarded) {
  if (rewarded) return "Reward earned";
  if (remaining <= 0) return "Ad finished";
  const int seconds = static_cast<int>(std::ceil(remaining));
  return (rewardedVideo ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
}

void AdOverlayCanvas::Awake() {
  // Content that exists already is kept, so a second hierarchy is not built beside it.
  if (content_) return;
  RectTransform& content = RectTransform::Create("AdContent", transform());
  content.Stretch();
  content_ = Ref<GameObject>(content.gameObject());

  RectTransform& panel = RectTransform::Create("AdPanel", content.transform());
  panel.Stretch();
  // The handler captures nothing and looks the service up at each press, so it does nothing once
  // the engine is gone.
  Button& panelButton = MakeButton(panel, {0.05f, 0.06f, 0.09f, 0.94f}, [] {
    if (Ads* ads = Ads::Current()) ads->ClickAd();
  });
  ColorBlock steady;  // the panel does not flash under a finger
  steady.pressed = steady.normal;
  panelButton.SetColors(steady);

  title_ = Ref<Text>(MakeText(content.transform(), "AdTitle", {0.5f, 0.62f}, {900, 140}, 72));
  countdown_ = Ref<Text>(MakeText(content.transform(), "AdCountdown", {0.5f, 0.5f}, {900, 140}, 60));

  RectTransform& close = RectTransform::Create("AdClose", content.transform());
  // Anchor and pivot are both the top right corner, so the offset of -40 leaves a 40 unit margin
  // and the 150 unit button spans 40 to 190 units from each edge.
  close.SetAnchors({1, 1}, {1, 1});
  close.SetPivot({1, 1});
  close.SetSizeDelta({150, 150});
  close.SetAnchoredPosition({-40, -40});
  MakeButton(close, {0.9f, 0.9f, 0.92f, 1}, [] {
    if (Ads* ads = Ads::Current()) ads->CloseAd();
  });
  Text& label = MakeText(close.transform(), "Label", {0.5f, 0.5f}, {150, 150}, 80);
  label.SetText("X");
  label.SetColor({0.1f, 0.1f, 0.12f, 1});

  content.gameObject().SetActive(false);
}

// References stored by Awake are listed here; a new one needs its own line.
void AdOverlayCanvas::RemapRefs(RefRemap& remap) {
  remap(content_);
  remap(title_);
  remap(countdown_);
}

// Tells what the last Refresh applied, so it can lag behind Ads until the next update.
bool AdOverlayCanvas::showing() const { return content_ && content_->activeSelf(); }

void AdOverlayCanvas::Update() { Refresh(); }

void AdOverlayCanvas::Refresh() {
  const Ads* ads = Ads::Current();
  const std::optional<AdOverlay>* overlay = ads ? &ads->overlay() : nullptr;
  const bool on = overlay && overlay->has_value();
  // Only the child is switched, and only on a change. The object carrying this component stays
  // active, since its Update is what brings the child back.
  if (content_ && content_->activeSelf() != on) content_->SetActive(on);
  if (!on) return;
  const AdOverlay& o = **overlay;
  const bool rewardedVideo = o.format == AdFormat::RewardedVideo;
  if (title_) title_->SetText(TitleFor(rewardedVideo));
  if (countdown_) countdown_->SetText(CountdownFor(rewardedVideo, o.remaining, o.rewarded));
}

}  // namespace eng

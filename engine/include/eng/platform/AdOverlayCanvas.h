#pragma once
// What the window shows while the ad stand-in plays an ad: a full-screen panel over the game and
// every screen with the kind of ad, its countdown and a close button. The close button ("AdClose")
// ends the ad through Ads::CloseAd (a rewarded video closed before its end pays nothing); a tap
// anywhere else on the panel ("AdPanel") is a click on the ad (Ads::ClickAd). Nothing under the
// panel takes a pointer while it shows.
//
//   eng::AdOverlayCanvas::Create(&engine.scenes().PersistentScene());
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Object.h"

namespace eng {

class Scene;
class Text;

class AdOverlayCanvas final : public Component {
 public:
  ENG_COMPONENT(AdOverlayCanvas)

  // Above every other canvas.
  static constexpr int kSortingOrder = 1000;

  // The overlay object "AdOverlay" with its canvas and content, in `scene` (the loaded scene
  // when null).
  static AdOverlayCanvas& Create(Scene* scene = nullptr);

  // The texts it shows for an ad with `remaining` of `length` seconds to go.
  static std::string TitleFor(bool rewardedVideo);
  static std::string CountdownFor(bool rewardedVideo, float remaining, bool rewarded);

  // Whether the panel shows (an ad is on screen).
  bool showing() const;

  void Awake() override;
  void Update() override;
  void RemapRefs(RefRemap& remap) override;

 private:
  void Refresh();

  Ref<GameObject> content_;
  Ref<Text> title_;
  Ref<Text> countdown_;
};

}  // namespace eng

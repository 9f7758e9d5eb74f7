// The covers: the loading cover shown while a level scene loads (it keeps every touch from the
// screens beneath), the preloader's splash, and the boot fade over everything.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/ui/RawImage.h"
#include "game/screens/LoadingBarXLerp.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "game/screens/ScreenFade.h"

namespace content::ui {
namespace {

// Reference units that one repeat of the stripes spans.
constexpr float kStripeUnits = 128;

// Builds three layers that each fill their parent: the loading cover, the splash and the fade. The
// first two are screens with a content transform, and Cover gives them a gradient that takes
// touches; it has to be added before the rest of the content, which then lies over it. The fade is
// a bare image directly under uiRoot with its component on the same object, and it lets touches
// through.
void Cover(eng::Transform& parent, const char* name, eng::Color bottom, eng::Color top) {
  eng::RectTransform& rt = Stretched(name, parent);
  eng::Image& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetSprite({"", Gradient(bottom, top), {0, 0, 1, 1}});
  img.SetRaycastTarget(true);
}

}  // namespace

game::LoadingScreen& BuildLoadingScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::LoadingScreen& loading = ScreenObject<game::LoadingScreen>(uiRoot, "LoadingScreen");
  eng::Transform& content = ContentOf(loading);
  Cover(content, "Cover", kSkyDeep, kSky);
  Label("Title", content, {kTop, {0, -420}, {940, 200}}, "BRACKWIN", 150, kWhite);
  Art("Badge", content, {kCenter, {0, 120}, {360, 360}}, RunBadge(360));

  eng::RectTransform& group = Element("BarGroup", content, {kCenter, {0, -220}, {820, 220}});
  // Just the bar's group is registered with the screen; the title, badge and tip keep the
  // positions given here.
  Placed(loading, group);
  eng::Transform& g = group.transform();
  Label("Loading", g, {kCenter, {0, 70}, {700, 90}}, "LOADING...", 72, kWhite);
  Panel("BarTrack", g, {kCenter, {0, -40}, {780, 76}}, kNavy, 38);
  eng::RectTransform& bar = Element("Bar", g, {kCenter, {0, -40}, {740, 46}});
  eng::RawImage& stripes = bar.gameObject().AddComponent<eng::RawImage>();
  stripes.SetTexture(Stripes(kYellow, kOrange));
  // Repeats the stripes by size, so they keep their proportions on the long bar: 740 / 128 is
  // about 5.8 repeats across and 46 / 128 about 0.36 up.
  stripes.SetUvRect({0, 0, 740 / kStripeUnits, 46 / kStripeUnits});
  stripes.SetRaycastTarget(false);
  game::LoadingBarXLerp& scroll = bar.gameObject().AddComponent<game::LoadingBarXLerp>();
  scroll.lerpRate = 1.5f;
  // Despite its name, the field refers to the image component that draws the stripes, on the same
  // object as the scroller.
  scroll.thisMaterial = eng::Ref<eng::RawImage>(stripes);

  Label("Tip", content, {kBottom, {0, 260}, {900, 140}}, "Tip: pass the chasers on the far side of the road!", 46,
        kWhite, eng::TextAnchor::MiddleCenter, false);
  return loading;
}

game::PreloaderScreen& BuildPreloaderScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::PreloaderScreen& pre = ScreenObject<game::PreloaderScreen>(uiRoot, "PreloaderScreen");
  eng::Transform& content = ContentOf(pre);
  // This layer takes touches over the whole splash, so "More Games" can be tapped only because it
  // is added later and lies above.
  Cover(content, "Splash", kNavy, kSkyDeep);
  Art("Badge", content, {kCenter, {0, 160}, {420, 420}}, RunBadge(420));
  Label("Title", content, {kCenter, {0, -160}, {940, 200}}, "BRACKWIN", 150, kWhite);
  RaisedButton("More Games", content, {kBottom, {0, 220}, {520, 150}}, kPurple, "MORE GAMES", 60);
  return pre;
}

game::ScreenFade& BuildScreenFade(eng::Transform& uiRoot) {
  // Draw order follows sibling order, so the fade covers just those children of uiRoot that come
  // before it; build it after the screens.
  eng::RectTransform& rt = Stretched("ScreenFade", uiRoot);
  eng::Image& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetColor(palette::kNavy);  // fully opaque: the boot starts covered and clears into the menu
  // The layer spans the whole screen, so with this on it would catch the taps meant for the menu
  // even after fading clear.
  img.SetRaycastTarget(false);
  game::ScreenFade& fade = rt.gameObject().AddComponent<game::ScreenFade>();
  fade.thisMaterial = eng::Ref<eng::Image>(img);
  return fade;
}

}  // namespace content::ui

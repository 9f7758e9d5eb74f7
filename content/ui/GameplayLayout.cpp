// The heads-up screen of a run: the top bar (the "Retry" button, the level caption, the turn
// tuning), the distance bar between the runner and the helicopter, the run cue, and the continue
// offer with its draining timer ring around the "Reward" button. The top bar is drawn last, over
// the offer's dim, so "Retry" can be pressed in every state of the run.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/ui/Slider.h"
#include "game/screens/GameplayScreen.h"

namespace content::ui {
namespace {

// The tuning slider for the runner's turn speed, in degrees a second.
eng::Slider& TurnSlider(eng::Transform& parent, const Place& at) {
  using namespace palette;
  eng::Image& track = Art("TurnSlider", parent, at, RoundedBox(at.size, at.size.y * 0.5f, 0), {0.80f, 0.82f, 0.90f, 1});
  track.SetRaycastTarget(true);
  eng::Transform& t = track.transform();
  eng::RectTransform& fillArea = Stretched("Fill Area", t);
  eng::RectTransform& fill = Stretched("Fill", fillArea.transform());
  eng::Image& fillImage = fill.gameObject().AddComponent<eng::Image>();
  fillImage.SetSprite({"", RoundedBoxPicture(at.size, at.size.y * 0.5f, 0), {0, 0, 1, 1}});
  fillImage.SetColor(kOrange);
  fillImage.SetRaycastTarget(false);
  eng::RectTransform& handleArea = Stretched("Handle Slide Area", t);
  eng::Image& handle = Art("Handle", handleArea.transform(), {kCenter, {0, 0}, {at.size.y * 1.5f, at.size.y * 1.5f}},
                           Disc(at.size.y * 1.5f), kWhite);
  handle.SetRaycastTarget(true);
  eng::Slider& slider = track.gameObject().AddComponent<eng::Slider>();
  slider.SetTargetGraphic(&handle);
  slider.SetFillRect(&fill);
  slider.SetHandleRect(handle.rectTransform());
  // The slider stretches the knob over the slide area's height: the size beyond it keeps it round.
  handle.rectTransform()->SetSizeDelta({at.size.y * 1.5f, at.size.y * 0.5f});
  slider.SetWholeNumbers(true);
  slider.SetMaxValue(720);
  slider.SetMinValue(90);
  slider.SetValueWithoutNotify(360);
  return slider;
}

}  // namespace

game::GameplayScreen& BuildGameplayScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::GameplayScreen& play = ScreenObject<game::GameplayScreen>(uiRoot, "GameplayScreen");
  eng::Transform& content = ContentOf(play);

  // The top bar.
  eng::RectTransform& bar = Element("TopBar", content, {kTop, {0, -130}, {1080, 200}});
  Placed(play, bar);
  eng::Transform& b = bar.transform();
  RoundButton("Retry", b, {kCenter, {-430, 0}, {140, 140}}, kSkyDeep, Icon::Retry);
  Panel("LevelPill", b, {kCenter, {0, 0}, {430, 112}}, {0.11f, 0.15f, 0.31f, 0.88f}, 56);
  eng::Text& level = Label("LevelNo", b, {kCenter, {0, 2}, {390, 90}}, "Level : 1", 62, kWhite);
  Panel("TunePanel", b, {kCenter, {355, 0}, {290, 124}}, kCream, 34);
  Label("TuneCaption", b, {kCenter, {290, 30}, {130, 44}}, "TURN", 32, kInk);
  eng::Text& value = Label("SliderValue", b, {kCenter, {425, 30}, {120, 44}}, "360", 34, kOrange);
  eng::Slider& slider = TurnSlider(b, {kCenter, {355, -24}, {230, 30}});

  // The distance bar, from the runner at its start to the helicopter at its end.
  eng::RectTransform& distBase = Element("DistBarBase", content, {kTop, {0, -320}, {900, 120}});
  Placed(play, distBase);
  eng::Transform& d = distBase.transform();
  Panel("Track", d, {kCenter, {0, 0}, {720, 60}}, {0.04f, 0.06f, 0.16f, 0.55f}, 30);
  eng::Image& fill = Art("DistBar", d, {kCenter, {0, 0}, {700, 42}}, RoundedBoxPicture({700, 42}, 21, 0.2f), kYellow);
  fill.SetType(eng::ImageType::Filled);
  fill.SetFillMethod(eng::FillMethod::Horizontal);
  fill.SetFillOrigin(static_cast<int>(eng::OriginHorizontal::Left));
  fill.SetFillAmount(0);
  Art("StartDisc", d, {kCenter, {-400, 0}, {112, 112}}, Disc(112), kOrange);
  IconImage("StartIcon", d, {kCenter, {-400, 2}, {80, 80}}, Icon::Run, kWhite);
  Art("GoalDisc", d, {kCenter, {400, 0}, {112, 112}}, Disc(112), kGreen);
  IconImage("GoalIcon", d, {kCenter, {400, 2}, {80, 80}}, Icon::Helicopter, kWhite);

  // The cue at the grab: the badge pops, then fades away.
  eng::Image& runIcon = Art("RunIcon", content, {kTop, {0, -560}, {260, 260}}, RunBadge(260));

  // The continue offer.
  eng::RectTransform& offer = Stretched("RewardOffer", content);
  eng::Transform& o = offer.transform();
  Backdrop("Dim", o);
  // Not among the placed elements: it stays hidden (and so unplaced) until the first offer.
  eng::RectTransform& card = Element("OfferCard", o, {kCenter, {0, 40}, {880, 1040}});
  eng::Transform& c = card.transform();
  Panel("OfferPanel", c, {kCenter, {0, 0}, {860, 980}}, kCream, 70, true);
  Panel("OfferRibbon", c, {kCenter, {0, 470}, {720, 150}}, kPurple, 56);
  Label("OfferTitle", c, {kCenter, {0, 476}, {660, 120}}, "CONTINUE?", 92, kWhite);
  Label("OfferText", c, {kCenter, {0, 320}, {760, 130}}, "Watch a short video and keep running!", 48, kInk,
        eng::TextAnchor::MiddleCenter, false);
  Art("TimeoutTrack", c, {kCenter, {0, 0}, {440, 440}}, Ring(440, 34), {0.16f, 0.20f, 0.36f, 0.12f});
  eng::Image& timeout = Art("RewardTimeout", c, {kCenter, {0, 0}, {440, 440}}, Ring(440, 34), kYellow);
  timeout.SetType(eng::ImageType::Filled);
  timeout.SetFillMethod(eng::FillMethod::Radial360);
  timeout.SetFillOrigin(static_cast<int>(eng::Origin360::Top));
  timeout.SetFillClockwise(true);
  RoundButton("Reward", c, {kCenter, {0, 0}, {330, 330}}, kPurple, Icon::Video);
  Label("OfferHint", c, {kCenter, {0, -330}, {700, 80}}, "TAP TO WATCH", 56, kPurple);
  offer.gameObject().SetActive(false);
  // The top bar lies over the offer's dim: its "Retry" stays pressable while the offer shows.
  b.SetSiblingIndex(content.childCount() - 1);

  play.distBarBase = eng::Ref<eng::GameObject>(distBase.gameObject());
  play.rewardVideoGO = eng::Ref<eng::GameObject>(offer.gameObject());
  play.runImageTrans = eng::Ref<eng::Transform>(runIcon.transform());
  play.distBar = eng::Ref<eng::Image>(fill);
  play.levelNo = eng::Ref<eng::Text>(level);
  play.sliderValue = eng::Ref<eng::Text>(value);
  play.rewardTimeoutButton = eng::Ref<eng::Image>(timeout);

  eng::Ref<game::GameplayScreen> screen(play);
  eng::Ref<eng::Slider> sliderRef(slider);
  slider.onValueChanged.AddListener([screen, sliderRef](float) {
    if (game::GameplayScreen* s = screen.get())
      if (eng::Slider* sl = sliderRef.get()) s->OnSliderMove(*sl);
  });
  return play;
}

}  // namespace content::ui

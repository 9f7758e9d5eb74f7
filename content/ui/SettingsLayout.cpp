// The settings popup over the menu or the game-over screen: a card with its title, the
// vibration and sound switches (a row each: tapping the row flips it, the knob can be dragged),
// the privacy-policy, more-games and maker buttons, and the "Back" button.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/ui/Slider.h"
#include "game/screens/SettingsScreen.h"

namespace content::ui {
namespace {

using namespace palette;

// An on/off switch: a pill track whose fill and knob follow a whole-number value of 0 or 1.
eng::Slider& Switch(eng::Transform& parent, const Place& at) {
  const float radius = at.size.y * 0.5f;
  eng::Image& track = Art("Switch", parent, at, RoundedBox(at.size, radius, 0), {0.80f, 0.82f, 0.90f, 1});
  track.SetRaycastTarget(true);
  eng::Transform& t = track.transform();
  eng::RectTransform& fillArea = Stretched("Fill Area", t);
  eng::RectTransform& fill = Stretched("Fill", fillArea.transform());
  eng::Image& fillImage = fill.gameObject().AddComponent<eng::Image>();
  fillImage.SetSprite({"", RoundedBoxPicture(at.size, radius, 0), {0, 0, 1, 1}});
  fillImage.SetColor(kGreen);
  fillImage.SetRaycastTarget(false);
  // The knob travels between the two rounded ends, not past them.
  eng::RectTransform& handleArea =
      Element("Handle Slide Area", t, {kCenter, {0, 0}, {at.size.x - at.size.y, at.size.y}});
  const float knob = at.size.y - 12;
  eng::Image& handle = Art("Handle", handleArea.transform(), {kCenter, {0, 0}, {knob, knob}}, Disc(knob), kWhite);
  handle.SetRaycastTarget(true);
  eng::Slider& slider = track.gameObject().AddComponent<eng::Slider>();
  slider.SetTargetGraphic(&handle);
  slider.SetFillRect(&fill);
  slider.SetHandleRect(handle.rectTransform());
  // The slider stretches the knob over the slide area's height: the size beyond it keeps it round.
  handle.rectTransform()->SetSizeDelta({knob, knob - at.size.y});
  slider.SetWholeNumbers(true);
  slider.SetMinValue(0);
  slider.SetMaxValue(1);
  slider.SetValueWithoutNotify(1);
  return slider;
}

// A row named `name` that flips its switch when tapped anywhere off the switch itself.
eng::Slider& SwitchRow(const std::string& name, eng::Transform& parent, float y, const std::string& caption,
                       eng::Button*& row) {
  eng::Image& face =
      Art(name, parent, {kCenter, {0, y}, {740, 150}}, FramedBox({740, 150}, 45, 10), {0.90f, 0.93f, 1, 1});
  face.SetRaycastTarget(true);
  eng::Transform& t = face.transform();
  Label("Caption", t, {kCenter, {-120, 4}, {440, 100}}, caption, 64, kInk, eng::TextAnchor::MiddleLeft);
  row = &face.gameObject().AddComponent<eng::Button>();
  return Switch(t, {kCenter, {230, 4}, {200, 96}});
}

}  // namespace

game::SettingsScreen& BuildSettingsScreen(eng::Transform& uiRoot) {
  game::SettingsScreen& settings = ScreenObject<game::SettingsScreen>(uiRoot, "SettingsScreen");
  eng::Transform& content = ContentOf(settings);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("SettingsCard", content, {kCenter, {0, 40}, {860, 1300}});
  Placed(settings, card);
  eng::Transform& c = card.transform();
  Panel("SettingsPanel", c, {kCenter, {0, 0}, {820, 1240}}, kCream, 70, true);
  Panel("SettingsRibbon", c, {kCenter, {0, 600}, {680, 150}}, kSky, 56);
  Label("SettingsTitle", c, {kCenter, {0, 606}, {620, 120}}, "SETTINGS", 88, kWhite);

  eng::Button* vibrationRow = nullptr;
  eng::Button* soundRow = nullptr;
  eng::Slider& vibration = SwitchRow(game::SettingsScreen::kVibrationSwitch, c, 400, "VIBRATION", vibrationRow);
  eng::Slider& sound = SwitchRow(game::SettingsScreen::kSoundSwitch, c, 220, "SOUND", soundRow);

  RaisedButton("PrivacyPolicy", c, {kCenter, {0, 40}, {640, 130}}, kSkyDeep, "PRIVACY POLICY", 56);
  RaisedButton("More Games", c, {kCenter, {0, -120}, {640, 130}}, kPurple, "MORE GAMES", 56);
  RaisedButton("Velmor Logo", c, {kCenter, {0, -280}, {640, 130}}, kGreen, "VELMOR GAMES", 56);
  const Icon back = Icon::Back;
  RaisedButton("Back", c, {kCenter, {0, -480}, {460, 160}}, kOrange, "BACK", 72, &back);

  settings.vibrationSlider = eng::Ref<eng::Slider>(vibration);
  settings.soundSlider = eng::Ref<eng::Slider>(sound);
  settings.makerSite = eng::Engine::Get().app().build().Get("makerSite");

  eng::Ref<game::SettingsScreen> screen(settings);
  vibration.onValueChanged.AddListener([screen](float) {
    if (game::SettingsScreen* s = screen.get()) s->OnMusicSliderMove();
  });
  sound.onValueChanged.AddListener([screen](float) {
    if (game::SettingsScreen* s = screen.get()) s->OnSoundSliderMove();
  });
  vibrationRow->onClick.AddListener([screen] {
    if (game::SettingsScreen* s = screen.get()) s->OnMusicSliderClick();
  });
  soundRow->onClick.AddListener([screen] {
    if (game::SettingsScreen* s = screen.get()) s->OnSoundSliderClick();
  });
  return settings;
}

}  // namespace content::ui

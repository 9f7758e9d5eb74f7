#include "game/screens/SettingsScreen.h"

#include "eng/input/Keyboard.h"
#include "eng/ui/Slider.h"
#include "game/Instance.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/services/WebLinks.h"

namespace game {
namespace {
eng::Ref<SettingsScreen> g_instance;

void SaveSounds() {
  if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveSounds();
}

// A switch's value as the stored setting: whole numbers, a fraction cut towards zero.
int SettingOf(const eng::Ref<eng::Slider>& slider) {
  const eng::Slider* s = slider.get();
  // Only a full 1 counts as on: a slider left at 0.7 gives 0. A missing slider also reads as 0.
  return s ? static_cast<int>(s->value()) : 0;
}

void Toggle(int& setting, const eng::Ref<eng::Slider>& slider) {
  // Anything other than 1 turns to 1, so an unexpected stored value such as 3 becomes a valid one
  // on the first tap.
  setting = setting == 1 ? 0 : 1;
  // The setting is changed before the slider, so a change step raised by SetValue reads back the
  // same number.
  if (eng::Slider* s = slider.get()) s->SetValue(static_cast<float>(setting));
}
}  // namespace

SettingsScreen* SettingsScreen::Instance() { return FindInstance(g_instance); }

void SettingsScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<SettingsScreen>(this);
}

void SettingsScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(vibrationSlider);
  r(soundSlider);
}

void SettingsScreen::InitScreen() {
  // DelayedExitScreen lowers this flag again at the end of the frame in which the popup is closed.
  TouchScript::isPopupPresent = true;
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
  // Read both settings first: setting the first slider raises its change step, which stores
  // both settings as they then stand.
  const int vibration = GlobalClass::VibrationLevel;
  const int sound = GlobalClass::SoundVoulme;
  if (eng::Slider* s = vibrationSlider.get()) s->SetValue(static_cast<float>(vibration));
  if (eng::Slider* s = soundSlider.get()) s->SetValue(static_cast<float>(sound));
}

void SettingsScreen::UpdateLoop() {
  // Reached only while input is accepted, so Escape does nothing during the 0.1 s settling time.
  if (eng::Keyboard::GetKeyUp(eng::Key::Escape)) ExitScreen();
}

void SettingsScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  const std::string& name = button.name();
  // The switch rows are wired to their own tap steps, which give the click feedback.
  if (name == kVibrationSwitch || name == kSoundSwitch) return;
  GamePlayManager::OnButtonClick();
  if (name == "Back") {
    ExitScreen();
  } else if (name == "PrivacyPolicy") {
    WebLinks::Open(GlobalClass::privacyPolicy);
  } else if (name == "More Games" || name == "Sponsor Logo") {
    WebLinks::Open(GlobalClass::moreGamesAndroid);
  } else if (name == "Velmor Logo") {
    WebLinks::Open(makerSite);
  }
}

void SettingsScreen::OnMusicSliderMove() {
  GlobalClass::VibrationLevel = SettingOf(vibrationSlider);
  SaveSounds();
  // Comes after the new level is in place, so the audio manager is called with the setting already
  // updated.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
}

void SettingsScreen::OnSoundSliderMove() {
  GlobalClass::SoundVoulme = SettingOf(soundSlider);
  SaveSounds();
  // The music follows the switch at once, not at the next track change.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
}

void SettingsScreen::OnMusicSliderClick() {
  GamePlayManager::OnButtonClick();
  Toggle(GlobalClass::VibrationLevel, vibrationSlider);
  // Saving here as well covers a missing slider, where no change step would run to store the
  // flipped setting.
  SaveSounds();
}

void SettingsScreen::OnSoundSliderClick() {
  GamePlayManager::OnButtonClick();
  Toggle(GlobalClass::SoundVoulme, soundSlider);
  SaveSounds();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
}

}  // namespace game

#pragma once
// The settings popup, opened over the menu or the game-over screen, which stay open beneath it.
// While it is open the popup flag holds touch interpretation back. Two switches (vibration and
// sound), each a 0..1 slider that can be dragged, or tapped through its row, are stored the
// moment they change, and the music follows the sound switch at once; three buttons open the privacy policy, the
// maker's store page and the maker's web site. "Back" or the Escape key (once it accepts input) closes it.
#include <string>

#include "game/screens/ScreenBase.h"

namespace eng {
class Slider;
}

namespace game {

class SettingsScreen : public ScreenBase {
 public:
  ENG_COMPONENT(SettingsScreen)

  // The rows that toggle a switch when tapped; their taps give their own click feedback.
  static constexpr const char* kVibrationSwitch = "VibrationSwitch";
  static constexpr const char* kSoundSwitch = "SoundSwitch";

  static SettingsScreen* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void UpdateLoop() override;
  void ButtonClick(const eng::GameObject& button) override;

  // The vibration slider moved (dragged, or set by code).
  void OnMusicSliderMove();
  // The sound slider moved: stored, and the music starts or stops at once.
  void OnSoundSliderMove();
  // A tap on the vibration switch: on becomes off, anything else becomes on.
  void OnMusicSliderClick();
  void OnSoundSliderClick();

  eng::Ref<eng::Slider> vibrationSlider;
  eng::Ref<eng::Slider> soundSlider;
  // The maker's web site (a build setting).
  std::string makerSite;
};

}  // namespace game

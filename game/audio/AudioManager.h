#pragma once
// The game's sounds: the background music (the menu track and the two gameplay tracks) under the
// player's sound option, its fade when a run ends, random distress calls for the characters, and
// the button click and the obstacle hit as one-shots.
//
// Music: menu (volume 1) -> gameplay before the pick-up (gamePlayBg1, 0.6) -> after the pick-up
// (gamePlayBg2, 0.6) -> faded to 0 on a crash or the escape -> the menu again when the level ends.
// With the sound option off every switch leaves the music stopped at volume 0; the next
// PlayMuteBG after it is turned on starts the current track at its volume.
#include <vector>

#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace game {

class AudioSource3D;

class AudioManager : public eng::Component {
 public:
  ENG_COMPONENT(AudioManager)

  static constexpr float kMenuVolume = 1.f;
  static constexpr float kGamePlayVolume = 0.6f;
  static constexpr float kFadeStep = 0.1f;

  static AudioManager* Instance();

  // Clips (set on the scene's manager; every list holds at least one clip).
  eng::AudioClipPtr menuBg;
  eng::AudioClipPtr gamePlayBg1;
  eng::AudioClipPtr gamePlayBg2;
  eng::AudioClipPtr touchDownClip;
  std::vector<eng::AudioClipPtr> femaleDistress;
  std::vector<eng::AudioClipPtr> maleDistress;
  std::vector<eng::AudioClipPtr> copDistress;
  // The music source: the audio source on the manager's own object.
  eng::Ref<eng::AudioSource> BgSource;
  eng::AudioClipPtr obstacleHit;
  // The game-over screen's tunes.
  eng::AudioClipPtr winJingle;
  eng::AudioClipPtr loseJingle;
  // The volume of the current track; a fade leaves it alone, so the next PlayMuteBG restores it.
  float currBGVol = 1.f;
  eng::Ref<AudioSource3D> audioSource3D;

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;

  void OnMenuLoad();
  void OnGamePlayLoad(bool isGirlPick);
  // Applies the sound option to the music; a playing track goes on without restarting.
  void PlayMuteBG();
  eng::AudioClipPtr GetFemaleDistressClip() const;
  eng::AudioClipPtr GetMaleDistressClip() const;
  eng::AudioClipPtr GetCopDistressClip() const;
  // Lowers the music by 0.1 a frame down to 0; each call runs its own fade.
  void FadeOutBg();
  void PlayMouseClickSound();
  void PlayObsHitAtPos(eng::Vector3 pos);
  // The short tune of a won or lost level, over the menu music, at the sound option's volume.
  void PlayGameOverJingle(bool isWin);

 private:
  void SwitchMusic(const eng::AudioClipPtr& clip, float volume);
  eng::Routine FadeBg();
};

}  // namespace game

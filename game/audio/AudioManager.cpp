/*
 * Runs one looping music source and starts the one-shot effects. Each track change goes through
 * SwitchMusic, which stores the track's volume in currBGVol and leaves it to PlayMuteBG whether
 * the track sounds. PlayMuteBG reads the sound option afresh on each call and counts it as on only
 * when it equals 1. The fade changes the source's volume but not currBGVol. One-shots leave the
 * music source alone and hand the option to AudioSource3D as their volume.
 */
#include "game/audio/AudioManager.h"

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/Instance.h"
#include "game/audio/AudioSource3D.h"
#include "game/flow/GlobalClass.h"

namespace game {
namespace {

eng::Ref<AudioManager> g_instance;

eng::AudioClipPtr RandomClip(const std::vector<eng::AudioClipPtr>& clips) {
  // An empty list has no index to draw, since the upper bound below would become -1.
  if (clips.empty()) return nullptr;
  // The upper bound is the last index: three clips give Range(0, 2).
  return clips[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(clips.size()) - 1))];
}

float SoundVolume() { return static_cast<float>(GlobalClass::SoundVoulme); }

}  // namespace

AudioManager* AudioManager::Instance() { return FindInstance(g_instance); }

void AudioManager::Awake() {
  // The manager that woke last replaces any earlier one as the result of Instance().
  g_instance = eng::Ref<AudioManager>(this);
  BgSource = eng::Ref<eng::AudioSource>(gameObject().GetComponent<eng::AudioSource>());
  audioSource3D = eng::Ref<AudioSource3D>(gameObject().GetComponent<AudioSource3D>());
  if (!BgSource) eng::Log::Warning("Audio: the manager has no audio source; the music stays silent", &gameObject());
}

void AudioManager::RemapRefs(eng::RefRemap& r) {
  r(BgSource);
  r(audioSource3D);
}

void AudioManager::OnMenuLoad() { SwitchMusic(menuBg, kMenuVolume); }

void AudioManager::OnGamePlayLoad(bool isGirlPick) {
  SwitchMusic(isGirlPick ? gamePlayBg2 : gamePlayBg1, kGamePlayVolume);
}

void AudioManager::SwitchMusic(const eng::AudioClipPtr& clip, float volume) {
  if (eng::AudioSource* bg = BgSource.get()) {
    // Stopping first makes PlayMuteBG find the source idle and start the new clip; a source still
    // playing would skip its Play call.
    bg->Stop();
    bg->SetClip(clip);
  }
  // Stored even when the sound is off or there is no source, so a later PlayMuteBG uses the right
  // level for this track.
  currBGVol = volume;
  PlayMuteBG();
}

void AudioManager::PlayMuteBG() {
  eng::AudioSource* bg = BgSource.get();
  if (!bg) return;
  if (GlobalClass::SoundVoulme != 1) {
    bg->SetVolume(0);
    bg->Stop();
    return;
  }
  bg->SetVolume(currBGVol);
  bg->SetLoop(true);
  // Play is called only on an idle source, so applying the option again mid-track sets the volume
  // without jumping back to the start.
  if (!bg->isPlaying()) bg->Play();
}

eng::AudioClipPtr AudioManager::GetFemaleDistressClip() const { return RandomClip(femaleDistress); }
eng::AudioClipPtr AudioManager::GetMaleDistressClip() const { return RandomClip(maleDistress); }
eng::AudioClipPtr AudioManager::GetCopDistressClip() const { return RandomClip(copDistress); }

void AudioManager::FadeOutBg() { StartCoroutine(FadeBg()); }

eng::Routine AudioManager::FadeBg() {
  // The source is looked up again after each frame's wait, so the fade ends by itself if the
  // source has gone.
  while (eng::AudioSource* bg = BgSource.get()) {
    // The last step snaps to exactly 0 and so never goes negative: from 0.6 the volume falls
    // through 0.5, 0.4 and so on, and whatever is left at or below 0.1 becomes 0. The source is
    // silent then but not stopped.
    if (std::fabs(bg->volume()) <= kFadeStep) {
      bg->SetVolume(0);
      co_return;
    }
    bg->SetVolume(bg->volume() - kFadeStep);
    co_await eng::NextFrame();
  }
}

void AudioManager::PlayGameOverJingle(bool isWin) {
  const eng::AudioClipPtr& clip = isWin ? winJingle : loseJingle;
  // A jingle that is not set is passed over quietly; PlayClip2D would log a warning for it.
  if (clip) AudioSource3D::PlayClip2D(clip, SoundVolume());
}

void AudioManager::PlayMouseClickSound() { AudioSource3D::PlayClip2D(touchDownClip, SoundVolume()); }

void AudioManager::PlayObsHitAtPos(eng::Vector3 pos) {
  // This goes through the component, not a static call, because the template to copy is set on
  // that instance.
  if (AudioSource3D* one = audioSource3D.get()) one->PlayClip3DAtPointPrefab(obstacleHit, pos, SoundVolume());
  else eng::Log::Warning("Audio: no one-shot source for the obstacle hit", &gameObject());
}

}  // namespace game

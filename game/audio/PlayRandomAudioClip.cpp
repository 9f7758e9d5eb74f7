/*
 * Draws a clip afresh on every enable and plays it; without a source or any clips it does nothing.
 */
#include "game/audio/PlayRandomAudioClip.h"

#include "eng/core/Engine.h"

namespace game {

void PlayRandomAudioClip::OnEnable() {
  eng::AudioSource* source = audioSource.get();
  if (!source || audioClips.empty()) return;
  const int pick = eng::Random::Range(0, static_cast<int>(audioClips.size()) - 1);
  source->SetClip(audioClips[static_cast<size_t>(pick)]);
  source->Play();
}

}  // namespace game

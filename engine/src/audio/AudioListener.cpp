/*
 * Keeps a listener registered with the audio system while it is enabled. The destructor and
 * OnDisable use Find, not Get, so teardown never creates a system.
 */
#include "eng/audio/AudioListener.h"

#include "eng/audio/AudioSystem.h"

namespace eng {

AudioListener::~AudioListener() {
  if (registered_)
    if (AudioSystem* audio = AudioSystem::Find()) audio->Unregister(*this);
}

void AudioListener::OnEnable() {
  AudioSystem::Get().Register(*this);
  registered_ = true;
}

void AudioListener::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (AudioSystem* audio = AudioSystem::Find()) audio->Unregister(*this);
}

}  // namespace eng

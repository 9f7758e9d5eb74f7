/*
 * Turns the state of enabled sources into a flat list of voices and gives it to the mixer at the
 * end of each frame. Sources and listeners register themselves and are held as plain pointers, so
 * they must unregister before they die. For each source the system first advances its clock, then
 * works out pan, distance and gain relative to the ear. A null mixer is in place until SetMixer
 * supplies another.
 */
#include "eng/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "audio/NullAudioMixer.h"
#include "eng/audio/AudioListener.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/render/Camera.h"

namespace eng {
namespace {
constexpr std::string_view kTag = "AudioSystem: ";

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

AudioSystem::AudioSystem() : mixer_(std::make_unique<NullAudioMixer>()) {}

AudioSystem::~AudioSystem() {
  // Sources that outlive the system (teardown) must not reach back into it.
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem& AudioSystem::Get() { return Engine::Get().GetOrAddSystem<AudioSystem>(); }

// Returns null when there is no engine or no audio system, so destructors can call it during
// teardown.
AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMixer(std::unique_ptr<AudioMixer> mixer) {
  assert(mixer && "the audio system needs a mixer");
  mixer_ = std::move(mixer);
}

void AudioSystem::SetMasterVolume(float v) { masterVolume_ = std::clamp(v, 0.f, 1.f); }

void AudioSystem::Register(AudioSource& source) {
  if (source.system_ == this) return;
  source.system_ = this;
  // The id is given once and survives disabling and enabling again. Zero means none was given yet.
  if (source.sourceId_ == 0) source.sourceId_ = nextSourceId_++;
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
  source.system_ = nullptr;
}

void AudioSystem::Register(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
  listeners_.push_back(&listener);
  // Warns as the count reaches two, not again for a third.
  if (listeners_.size() == 2)
    Log::Warning(std::string(kTag) + "more than one audio listener is enabled; the first one hears",
                 &listener.gameObject());
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(listeners_, &listener); }

// Uses unscaled time, so slowing or stopping game time does not slow the sounds.
void AudioSystem::OnEndOfFrame() {
  const float realDt = Engine::Get().time().unscaledDeltaTime;
  voices_.clear();
  const Transform* ear = nullptr;
  // The main camera stands in when there is no listener. With neither, positions are taken
  // relative to the world origin.
  if (const AudioListener* l = listener()) ear = &l->transform();
  else if (const Camera* cam = Camera::main()) ear = &cam->transform();
  for (AudioSource* s : sources_) {
    // Advancing first means a sound that ends this frame is not collected any more.
    s->Advance(realDt);
    Collect(*s, ear);
  }
  // Submitted even when the list is empty, since a voice's absence is what tells the mixer to stop
  // it.
  mixer_->Submit(voices_);
}

void AudioSystem::Collect(const AudioSource& s, const Transform* ear) {
  if (!s.isPlaying()) return;

  AudioVoice base;
  base.sourceId = s.sourceId_;
  base.pitch = s.pitch_;
  base.spatialBlend = s.spatialBlend_;

  const Vector3 world = s.transform().position();
  if (ear) {
    // Moves the source into the ear's own space, where x is the sideways offset that drives the
    // pan.
    base.listenerPosition = ear->rotation().Inverse() * (world - ear->position());
  } else {
    base.listenerPosition = world;
  }
  const float distance = base.listenerPosition.Magnitude();
  float rolloff = 1;
  // Full gain up to the minimum distance, then falling as minimum over distance: with 1 and 500, a
  // source at 4 gets 0.25. Past the maximum it stays at 1/500 rather than reaching zero. A minimum
  // of 0 turns the falloff off and avoids 0/0.
  if (s.minDistance_ > 0) rolloff = s.minDistance_ / std::clamp(distance, s.minDistance_, s.maxDistance_);
  // A source at (3, 0, 4) is 5 away and pans to 0.6. Almost on top of the ear the direction means
  // nothing, so it stays centred and the division by zero is avoided.
  const float spatialPan = distance > 1e-4f ? std::clamp(base.listenerPosition.x / distance, -1.f, 1.f) : 0.f;
  base.pan = Lerp(s.panStereo_, spatialPan, s.spatialBlend_);

  const float master = masterMute_ ? 0.f : masterVolume_;
  // The blend decides how much distance counts: with a rolloff of 0.25 and a blend of 0.5 the
  // factor is 0.625.
  const float gain = (s.mute_ ? 0.f : s.volume_) * master * Lerp(1, rolloff, s.spatialBlend_);

  if (s.playing_) {
    AudioVoice v = base;
    v.voiceId = s.voiceId_;
    v.clip = s.clip_;
    v.position = static_cast<float>(s.time_);
    v.gain = gain;
    v.loop = s.loop_;
    voices_.push_back(std::move(v));
  }
  for (const AudioSource::OneShot& o : s.oneShots_) {
    AudioVoice v = base;
    v.voiceId = o.voiceId;
    v.clip = o.clip;
    v.position = static_cast<float>(o.time);
    v.gain = gain * o.volumeScale;
    v.oneShot = true;
    voices_.push_back(std::move(v));
  }
}

}  // namespace eng

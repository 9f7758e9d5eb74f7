/*
 * Holds the playback state of one source: a main clip plus any number of overlapping one-shots.
 * Starting a sound needs the system that OnEnable registers with; the system then calls Advance
 * once per frame and reads the state to build voices. Each start, seek or resume takes a new voice
 * id, because the mixer reads a position only for an id it has not met. The fresh flag holds a new
 * voice at its start position for one Advance.
 */
#include "eng/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/audio/AudioSystem.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace eng {
namespace {
constexpr std::string_view kTag = "AudioSource: ";
constexpr float kMaxPitch = 3;

// A missing clip counts as zero length, so SetTime clamps to 0 without one.
double ClipLength(const AudioClipPtr& clip) { return clip ? clip->length() : 0.0; }
}  // namespace

// Copies settings only. Play state, one-shots, registration and source id are not carried over, so
// a copy does not share its original's identity in the mixer.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      spatialBlend_(o.spatialBlend_),
      panStereo_(o.panStereo_),
      minDistance_(o.minDistance_),
      maxDistance_(o.maxDistance_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(*this);
}

// Setting the same clip again changes nothing and lets it play on. A different clip stops the main
// voice and rewinds, while one-shots continue.
void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  fresh_ = false;
  time_ = 0;
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }
void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, 0.f, kMaxPitch); }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::clamp(b, 0.f, 1.f); }
void AudioSource::SetPanStereo(float p) { panStereo_ = std::clamp(p, -1.f, 1.f); }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(minDistance, 0.f);
  // The maximum is raised to the minimum if needed: (5, 2) becomes (5, 5). The clamp in
  // AudioSystem::Collect needs this order.
  maxDistance_ = std::max(maxDistance, minDistance_);
}

bool AudioSource::CanPlay(const char* what) {
  if (system_) return true;
  Log::Warning(std::string(kTag) + what + " on a disabled audio source; nothing plays", &gameObject());
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Log::Warning(std::string(kTag) + "Play without a clip; nothing plays", &gameObject());
    return;
  }
  // The pause covers one-shots too, so they have to be resumed before the main clip restarts.
  if (paused_) UnPause();
  playing_ = true;
  fresh_ = true;
  time_ = 0;
  voiceId_ = system_->NewVoiceId();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  fresh_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The backend dropped the held voices; they come back as new ones at their positions.
  if (playing_) {
    voiceId_ = system_->NewVoiceId();
    fresh_ = true;
  }
  for (OneShot& s : oneShots_) {
    s.voiceId = system_->NewVoiceId();
    s.fresh = true;
  }
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning(std::string(kTag) + "PlayOneShot without a clip; nothing plays", &gameObject());
    return;
  }
  // The scale has no upper limit, so a one-shot may be louder than the source's own volume.
  oneShots_.push_back({std::move(clip), std::max(volumeScale, 0.f), 0.0, system_->NewVoiceId(), true});
}

void AudioSource::SetTime(float seconds) {
  time_ = std::clamp(static_cast<double>(seconds), 0.0, ClipLength(clip_));
  if (playing_ && system_) {
    voiceId_ = system_->NewVoiceId();
    fresh_ = true;
  }
}

// Moves the main clip and the one-shots on by real time multiplied by pitch. At pitch 0 the step
// is 0, so sounds hold their place and do not end.
void AudioSource::Advance(float realDt) {
  if (paused_) return;
  const double step = static_cast<double>(realDt) * pitch_;
  if (playing_) {
    if (fresh_) {
      // The first Advance after a start only clears the flag, so the voice is submitted at its
      // start position instead of one frame in.
      fresh_ = false;
    } else {
      time_ += step;
      const double length = ClipLength(clip_);
      if (time_ >= length) {
        // Wrapping keeps the overshoot: at 2.2 s in a 2 s clip, playback goes on from 0.2 s. A
        // zero-length clip takes the other branch, as fmod by 0 would give NaN.
        if (loop_ && length > 0) {
          time_ = std::fmod(time_, length);
        } else {
          playing_ = false;
          time_ = 0;
        }
      }
    }
  }
  std::erase_if(oneShots_, [step](OneShot& s) {
    if (s.fresh) {
      s.fresh = false;
      return false;
    }
    s.time += step;
    return s.time >= s.clip->length();
  });
}

void AudioSource::OnEnable() {
  // Registering sets system_, without which Play would only log a warning.
  AudioSystem::Get().Register(*this);
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Unregister(*this);
}

}  // namespace eng

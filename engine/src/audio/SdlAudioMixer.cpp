/*
 * Plays voices through an SDL device, with two threads sharing the voice table under one mutex. On
 * the main thread Submit matches the submitted list against the table by voice id, setting targets
 * and marking missing voices for a fade-out. On the device's thread Mix sums the voices, moves
 * their cursors, then applies master volume and a peak limiter. After a voice has started, its
 * cursor follows the device and not the submitted position.
 */
#include "eng/audio/SdlAudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "eng/core/Log.h"

namespace eng {
namespace {

constexpr std::string_view kTag = "SdlAudioMixer: ";
constexpr int kDeviceBufferFrames = 512;  // about 11 ms at 48 kHz

// SDL counts in bytes, and a stereo float frame takes 8 of them: 4096 bytes are 512 frames.
void DeviceCallback(void* user, Uint8* stream, int bytes) {
  static_cast<SdlAudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

SdlAudioMixer::SdlAudioMixer(int sampleRate) : sampleRate_(std::max(1, sampleRate)) {}

SdlAudioMixer::~SdlAudioMixer() { Close(); }

bool SdlAudioMixer::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string(kTag) + "no sound: " + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBufferFrames;
  want.callback = DeviceCallback;
  want.userdata = this;
  // Only the rate may differ from the request; SDL converts format and channel count itself.
  // MixFrames resamples to whatever rate was granted.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    Log::Warning(std::string(kTag) + "no sound device: " + SDL_GetError());
    // Balances the successful init above, as SDL counts subsystem users.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    sampleRate_ = have.freq;
  }
  device_ = dev;
  // SDL opens devices paused, so callbacks begin only here, after the real rate is stored.
  SDL_PauseAudioDevice(dev, 0);
  Log::Info(std::string(kTag) + "playing at " + std::to_string(have.freq) + " Hz on " + SDL_GetCurrentAudioDriver());
  return true;
}

// Must not be called with mutex_ held: closing waits for the callback, which itself takes that
// mutex in Mix.
void SdlAudioMixer::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioMixer::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

float SdlAudioMixer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void SdlAudioMixer::SetVolume(float v) {
  std::lock_guard lock(mutex_);
  // std::clamp would let a NaN through, and it would spread into the mixed samples.
  volume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

bool SdlAudioMixer::mute() const {
  std::lock_guard lock(mutex_);
  return mute_;
}

void SdlAudioMixer::SetMute(bool on) {
  std::lock_guard lock(mutex_);
  mute_ = on;
}

// With gain 0.8 and pan 0.5 the left side gets 0.4 and the right keeps 0.8. Gain has no upper
// limit here; the limiter in Mix deals with loud sums.
void SdlAudioMixer::TargetGains(const AudioVoice& v, float& left, float& right) {
  // Balance: the centre plays at full gain on both sides, and the far side fades out as the
  // sound moves over.
  const float pan = std::clamp(v.pan, -1.f, 1.f);
  const float gain = std::max(0.f, v.gain);
  left = gain * std::min(1.f, 1.f - pan);
  right = gain * std::min(1.f, 1.f + pan);
}

void SdlAudioMixer::Submit(const std::vector<AudioVoice>& voices) {
  // Clips of voices that ended leave here, on the main thread, never on the device's.
  std::vector<AudioClipPtr> released;
  // Taken after released is declared, so it unlocks before that vector is destroyed and clips are
  // freed without holding up the device thread.
  std::lock_guard lock(mutex_);
  std::unordered_set<uint64_t> seen;
  for (const AudioVoice& v : voices) {
    if (!v.clip) continue;
    seen.insert(v.voiceId);
    float l = 0, r = 0;
    TargetGains(v, l, r);
    // An id already in the table keeps its clip and cursor, and only targets, pitch and loop are
    // updated. That is why a seek or a restart needs a new id.
    auto [it, added] = voices_.try_emplace(v.voiceId);
    Playing& p = it->second;
    if (added) {
      p.clip = v.clip;
      const double frames = static_cast<double>(v.clip->frames());
      // Seconds become clip frames: 1.5 s at 44100 Hz is frame 66150. A looping voice is then
      // wrapped into the clip.
      p.cursor = std::max(0.0, static_cast<double>(v.position) * v.clip->frequency());
      if (v.loop && frames > 0) p.cursor = std::fmod(p.cursor, frames);
      // A new voice begins at its target gains; only later changes glide.
      p.left = l;
      p.right = r;
    }
    p.targetLeft = l;
    p.targetRight = r;
    p.pitch = std::max(0.f, v.pitch);
    p.loop = v.loop;
  }
  // A voice that ran out stays known while it is still submitted, so it never starts over.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Playing& p = it->second;
    const bool submitted = seen.count(it->first) > 0;
    if (!submitted && p.finished) {
      released.push_back(std::move(p.clip));
      it = voices_.erase(it);
      continue;
    }
    // Removal takes at least two submissions: this one starts the fade, Mix marks the voice
    // finished, and a later one erases it. Nothing here clears stopping, so an id that comes back
    // still fades out.
    if (!submitted && !p.stopping) {
      p.stopping = true;
      p.fadeLeft = kFadeFrames;
    }
    ++it;
  }
}

namespace {

// A clip's samples as floats, whichever way the clip keeps them.
struct FloatReader {
  const float* s;
  float operator[](size_t i) const { return s[i]; }
};
struct Pcm16Reader {
  const int16_t* s;
  float operator[](size_t i) const { return static_cast<float>(s[i]) * (1.f / 32767.f); }
};

}  // namespace

// Adds one voice into the stereo output, reading the clip at a fractional cursor. The gains glide
// in a straight line from their present values to the targets over the block. The voice is marked
// finished, and the rest of the block left alone, when an unlooped clip ends or a fade runs out.
template <class Reader>
void SdlAudioMixer::MixFrames(Playing& p, Reader s, size_t sampleCount, float* out, int frames) {
  const AudioClip& clip = *p.clip;
  const int64_t clipFrames = clip.frames();
  const int channels = std::max(1, clip.channels());
  // A silent clip, or one with fewer samples than its frames need, adds nothing, but its cursor
  // still moves so that it ends on time.
  const bool audible = !clip.silent() && clipFrames > 0 &&
                       sampleCount >= static_cast<size_t>(clipFrames) * static_cast<size_t>(channels);
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves by
  // 0.91875.
  const double step = static_cast<double>(p.pitch) * clip.frequency() / sampleRate_;
  const float dl = (p.targetLeft - p.left) / static_cast<float>(frames);
  const float dr = (p.targetRight - p.right) / static_cast<float>(frames);

  for (int i = 0; i < frames; ++i) {
    if (clipFrames <= 0 || (!p.loop && p.cursor >= static_cast<double>(clipFrames))) {
      p.finished = true;
      return;
    }
    float fade = 1;
    if (p.stopping) {
      if (p.fadeLeft <= 0) {
        p.finished = true;
        return;
      }
      // Falls from 1 to 1 / kFadeFrames in equal steps, which avoids a click. The count is kept in
      // the voice, so a fade can run across several blocks.
      fade = static_cast<float>(p.fadeLeft--) / kFadeFrames;
    } else {
      p.left += dl;
      p.right += dr;
    }
    if (audible) {
      const int64_t i0 = static_cast<int64_t>(p.cursor);
      int64_t i1 = i0 + 1;
      // After the last frame, a loop blends into the first one to keep the seam smooth, while
      // other clips repeat the last frame.
      if (i1 >= clipFrames) i1 = p.loop ? 0 : clipFrames - 1;
      const float f = static_cast<float>(p.cursor - static_cast<double>(i0));
      const size_t a = static_cast<size_t>(i0) * channels, b = static_cast<size_t>(i1) * channels;
      // Linear interpolation: at cursor 10.25 the result is three quarters of frame 10 and one
      // quarter of frame 11.
      const float sl = s[a] + (s[b] - s[a]) * f;
      // Mono goes to both sides. With more than two channels only the first two are heard.
      const float sr = channels > 1 ? s[a + 1] + (s[b + 1] - s[a + 1]) * f : sl;
      out[2 * i] += sl * p.left * fade;
      out[2 * i + 1] += sr * p.right * fade;
    }
    p.cursor += step;
    // Keeps the fraction past the end: in a 1000-frame clip, 1000.4 becomes 0.4, so the loop does
    // not drift.
    if (p.loop && p.cursor >= static_cast<double>(clipFrames))
      p.cursor = std::fmod(p.cursor, static_cast<double>(clipFrames));
  }
  if (!p.stopping) {
    p.left = p.targetLeft;  // no drift from summing the glide
    p.right = p.targetRight;
  }
}

// Picks the sample layout once per block, so the inner loop has no such test for each sample.
void SdlAudioMixer::MixVoice(Playing& p, float* out, int frames) {
  const AudioClip& clip = *p.clip;
  const size_t count = clip.samples16().empty() ? clip.floatSamples().size() : clip.samples16().size();
  if (clip.samples16().empty()) MixFrames(p, FloatReader{clip.floatSamples().data()}, count, out, frames);
  else MixFrames(p, Pcm16Reader{clip.samples16().data()}, count, out, frames);
}

void SdlAudioMixer::Mix(float* out, int frames) {
  // Both the gain glide and the master glide divide by the frame count.
  if (frames <= 0) return;
  // Voices add to the buffer, so it has to start at zero.
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  std::lock_guard lock(mutex_);
  for (auto& [id, p] : voices_)
    if (!p.finished) MixVoice(p, out, frames);
  const float master = mute_ ? 0.f : volume_;
  // Master changes, mute included, glide over one block to avoid a click.
  const float dm = (master - appliedMaster_) / static_cast<float>(frames);
  float m = appliedMaster_;
  // The factor for one frame; over kLimiterReleaseSeconds without new peaks the envelope falls to
  // about 37%.
  const float release = std::exp(-1.f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate_)));
  float env = limiterEnvelope_;
  const int hold = static_cast<int>(kLimiterHoldSeconds * static_cast<float>(sampleRate_));
  for (int i = 0; i < frames; ++i) {
    m += dm;
    const float l = out[2 * i] * m, r = out[2 * i + 1] * m;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    // The envelope jumps to a new peak at once, holds for a while, then decays. The hold keeps the
    // gain steady between the crests of a low tone. No branch leaves the envelope below the
    // current peak.
    if (peak >= env) {
      env = peak;
      limiterHeld_ = 0;
    } else if (++limiterHeld_ > hold) {
      env = std::max(peak, env * release);
    }
    // An envelope at twice the ceiling halves the frame. Both sides share one gain, so limiting
    // does not shift the stereo image.
    const float g = env > kLimiterCeiling ? kLimiterCeiling / env : 1.f;
    out[2 * i] = l * g;
    out[2 * i + 1] = r * g;
  }
  // Carried into the next block, as is the hold count, so limiting does not restart at block
  // borders.
  limiterEnvelope_ = env;
  appliedMaster_ = master;
}

// Voices that are fading out still count; finished ones kept in the table do not.
int SdlAudioMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& [id, p] : voices_) n += p.finished ? 0 : 1;
  return n;
}

// Position within the clip in seconds, or -1 for an id that is not in the table.
double SdlAudioMixer::VoicePosition(uint64_t voiceId) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voiceId);
  if (it == voices_.end() || !it->second.clip || it->second.clip->frequency() <= 0) return -1;
  return it->second.cursor / it->second.clip->frequency();
}

}  // namespace eng

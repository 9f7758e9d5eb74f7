#pragma once
// The window's sound: mixes the voices the audio system submits into the SDL audio device,
// 32-bit float stereo, from clips kept as floats or as 16-bit samples. Each voice keeps its own
// playing cursor, started from the submitted position when its id first appears: loops wrap,
// one-shots run out, a clip at another sample rate or pitch is resampled (linear interpolation). Gain and pan come from
// the audio system (source volume, mute, master volume, distance to the listener and the pan it implies); the mixer
// adds its own volume and mute, the balance law and a limit at full scale. Gain and pan changes glide over one device
// buffer and a stopped voice fades out in a few milliseconds, so nothing clicks.
//
// The device pulls samples on its own thread; Submit (main thread) and Mix (device thread) meet
// under one lock held for the length of one buffer's mix. Clips are only ever released on the
// main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "eng/audio/AudioMixer.h"

namespace eng {

class SdlAudioMixer final : public AudioMixer {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  // Frames a stopped voice takes to fade out (about 5 ms at 48 kHz).
  static constexpr int kFadeFrames = 256;
  // The master bus's limiter: the mix never goes past full scale. Its envelope follows a
  // louder peak at once, holds it a moment (so the next cycles of the same sound are not cut
  // again) and then lets go with the release's time constant: voices over the music are brought
  // down smoothly instead of being cut off at full scale.
  static constexpr float kLimiterCeiling = 1.f;
  static constexpr float kLimiterHoldSeconds = 0.05f;
  static constexpr float kLimiterReleaseSeconds = 0.15f;

  explicit SdlAudioMixer(int sampleRate = kDefaultSampleRate);
  SdlAudioMixer(const SdlAudioMixer&) = delete;
  SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;
  ~SdlAudioMixer() override;

  // Opens the default output device and starts it. False, logged, when there is none; the mixer
  // then still mixes for whoever calls Mix.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }
  // The device's rate once open (it may differ from the one asked for).
  int sampleRate() const { return sampleRate_; }
  // A paused device pulls nothing: every cursor holds (a window without the focus).
  void SetPaused(bool paused);

  // Over everything the audio system sends: 0..1, and a mute that keeps every voice running.
  float volume() const;
  void SetVolume(float v);
  bool mute() const;
  void SetMute(bool on);

  void Submit(const std::vector<AudioVoice>& voices) override;

  // The next `frames` frames of the mix, interleaved left, right, into `out`.
  void Mix(float* out, int frames);

  // Voices sounding or fading out.
  int activeVoices() const;
  // Seconds into its clip of a voice's cursor; negative for an unknown voice.
  double VoicePosition(uint64_t voiceId) const;

 private:
  struct Playing {
    AudioClipPtr clip;
    double cursor = 0;  // frames into the clip
    float pitch = 1;
    bool loop = false;
    float left = 0, right = 0;              // gains now
    float targetLeft = 0, targetRight = 0;  // gains of the last submission
    bool stopping = false;                  // gone from the submission: fading out
    int fadeLeft = 0;                       // frames of the fade still to go
    bool finished = false;                  // ran out or faded out; removed at the next Submit
  };

  static void TargetGains(const AudioVoice& v, float& left, float& right);
  void MixVoice(Playing& p, float* out, int frames);
  template <class Reader>
  void MixFrames(Playing& p, Reader samples, size_t sampleCount, float* out, int frames);

  mutable std::mutex mutex_;
  std::map<uint64_t, Playing> voices_;
  int sampleRate_;
  float volume_ = 1;
  bool mute_ = false;
  float appliedMaster_ = 1;    // the master gain the last buffer ended with
  float limiterEnvelope_ = 0;  // the mix's recent peak, after the master gain
  int limiterHeld_ = 0;        // frames since the envelope last rose
  uint32_t device_ = 0;
};

}  // namespace eng

/*
 * Builds audio clips through static factories and hands them out as shared pointers to const.
 * Sound is kept in one of two layouts, floats or 16-bit integers, and samples() gives floats for
 * both. Frame count and length are settled once, in the factory, from the sample count or from the
 * requested length. A silent clip has a length and a frame count but no samples.
 */
#include "eng/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels, int64_t frames,
                     std::vector<float> samples, std::vector<int16_t> samples16)
    : name_(std::move(name)),
      length_(length),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      samples_(std::move(samples)),
      samples16_(std::move(samples16)) {}

// Returns a fresh vector on each call: a copy of the floats, or a conversion of the 16-bit data.
// Dividing by 32767 undoes the scale of FromSamples16, so 32767 comes back as exactly 1.
std::vector<float> AudioClip::samples() const {
  if (samples16_.empty()) return samples_;
  std::vector<float> out(samples16_.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(samples16_[i]) / 32767.f;
  return out;
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float lengthSeconds, int frequency, int channels) {
  assert(frequency > 0 && "a clip needs a positive sample rate");
  assert(channels > 0 && "a clip needs at least one channel");
  // Zero, negative and NaN lengths all fail the comparison and become 0.
  float length = lengthSeconds > 0 ? lengthSeconds : 0.f;
  // Rounded to the nearest frame: 0.5 s at 44100 Hz gives 22050 frames. The product is taken in
  // double because a float cannot hold large frame counts exactly.
  auto frames = static_cast<int64_t>(std::llround(static_cast<double>(length) * frequency));
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), length, frequency, channels, frames, {}));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                        int channels) {
  assert(frequency > 0 && "a clip needs a positive sample rate");
  assert(channels > 0 && "a clip needs at least one channel");
  assert(samples.size() % static_cast<size_t>(channels) == 0 && "samples come in whole frames");
  // Counted before the samples are moved away. 88200 samples in 2 channels are 44100 frames, which
  // at 44100 Hz last 1 second.
  auto frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  auto length = static_cast<float>(static_cast<double>(frames) / frequency);
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), length, frequency, channels, frames, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples16(std::string name, const std::vector<float>& samples,
                                                          int frequency, int channels) {
  std::vector<int16_t> pcm(samples.size());
  // Clamping comes before scaling, since 1.5 would scale to about 49150 and not fit in 16 bits.
  // The range is symmetric: -1 becomes -32767, and -32768 is not produced.
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
  return FromPcm16(std::move(name), std::move(pcm), frequency, channels);
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> samples, int frequency,
                                                      int channels) {
  assert(frequency > 0 && "a clip needs a positive sample rate");
  assert(channels > 0 && "a clip needs at least one channel");
  assert(samples.size() % static_cast<size_t>(channels) == 0 && "samples come in whole frames");
  auto frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  auto length = static_cast<float>(static_cast<double>(frames) / frequency);
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), length, frequency, channels, frames, {}, std::move(samples)));
}

}  // namespace eng

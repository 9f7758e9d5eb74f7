/*
 * Creates immutable, shared audio clips, either silent ones of a given duration or ones that own
 * decoded samples. Both factories work out matching length and frame counts, which the constructor
 * stores unchecked.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels, int64_t frames,
                     std::vector<float> samples)
    : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels), frames_(frames),
      samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float lengthSeconds, int frequency,
                                                   int channels) {
  assert(frequency > 0 && "a clip needs a positive sample rate");
  assert(channels > 0 && "a clip needs at least one channel");
  // Zero, negative and NaN lengths all fail this comparison and give an empty clip.
  float length = lengthSeconds > 0 ? lengthSeconds : 0.f;
  // Rounds to the nearest frame, in double for precision: 0.5 s at 44100 Hz gives 22050 frames.
  // The sample vector stays empty even so, so a frame count above zero does not mean there are
  // samples to read.
  auto frames = static_cast<int64_t>(std::llround(static_cast<double>(length) * frequency));
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), length, frequency, channels, frames, {}));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                        int channels) {
  assert(frequency > 0 && "a clip needs a positive sample rate");
  assert(channels > 0 && "a clip needs at least one channel");
  assert(samples.size() % static_cast<size_t>(channels) == 0 && "samples come in whole frames");
  // A frame holds one sample per channel: 88200 stereo samples are 44100 frames, or 1 s at 44100
  // Hz.
  auto frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  auto length = static_cast<float>(static_cast<double>(frames) / frequency);
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), length, frequency, channels, frames, std::move(samples)));
}

}  // namespace eng

#pragma once
// A piece of sound: PCM frames at a sample rate, shared between every source that plays it and
// never changed after it is made. The samples are kept as floats, or as 16-bit integers (the
// game's generated sounds and music), which take half the memory and lose nothing a speaker plays.
// A clip may carry no samples at all: it is then a silence of the given length, which is what
// headless runs and tests play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // A silent clip of `lengthSeconds` (negative lengths count as 0).
  static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds, int frequency = 44100,
                                                 int channels = 1);
  // A clip of interleaved samples (`channels` per frame); its length follows from the frame count.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                      int frequency = 44100, int channels = 1);
  // The same, kept as 16-bit samples: each is held within -1..1 and rounded to a step of 1/32767.
  static std::shared_ptr<const AudioClip> FromSamples16(std::string name, const std::vector<float>& samples,
                                                        int frequency = 44100, int channels = 1);
  // A clip of 16-bit samples as they are (full scale 32767), as FromSamples16 keeps them.
  static std::shared_ptr<const AudioClip> FromPcm16(std::string name, std::vector<int16_t> samples,
                                                    int frequency = 44100, int channels = 1);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Frames per channel: length times frequency.
  int64_t frames() const { return frames_; }
  // Interleaved samples as floats (for a 16-bit clip, a copy made on each call); empty for a
  // silent clip.
  std::vector<float> samples() const;
  // What the clip keeps: floats, or 16-bit samples (full scale 32767); the other one is empty.
  const std::vector<float>& floatSamples() const { return samples_; }
  const std::vector<int16_t>& samples16() const { return samples16_; }
  bool silent() const { return samples_.empty() && samples16_.empty(); }

 private:
  AudioClip(std::string name, float length, int frequency, int channels, int64_t frames, std::vector<float> samples,
            std::vector<int16_t> samples16 = {});

  std::string name_;
  float length_;
  int frequency_;
  int channels_;
  int64_t frames_;
  std::vector<float> samples_;
  std::vector<int16_t> samples16_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng

#pragma once
// The sound backend's side of the audio layer. Once a frame the audio system hands the mixer every
// voice that sounds; a voice missing from the list has stopped. A voice id is new each time a
// sound starts, is moved to another position, or resumes after a pause, so a backend that keeps
// its own playback cursor per id only resynchronises when the id changes and otherwise just
// follows gain and pan.
#include <cstdint>
#include <vector>

#include "eng/audio/AudioClip.h"
#include "eng/core/Math.h"

namespace eng {

struct AudioVoice {
  uint64_t voiceId = 0;
  uint64_t sourceId = 0;
  AudioClipPtr clip;
  float position = 0;  // seconds into the clip
  float gain = 0;      // everything applied: source volume, one-shot scale, mute, master, distance
  float pitch = 1;
  float pan = 0;               // -1 left .. 1 right
  float spatialBlend = 0;      // 0 plain stereo .. 1 fully positional
  Vector3 listenerPosition{};  // the source in the listener's frame: x right, y up, z forward
  bool loop = false;
  bool oneShot = false;
};

class AudioMixer {
 public:
  virtual ~AudioMixer() = default;
  // Every voice that sounds after this frame, sources in the order they were enabled, each
  // source's clip before its one-shots.
  virtual void Submit(const std::vector<AudioVoice>& voices) = 0;
};

}  // namespace eng

#pragma once
// The runner's footsteps: a step sound each time he has covered a stride on the ground, so the
// steps follow his pace (a walk before the grab, a run with her). Steps come from the audio
// source on his own object, at the sound option's volume, the clips in turn; none while he lies
// crashed, rides off in the helicopter or stands.
#include <vector>

#include "eng/audio/AudioClip.h"
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class AudioSource;
}

namespace game {

class Footsteps : public eng::Component {
 public:
  ENG_COMPONENT(Footsteps)

  // Metres between two steps at a run; a walk takes shorter ones.
  static constexpr float kStride = 1.45f;
  static constexpr float kWalkStride = 0.85f;
  // Slower than this over the ground, he is standing.
  static constexpr float kMoving = 0.6f;
  static constexpr float kVolume = 0.45f;

  std::vector<eng::AudioClipPtr> clips;

  void Start() override;
  void Update() override;

  // Steps sounded so far (for tests).
  int steps() const { return steps_; }

 private:
  eng::Vector3 last_;
  float travelled_ = 0;
  float pace_ = 0;  // metres a second over the ground, smoothed
  int steps_ = 0;
  size_t next_ = 0;
};

}  // namespace game

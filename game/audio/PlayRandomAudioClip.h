#pragma once
// Plays a clip picked at random from a list each time its object becomes active (a pooled
// character's cry). The sound option does not apply. The source must be live by then: on the
// same object it is added before this component.
#include <vector>

#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"

namespace game {

class PlayRandomAudioClip : public eng::Component {
 public:
  ENG_COMPONENT(PlayRandomAudioClip)

  eng::Ref<eng::AudioSource> audioSource;
  std::vector<eng::AudioClipPtr> audioClips;

  void RemapRefs(eng::RefRemap& r) override { r(audioSource); }
  void OnEnable() override;
};

}  // namespace game

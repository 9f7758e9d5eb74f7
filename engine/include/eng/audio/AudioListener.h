#pragma once
// Marks where positional sound is heard from, usually the camera. With several enabled listeners
// the one enabled first hears; with none, sound is heard from the world origin.
#include "eng/core/Component.h"

namespace eng {

class AudioListener final : public Component {
 public:
  ENG_COMPONENT(AudioListener)

  AudioListener() = default;
  AudioListener(const AudioListener& o) : Component(o) {}
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace eng

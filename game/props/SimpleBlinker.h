#pragma once
// Makes an object and its children blink by switching their renderers off and on every
// `blinkInterval` + 1 frames while active. Scene events switch it with EnableBlinker and
// DisableBlinker; stopping leaves everything drawn.
#include <vector>

#include "eng/core/Component.h"

namespace game {

class SimpleBlinker : public eng::Component {
 public:
  ENG_COMPONENT(SimpleBlinker)
  ENG_METHODS()

  bool isActive = false;
  int blinkInterval = 3;
  int blinkFlipTimer = 0;
  bool isInvisible = false;
  // Every renderer of the object and its children, gathered before the first frame when the
  // template has not listed them (see RendererQuery).
  std::vector<eng::Ref<eng::Component>> thisRenderers;

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  void EnableBlinker();
  void DisableBlinker();

 private:
  void SetRenderers(bool on);
};

}  // namespace game

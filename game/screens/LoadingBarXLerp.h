#pragma once
// Scrolls the picture of a loading bar sideways with game time: `lerpRate` picture widths a
// second. The offset grows without bound, so the bar's picture has to repeat.
#include "eng/core/Component.h"

namespace eng {
class RawImage;
}

namespace game {

class LoadingBarXLerp : public eng::Component {
 public:
  ENG_COMPONENT(LoadingBarXLerp)

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  float lerpRate = 0.1f;
  eng::Ref<eng::RawImage> thisMaterial;
};

}  // namespace game

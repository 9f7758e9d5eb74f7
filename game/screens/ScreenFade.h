#pragma once
// The full-screen fade used once at boot: an image over every screen whose colour's alpha
// changes by `fadeRate` once per frame. `colliderEnabled` stands for the quad's collider: set by
// a fade-in, cleared when a fade-out ends; while it is set the touch interpreter's rays into the
// game world hit nothing (the fade stands in front of the world). It catches no UI pointers, so
// buttons beneath it stay usable and a player who taps the menu while it clears is not ignored.
#include "eng/core/Component.h"

namespace eng {
class Image;
}

namespace game {

class ScreenFade : public eng::Component {
 public:
  ENG_COMPONENT(ScreenFade)

  static ScreenFade* screenFade();

  void Start() override;
  void ShowFadeInEffect();
  void ShowFadeOutEffect();
  void RemapRefs(eng::RefRemap& r) override;

  // The overlay's alpha (its image's, or this value's when there is no image).
  float alpha() const;
  void SetAlpha(float a);

  eng::Ref<eng::Image> thisMaterial;
  bool colliderEnabled = true;
  float fadeRate = 0.01f;

 private:
  eng::Routine FadeIn();
  eng::Routine FadeOut();
  float alpha_ = 1;
};

}  // namespace game

#pragma once
// The full-screen fade used once at boot. The alpha changes by `fadeRate` once per frame.
#include "engine/core/Component.h"

namespace game {

class ScreenFade : public eng::Component {
 public:
  ENG_COMPONENT(ScreenFade)

  static ScreenFade* screenFade();

  void Start() override;
  void ShowFadeInEffect();
  void ShowFadeOutEffect();

  float alpha = 1;          // the overlay colour's alpha
  bool colliderEnabled = true;  // the overlay swallows touches while it is there
  float fadeRate = 0.01f;

 private:
  eng::Routine FadeIn();
  eng::Routine FadeOut();
};

}  // namespace game

#include "game/screens/ScreenFade.h"

#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<ScreenFade> g_instance;
}

ScreenFade* ScreenFade::screenFade() { return g_instance.get(); }

void ScreenFade::Start() { g_instance = eng::Ref<ScreenFade>(this); }

void ScreenFade::ShowFadeInEffect() { StartCoroutine(FadeIn()); }
void ScreenFade::ShowFadeOutEffect() { StartCoroutine(FadeOut()); }

eng::Routine ScreenFade::FadeIn() {
  colliderEnabled = true;
  while (alpha < 1) {
    alpha += fadeRate;
    co_await eng::NextFrame();
  }
}

eng::Routine ScreenFade::FadeOut() {
  while (alpha > 0) {
    alpha -= fadeRate;
    co_await eng::NextFrame();
  }
  colliderEnabled = false;
}

}  // namespace game

/*
 * Raises or lowers an overlay's alpha in a coroutine, one step per frame. Both loops read the
 * current alpha back each time, so a fade starts from whatever value is there.
 */
#include "game/screens/ScreenFade.h"

#include "eng/core/GameObject.h"
#include "eng/ui/Image.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<ScreenFade> g_instance;
}

// Null until Start has run.
ScreenFade* ScreenFade::screenFade() { return g_instance.get(); }

void ScreenFade::Start() {
  if (!thisMaterial) thisMaterial = eng::Ref<eng::Image>(gameObject().GetComponent<eng::Image>());
  g_instance = eng::Ref<ScreenFade>(this);
}

void ScreenFade::RemapRefs(eng::RefRemap& r) { r(thisMaterial); }

float ScreenFade::alpha() const {
  if (const eng::Image* img = thisMaterial.get()) return img->color().a;
  return alpha_;
}

void ScreenFade::SetAlpha(float a) {
  // Kept even when there is an image, so alpha() has a value to return without one.
  alpha_ = a;
  if (eng::Image* img = thisMaterial.get()) {
    eng::Color c = img->color();
    c.a = a;
    img->SetColor(c);
  }
}

void ScreenFade::ShowFadeInEffect() { StartCoroutine(FadeIn()); }
void ScreenFade::ShowFadeOutEffect() { StartCoroutine(FadeOut()); }

namespace {
// Steps of 0.01 add up to 0.99999 or 1.00001 in floats; the ends count as reached, so a full fade
// takes its 100 frames rather than one more.
constexpr float kEndSnap = 1e-4f;
}  // namespace

eng::Routine ScreenFade::FadeIn() {
  colliderEnabled = true;
  while (alpha() < 1) {
    float a = alpha() + fadeRate;
    // With a rate of 0.01, a sum of 0.99999 lies above 0.9999 and becomes exactly 1, which ends
    // the loop.
    SetAlpha(a > 1 - kEndSnap ? 1.f : a);
    co_await eng::NextFrame();
  }
}

eng::Routine ScreenFade::FadeOut() {
  // At alpha 0 the loop is skipped and the flag clears at once.
  while (alpha() > 0) {
    float a = alpha() - fadeRate;
    SetAlpha(a < kEndSnap ? 0.f : a);
    co_await eng::NextFrame();
  }
  colliderEnabled = false;
}

}  // namespace game

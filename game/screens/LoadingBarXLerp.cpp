/*
 * Slides a raw image's texture by setting its horizontal offset each frame.
 */
#include "game/screens/LoadingBarXLerp.h"

#include "eng/core/Engine.h"
#include "eng/ui/RawImage.h"

namespace game {

void LoadingBarXLerp::Start() {
  if (!thisMaterial) thisMaterial = eng::Ref<eng::RawImage>(gameObject().GetComponent<eng::RawImage>());
}

void LoadingBarXLerp::RemapRefs(eng::RefRemap& r) { r(thisMaterial); }

void LoadingBarXLerp::Update() {
  eng::RawImage* img = thisMaterial.get();
  if (!img) return;
  eng::Rect uv = img->uvRect();
  // Taken from total time, not summed per frame: at rate 0.1, 5 seconds give 0.5.
  uv.x = eng::Time::time() * lerpRate;
  img->SetUvRect(uv);
}

}  // namespace game

/*
 * Pins a UI element to a world point by projecting that point again on every frame it is shown.
 * Awake caches the transform and the canvas and hides the base object, so Init has to come after
 * it. Init stores the point and turns on isVisible, which LateUpdate tests before it moves
 * anything; HideMeter turns it off again.
 */
#include "game/screens/widgets/InGameUI.h"

#include "eng/core/Engine.h"
#include "eng/render/Camera.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/RectTransform.h"
#include "game/screens/GuiController.h"

namespace game {

void InGameUI::Awake() {
  thisTrans = eng::Ref<eng::Transform>(transform());
  if (eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>()) {
    canvas_ = eng::Ref<eng::Canvas>(canvas);
    _myCanvas = eng::Ref<eng::RectTransform>(canvas->gameObject().GetComponent<eng::RectTransform>());
  }
  canvasCamera = eng::Ref<eng::Canvas>(GuiController::GetGuiCam());
  canvasPlaneDistance = kPlaneDistance;
  if (eng::GameObject* base = baseObj.get()) base->SetActive(false);
}

void InGameUI::RemapRefs(eng::RefRemap& r) {
  r(baseObj);
  r(_myCanvas);
  r(thisTrans);
  r(canvas_);
}

void InGameUI::Init(eng::Vector3 targetPosition) {
  isVisible = true;
  targetPos = targetPosition;
  if (eng::GameObject* base = baseObj.get()) base->SetActive(true);
}

void InGameUI::HideMeter() {
  isVisible = false;
  if (eng::GameObject* base = baseObj.get()) base->SetActive(false);
}

// The rect transform's size is preferred and the canvas's own size is the fallback. With neither,
// the zero size makes LateUpdate put the marker at local (0, 0).
eng::Vector2 InGameUI::CanvasSize() const {
  if (const eng::RectTransform* r = _myCanvas.get()) return r->rect().size();
  if (const eng::Canvas* c = canvas_.get()) return c->size();
  return {};
}

void InGameUI::LateUpdate() {
  if (!isVisible) return;
  const eng::Camera* cam = eng::Camera::main();
  eng::Transform* t = thisTrans.get();
  if (!cam || !t) return;
  const eng::Engine& e = eng::Engine::Get();
  const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  // The sizes are divisors below, so a screen without area leaves the marker where it was.
  if (w <= 0 || h <= 0) return;
  // Viewport coordinates: the screen projection measured in fractions of the screen.
  const eng::Vector3 screen = cam->WorldToScreenPoint(targetPos + localOffset, w, h);
  const eng::Vector2 size = CanvasSize();
  // Subtracting 0.5 moves the origin from the screen's corner to its centre. On a 1920-wide screen
  // with an 800-wide canvas, x = 1440 gives (0.75 - 0.5) * 800 = 200 units from the centre.
  t->SetLocalPosition({(screen.x / w - 0.5f) * size.x, (screen.y / h - 0.5f) * size.y, 0});
}

}  // namespace game

/*
 * Maps a canvas to the screen and pushes the layout down its transform tree. The scale and the
 * size in canvas units come from an enabled CanvasScaler, or else are 1 and the screen size.
 * UpdateLayout records the screen size and scale it used, and LayoutOutdated compares them with
 * the current ones.
 */
#include "eng/ui/Canvas.h"

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEventSystem.h"

namespace eng {

Vector2 Canvas::screenSize() const {
  Engine& e = Engine::Get();
  return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

float Canvas::scaleFactor() const {
  const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>();
  if (!s || !s->enabled()) return 1.f;
  return s->ScaleFactorFor(screenSize());
}

Vector2 Canvas::size() const {
  const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>();
  if (!s || !s->enabled()) return screenSize();
  return s->CanvasSizeFor(screenSize());
}

RectFrame Canvas::RootFrame() const {
  float k = scaleFactor();
  Vector2 screen = screenSize();
  Vector2 units = size();
  RectFrame f;
  // This frame is centred: its origin is the middle of the screen and its local rect starts at
  // minus half the size, unlike ScreenToCanvas, which measures from the canvas corner.
  f.origin = screen * 0.5f;
  f.scale = {k, k};
  f.local = Rect(units * -0.5f, units);
  return f;
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas doesn't find itself.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// A pillar-boxed canvas begins where its left bar ends.
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  const float k = scaleFactor();
  // Example: a 1000 by 500 screen and a 400 by 250 canvas at k 2 leave side bars of 100 pixels, so
  // screen x 900 becomes (900 - 100) / 2 = 400.
  return (screen - (screenSize() - size() * k) * 0.5f) / k;
}
Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
  const float k = scaleFactor();
  return canvas * k + (screenSize() - size() * k) * 0.5f;
}

bool Canvas::LayoutOutdated() const { return screenSize() != laidOutScreen_ || scaleFactor() != laidOutScale_; }

void Canvas::UpdateLayout() {
  laidOutScreen_ = screenSize();
  laidOutScale_ = scaleFactor();
  // A root canvas object also carries its frame in its Transform, so the world positions of
  // its elements read as screen pixels.
  if (!transform().parent() && isRootCanvas()) {
    // Depth is carried over, as layout decides only x and y.
    float z = transform().localPosition().z;
    transform().SetLocalPosition({laidOutScreen_.x * 0.5f, laidOutScreen_.y * 0.5f, z});
    transform().SetLocalScale({laidOutScale_, laidOutScale_, 1});
  }
  LayoutChildren(RootFrame(), transform());
}

void Canvas::LayoutChildren(const RectFrame& frame, Transform& t) {
  for (Transform* c : t.children()) {
    // Children without a RectTransform are still descended into, because elements below them may
    // have one.
    if (RectTransform* r = c->gameObject().GetComponent<RectTransform>()) r->ApplyToTransform(frame.local);
    LayoutChildren(RectTransform::ChildFrame(frame, *c), *c);
  }
}

void Canvas::OnEnable() {
  UIEventSystem::Get().RegisterCanvas(*this);
  UpdateLayout();
}

void Canvas::OnDisable() {
  // Find can return null, so disabling also works when there is no event system.
  if (UIEventSystem* s = UIEventSystem::Find()) s->UnregisterCanvas(*this);
}

}  // namespace eng

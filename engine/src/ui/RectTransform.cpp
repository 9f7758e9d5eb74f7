/*
 * Computes where a UI element lies on screen from its anchors, pivot, size delta and anchored
 * position. Frames are built on demand: FrameOf climbs to a root canvas, or to the screen if there
 * is none, and ChildFrame applies one level at a time on the way back. Sync writes the resulting
 * position to the Transform and remembers it in syncedLocal_, which is how a position set by other
 * code is later recognised and taken over.
 */
#include "eng/ui/RectTransform.h"

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/ui/Canvas.h"

namespace eng {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

RectTransform& RectTransform::Create(std::string name, Transform& parent) {
  GameObject& go = GameObject::Create(std::move(name), parent);
  return go.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

// ---------------------------------------------------------------------------------------------
// Frames

RectFrame RectTransform::ScreenFrame() {
  Engine& e = Engine::Get();
  RectFrame f;
  f.local = Rect(0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
  return f;
}

// Recurses through the ancestors, so the cost grows with the depth of the element in the tree.
RectFrame RectTransform::FrameOf(const Transform& t) {
  if (const Canvas* c = t.gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
  RectFrame parent = t.parent() ? FrameOf(*t.parent()) : ScreenFrame();
  return ChildFrame(parent, t);
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent, const Transform& child) {
  const GameObject& go = child.gameObject();
  // A root canvas defines its own frame, so the parent's frame is ignored from here down.
  if (const Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
  Vector3 ls = child.localScale();
  RectFrame f;
  f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  Vector2 pivotPos;
  if (const RectTransform* r = go.GetComponent<RectTransform>()) {
    pivotPos = r->PivotInParent(parent.local);
    Vector2 size = r->SizeIn(parent.local);
    // The frame's origin is the pivot, so the rectangle starts at minus pivot times size: 100 x 40
    // with pivot (0.5, 0.5) starts at (-50, -20).
    f.local = Rect(Mul(r->pivot_, size) * -1.f, size);
  } else {
    pivotPos = XY(child.localPosition());
    // A plain Transform passes its parent's rectangle on unchanged, so elements below it can still
    // anchor to that area.
    f.local = parent.local;
  }
  f.origin = parent.ToScreen(pivotPos);
  return f;
}

// ---------------------------------------------------------------------------------------------
// Placement inside the parent

Vector2 RectTransform::SizeIn(const Rect& parentLocal) const {
  // With equal anchors sizeDelta_ is the size itself; with spread anchors it is added to the
  // anchored span. Parent width 200, anchors 0 to 1 and delta -20 give 180.
  return Mul(parentLocal.size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::AnchorReference(const Rect& parentLocal) const {
  // Parent from -100 to 100 with anchors 0.25 and 0.75 gives an area from -50 to 50; a pivot of
  // 0.5 then refers to 0.
  Vector2 areaMin = parentLocal.min() + Mul(parentLocal.size(), anchorMin_);
  Vector2 areaMax = parentLocal.min() + Mul(parentLocal.size(), anchorMax_);
  // The pivot's point of the anchor area; with sizeDelta spread around the pivot this keeps
  // anchoredPosition the pivot's offset from where it would sit with no delta.
  return Lerp2(areaMin, areaMax, pivot_);
}

// True when the Transform's x or y is no longer what Sync last wrote.
bool RectTransform::MovedFromOutside() const { return XY(transform().localPosition()) != syncedLocal_; }

// An outside move wins until a Sync absorbs it. Otherwise the place is worked out afresh from the
// anchors, so a resized parent takes effect without the Transform being rewritten first.
Vector2 RectTransform::PivotInParent(const Rect& parentLocal) const {
  if (MovedFromOutside()) return XY(transform().localPosition());
  return AnchorReference(parentLocal) + anchoredPosition_;
}

Rect RectTransform::ParentLocalRect() const {
  Transform* p = transform().parent();
  return p ? FrameOf(*p).local : ScreenFrame().local;
}

void RectTransform::Sync(const Rect& parentLocal) {
  Vector2 ref = AnchorReference(parentLocal);
  // Turn the outside position into an anchored offset before it is overwritten below, or the move
  // would be lost.
  if (MovedFromOutside()) anchoredPosition_ = XY(transform().localPosition()) - ref;
  Vector2 local = ref + anchoredPosition_;
  float z = transform().localPosition().z;
  transform().SetLocalPosition({local.x, local.y, z});
  // Remember exactly what was written, or the next check would take this write for an outside
  // move.
  syncedLocal_ = local;
}

void RectTransform::ApplyToTransform() { Sync(ParentLocalRect()); }

Vector2 RectTransform::anchoredPosition() const {
  if (!MovedFromOutside()) return anchoredPosition_;
  return XY(transform().localPosition()) - AnchorReference(ParentLocalRect());
}

// Each setter first takes over an outside move (measured with the settings it replaces), so the
// element stays where that move put it, then writes the new placement.
void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Rect pl = ParentLocalRect();
  if (MovedFromOutside()) Sync(pl);
  anchorMin_ = min;
  anchorMax_ = max;
  // anchoredPosition_ is kept, so the element travels with its anchors: in a parent from 0 to 200,
  // offset 10 moves from 10 to 210 when both anchors go from 0 to 1.
  Sync(pl);
}

void RectTransform::SetPivot(Vector2 v) {
  Rect pl = ParentLocalRect();
  if (MovedFromOutside()) Sync(pl);
  pivot_ = v;
  Sync(pl);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Rect pl = ParentLocalRect();
  if (MovedFromOutside()) Sync(pl);
  sizeDelta_ = v;
  Sync(pl);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  // Declares the current position as synced, so that Sync does not replace the value just set with
  // an outside move.
  syncedLocal_ = XY(transform().localPosition());
  Sync(ParentLocalRect());
}

// Solves SizeIn for the delta: parent width 200, anchors 0 to 1 and a wanted width of 150 give
// -50.
void RectTransform::SetSize(Vector2 size) {
  Rect pl = ParentLocalRect();
  SetSizeDelta(size - Mul(pl.size(), anchorMax_ - anchorMin_));
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

// ---------------------------------------------------------------------------------------------
// Queries

Rect RectTransform::rect() const { return frame().local; }
RectFrame RectTransform::frame() const { return FrameOf(transform()); }

Rect RectTransform::canvasRect() const {
  Rect s = screenRect();
  const Canvas* c = canvas();
  float k = c ? c->scaleFactor() : 1.f;
  if (k <= 0) return s;
  return {s.x / k, s.y / k, s.width / k, s.height / k};
}

// Keeps climbing after the first hit, so the outermost canvas is returned, not the nearest.
Canvas* RectTransform::canvas() const {
  Canvas* top = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
  return top;
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screen) const {
  RectFrame f = frame();
  // An axis scaled to almost nothing cannot be mapped back to a local coordinate.
  if (std::fabs(f.scale.x) < 1e-12f || std::fabs(f.scale.y) < 1e-12f) return std::nullopt;
  return f.ToLocal(screen);
}

}  // namespace eng

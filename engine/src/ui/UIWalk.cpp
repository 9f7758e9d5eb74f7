/*
 * Walks a canvas depth first, working out each child's frame from its parent's and narrowing the
 * clip rectangle on the way down.
 */
#include "ui/UIWalk.h"

#include "eng/core/GameObject.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/RectMask2D.h"
#include "eng/ui/RectTransform.h"

namespace eng {
namespace {

void Visit(GameObject& go, const RectFrame& frame, Rect clip, const std::function<void(const UIVisit&)>& visit) {
  // clip is passed by value, so a mask narrows it for this object and its descendants but not for
  // its siblings.
  if (const RectMask2D* m = go.GetComponent<RectMask2D>(); m && m->enabled()) clip = clip.Intersect(frame.ScreenRect());
  visit(UIVisit{&go, frame, clip});
  for (Transform* c : go.transform().children()) {
    GameObject& child = c->gameObject();
    if (!child.activeInHierarchy()) continue;
    Visit(child, RectTransform::ChildFrame(frame, *c), clip, visit);
  }
}

}  // namespace

void WalkCanvas(const Canvas& canvas, const std::function<void(const UIVisit&)>& visit) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return;
  RectFrame frame = canvas.RootFrame();
  Visit(root, frame, frame.ScreenRect(), visit);
}

}  // namespace eng

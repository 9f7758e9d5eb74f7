#pragma once
// The walk over a canvas's tree in draw order (a parent before its children, children in sibling
// order), skipping inactive objects; each visit carries the object's frame and the clip its
// masks give. Shared by pointer hits and the draw list so both see the same layout.
#include <functional>

#include "eng/ui/Rect.h"

namespace eng {

class Canvas;
class GameObject;

struct UIVisit {
  GameObject* object;
  RectFrame frame;
  Rect clip;  // screen pixels
};

void WalkCanvas(const Canvas& canvas, const std::function<void(const UIVisit&)>& visit);

}  // namespace eng

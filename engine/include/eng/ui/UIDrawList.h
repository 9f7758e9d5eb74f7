#pragma once
// What the UI shows this frame, for the renderer: every live graphic of every enabled root
// canvas, in draw order (later items on top), with its screen rectangle, clip and final colour.
// Building the list changes nothing; the renderer reads each graphic's own data (sprite and
// fill shape, texture and uv rectangle, text and font) through the item's pointer.
#include <vector>

#include "eng/core/Math.h"
#include "eng/ui/Rect.h"

namespace eng {

class Graphic;

struct UIDrawItem {
  const Graphic* graphic = nullptr;  // kind() tells an Image, a RawImage or a Text
  Rect rect;                         // screen pixels, origin bottom-left
  Rect clip;                         // screen pixels; nothing outside it shows
  Vector2 scale{1, 1};               // screen pixels per canvas unit here (font sizes scale by it)
  Color color;                       // the graphic's colour times the tint of its control's state
  int caret = -1;                    // the text of a focused input field: the caret, in characters
};

void CollectDrawList(std::vector<UIDrawItem>& out);

}  // namespace eng

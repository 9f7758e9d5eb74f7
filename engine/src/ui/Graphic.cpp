/*
 * Finds the graphic's rectangle by a component lookup on each call.
 */
#include "eng/ui/Graphic.h"

#include "eng/core/GameObject.h"
#include "eng/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace eng

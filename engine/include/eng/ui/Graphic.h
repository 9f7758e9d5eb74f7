#pragma once
// Something a canvas draws in its element's rectangle: an image, a raw image or a text. A graphic
// with raycastTarget set also catches pointers (an invisible one blocks what lies beneath).
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

class RectTransform;

enum class GraphicKind { Image, RawImage, Text };

class Graphic : public Component {
 public:
  virtual GraphicKind kind() const = 0;

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The element's rectangle; null when the object has no RectTransform (the graphic then fills
  // its parent's rectangle).
  RectTransform* rectTransform() const;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace eng

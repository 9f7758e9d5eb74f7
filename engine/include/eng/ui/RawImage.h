#pragma once
// A texture drawn in the element's rectangle, tinted by the colour; uvRect selects the part of
// the texture shown (0..1 from the bottom-left). Used for pictures made or fetched at run time.
#include <memory>

#include "eng/ui/Graphic.h"
#include "eng/ui/Rect.h"
#include "eng/ui/Texture2D.h"

namespace eng {

class RawImage final : public Graphic {
 public:
  ENG_COMPONENT(RawImage)
  GraphicKind kind() const override { return GraphicKind::RawImage; }

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) { uvRect_ = r; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace eng

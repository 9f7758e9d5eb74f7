#pragma once
// An image: a sprite tinted by the colour, drawn whole (simple), in part (filled) or sliced. A
// filled image shows the fraction fillAmount of itself: a horizontal or vertical strip from the
// fill origin's side, or a radial sweep from the origin's side around the centre. A sliced image
// keeps the sprite's border at its own size (its texture pixels over pixelsPerUnit, in canvas
// units) and stretches the rest between: corners stay round on a panel of any size. Edges that
// do not fit the rectangle shrink in proportion; a sprite without a border draws as simple.
#include <vector>

#include "eng/ui/Graphic.h"
#include "eng/ui/Texture2D.h"

namespace eng {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: horizontal fills from Left (0) or Right (1); vertical from Bottom (0) or Top
// (1); radial sweeps start at Bottom (0), Right (1), Top (2) or Left (3).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
 public:
  ENG_COMPONENT(Image)
  GraphicKind kind() const override { return GraphicKind::Image; }

  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1: above 1 stores 1, below 0 and NaN store 0.
  void SetFillAmount(float amount);

  // The shown part as a polygon in the rectangle's unit square (0..1 from the bottom-left,
  // which is also the sprite's uv within its uv rectangle), to be drawn as a triangle fan from
  // its first point. Empty when nothing shows. Simple and sliced images give the whole square.
  std::vector<Vector2> FillShape() const;

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float fillAmount_ = 1;
};

}  // namespace eng

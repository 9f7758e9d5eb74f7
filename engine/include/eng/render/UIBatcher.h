#pragma once
// Turns the UI draw list into triangles for the GPU, on the CPU: each image, filled image, raw
// image, text glyph and input caret becomes screen-space vertices (pixels, origin bottom-left)
// with texture coordinates and a colour, grouped into batches that share a texture and a clip
// rectangle, in draw order.
//
// Texts wrap at word boundaries to their rectangle's width (a word longer than the width is cut
// between characters), break at '\n', and are placed by their alignment; lines that overflow
// the rectangle's height still show (clipped only by masks). Best fit picks the largest whole
// size in its range at which the wrapped text fits both ways, else the smallest.
#include <cstdint>
#include <string>
#include <vector>

#include "eng/core/Math.h"
#include "eng/render/Font.h"
#include "eng/render/SpriteLibrary.h"
#include "eng/ui/UIDrawList.h"

namespace eng {

struct UIVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;        // 0..1 from the bottom-left of the batch's texture
  Color color;
};

struct UIBatch {
  std::shared_ptr<const Texture2D> texture;  // null: untextured (a white texel)
  Rect clip;                                 // screen pixels
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool minified = false;  // some shape shows the texture smaller than its own pixels
};

// The laid-out glyphs of one text, in screen pixels.
struct TextLayout {
  struct Glyph {
    Rect rect;  // screen pixels
    Rect uv;    // in the font atlas
    int index;  // character (code point) index in the text
  };
  std::vector<Glyph> glyphs;
  int pixelSize = 0;  // the size drawn, after scale and best fit
  int lineCount = 0;
  Vector2 size;  // the extent of the text block, pixels
  Rect caret;    // where the caret goes for `caretIndex` (empty without one)
};

class UIBatcher {
 public:
  UIBatcher() = default;

  FontLibrary& fonts() { return fonts_; }

  // Rebuilds the geometry for this frame's list. `time` (seconds) drives the caret's blink.
  void Build(const std::vector<UIDrawItem>& items, SpriteLibrary& sprites, double time);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }
  // Shapes emitted this frame: image and raw-image rectangles or fill shapes, glyphs, carets.
  int shapeCount() const { return shapes_; }

  // The layout of one text in a rectangle at a screen scale (pixels per canvas unit); caretIndex
  // -1 asks for no caret.
  TextLayout Layout(const Text& text, const Rect& rect, Vector2 scale, int caretIndex = -1);

  // The caret blinks: shown for the first half of every `kCaretBlinkPeriod` seconds.
  static constexpr double kCaretBlinkPeriod = 1.0;

 private:
  void AddImage(const UIDrawItem& item, SpriteLibrary& sprites);
  // A sliced image: up to nine quads, the corners at the border's size, the edges and the
  // middle stretched.
  void AddSliced(const Sprite& sprite, const std::shared_ptr<const Texture2D>& texture, const Rect& rect,
                 const UIDrawItem& item);
  void AddRawImage(const UIDrawItem& item);
  void AddText(const UIDrawItem& item, bool caretOn);
  // A polygon in the unit square of `rect` (a triangle fan from its first point), its uv mapped
  // into `uv`.
  void AddFan(const std::vector<Vector2>& unit, const Rect& rect, const Rect& uv, Color color,
              const std::shared_ptr<const Texture2D>& texture, const Rect& clip);
  void AddQuad(const Rect& rect, const Rect& uv, Color color, const std::shared_ptr<const Texture2D>& texture,
               const Rect& clip);
  void Use(const std::shared_ptr<const Texture2D>& texture, const Rect& clip);

  FontLibrary fonts_;
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
  int shapes_ = 0;
};

}  // namespace eng

/*
 * Turns a frame's UI items into one vertex and index array, cut into batches that share a texture
 * and a clip rectangle. Build walks the items in order and hands each to an Add method by its
 * kind; these all end in AddFan, which opens or continues a batch through Use. Text first goes
 * through Layout, which decodes it, breaks it into lines, places glyphs from the font atlas and
 * finds the caret. Coordinates are pixels with y growing upwards. Placing a glyph can restart the
 * shared atlas, so Build may run the whole list again.
 */
#include "eng/render/UIBatcher.h"

#include <algorithm>
#include <cmath>

#include "eng/ui/Graphic.h"
#include "eng/ui/Image.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/Text.h"

namespace eng {
namespace {

// Malformed bytes read as U+FFFD, one per bad byte, so a broken text still shows where it broke.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte gives -1. A
    // sequence that would run past the end is bad as well, which keeps the reads below in range.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte keeps its payload bits and each following byte adds six: E2 82 AC starts as 2,
    // becomes 0x82 and ends as 0x20AC.
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is given up, so the next one is decoded on its own: C3 41 reads as
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// One laid-out line: characters [begin, end) of the text, its drawn width (trailing blanks left
// out) and each character's pen position from the line's start.
struct Line {
  size_t begin = 0, end = 0;
  float width = 0;
};

// The result of Wrap. It holds at least one line, even for an empty text, which Layout needs when
// it subtracts one from the line count.
struct Wrapped {
  std::vector<Line> lines;
  std::vector<float> penX;  // per character, from its line's start
  std::vector<int> lineOf;  // per character
  bool cut = false;         // a word had to break between characters
  float widest = 0;
};

Wrapped Wrap(const FontFace& face, const std::u32string& text, float px, float maxWidth) {
  Wrapped w;
  w.penX.assign(text.size(), 0);
  w.lineOf.assign(text.size(), 0);
  const bool wraps = maxWidth > 0;
  size_t start = 0;
  while (true) {
    Line line;
    line.begin = start;
    float pen = 0, inked = 0;
    size_t lastBreak = std::string::npos;  // first character after the last blank
    float inkedAtBreak = 0;
    size_t i = start;
    bool newline = false;
    for (; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U'\n') {
        newline = true;
        break;
      }
      if (i > start) pen += face.Kerning(text[i - 1], c, px);
      const float advance = face.Advance(c, px);
      // Blanks may hang over the edge without wrapping. Asking for i > start leaves a wrapped line
      // at least one character, so the loop advances even when a single glyph is wider than
      // maxWidth.
      if (wraps && !IsSpace(c) && pen + advance > maxWidth + 0.5f && i > start) {
        if (lastBreak != std::string::npos && lastBreak > start) {
          i = lastBreak;
          inked = inkedAtBreak;
        } else {
          w.cut = true;
        }
        break;
      }
      w.penX[i] = pen;
      w.lineOf[i] = static_cast<int>(w.lines.size());
      pen += advance;
      if (!IsSpace(c)) inked = pen;
      if (IsSpace(c)) {
        lastBreak = i + 1;
        inkedAtBreak = inked;
      }
    }
    line.end = i;
    line.width = inked;
    w.widest = std::max(w.widest, inked);
    w.lines.push_back(line);
    if (i >= text.size()) break;
    if (newline) {
      // The newline is not drawn, but a caret in front of it needs a position: the end of this
      // line.
      w.penX[i] = pen;
      w.lineOf[i] = static_cast<int>(w.lines.size()) - 1;
      start = i + 1;
    } else {
      start = i;
      // The blanks where a line wrapped belong to neither line's ink.
      while (start < text.size() && IsSpace(text[start])) {
        w.penX[start] = pen;
        w.lineOf[start] = static_cast<int>(w.lines.size()) - 1;
        ++start;
      }
    }
    for (size_t k = line.begin; k < line.end; ++k) w.lineOf[k] = static_cast<int>(w.lines.size()) - 1;
  }
  return w;
}

bool IsLeft(TextAnchor a) {
  return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft;
}
bool IsRight(TextAnchor a) {
  return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}
bool IsUpper(TextAnchor a) {
  return a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight;
}
bool IsLower(TextAnchor a) {
  return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight;
}

}  // namespace

TextLayout UIBatcher::Layout(const Text& text, const Rect& rect, Vector2 scale, int caretIndex) {
  TextLayout out;
  const FontFace* face = fonts_.Face(text.font(), text.fontStyle());
  if (!face) return out;
  const std::u32string chars = DecodeUtf8(text.text());
  const float unit = std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1.f;
  // Sizes become whole pixels after scaling, never below 1: size 14 at a scale of 1.5 gives 21. A
  // scale of 0 counts as 1.
  auto pixels = [&](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * unit))); };
  // Reaches from the first line's ascent to the last line's descent; lineSpacing stretches only
  // the steps between lines, so a single line ignores it.
  auto blockHeight = [&](const FontFace& f, int px, size_t lines) {
    const float p = static_cast<float>(px);
    return (f.Ascent(p) - f.Descent(p)) + static_cast<float>(lines - 1) * f.LineHeight(p) * text.lineSpacing();
  };

  int px = pixels(text.fontSize());
  Wrapped wrapped;
  if (text.bestFit()) {
    bool found = false;
    // Sizes are tried from the largest down, so the first that fits is the best. A size that has
    // to cut a word is refused even if its height fits. When none passes, the smallest is used and
    // may spill out.
    for (int size = text.bestFitMaxSize(); size >= text.bestFitMinSize(); --size) {
      int p = pixels(size);
      Wrapped w = Wrap(*face, chars, static_cast<float>(p), rect.width);
      if (!w.cut && w.widest <= rect.width + 0.5f && blockHeight(*face, p, w.lines.size()) <= rect.height + 0.5f) {
        px = p;
        wrapped = std::move(w);
        found = true;
        break;
      }
    }
    if (!found) {
      px = pixels(text.bestFitMinSize());
      wrapped = Wrap(*face, chars, static_cast<float>(px), rect.width);
    }
  } else {
    wrapped = Wrap(*face, chars, static_cast<float>(px), rect.width);
  }

  const float p = static_cast<float>(px);
  const float ascent = face->Ascent(p), descent = face->Descent(p);
  const float lineStep = face->LineHeight(p) * text.lineSpacing();
  const float height = blockHeight(*face, px, wrapped.lines.size());
  const TextAnchor a = text.alignment();
  // The y of the block's top edge. For a rectangle from 0 to 100, a height of 40 and an ascent of
  // 15, middle alignment gives a top of 70 and a first baseline of 55.
  float top = IsUpper(a) ? rect.yMax() : IsLower(a) ? rect.yMin() + height : rect.center().y + height * 0.5f;
  std::vector<float> lineX(wrapped.lines.size());
  std::vector<float> baseline(wrapped.lines.size());
  for (size_t l = 0; l < wrapped.lines.size(); ++l) {
    const float w = wrapped.lines[l].width;
    const float x = IsLeft(a) ? rect.xMin() : IsRight(a) ? rect.xMax() - w : rect.center().x - w * 0.5f;
    // Whole pixels keep the glyphs sharp.
    lineX[l] = std::round(x);
    baseline[l] = std::round(top - ascent - static_cast<float>(l) * lineStep);
  }

  for (size_t l = 0; l < wrapped.lines.size(); ++l) {
    const Line& line = wrapped.lines[l];
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = chars[i];
      if (IsSpace(c)) continue;
      const AtlasGlyph& g = fonts_.Glyph(*face, c, px);
      if (g.empty) continue;
      const float gx = lineX[l] + std::round(wrapped.penX[i]) + g.x0;
      out.glyphs.push_back({Rect(gx, baseline[l] + g.y0, g.width, g.height), g.uv, static_cast<int>(i)});
    }
  }
  out.pixelSize = px;
  out.lineCount = static_cast<int>(wrapped.lines.size());
  out.size = {wrapped.widest, height};

  if (caretIndex >= 0) {
    // caretIndex counts decoded characters, not bytes, and is held to the end of the text. Before
    // a character the caret takes that character's pen position.
    const size_t k = std::min(static_cast<size_t>(caretIndex), chars.size());
    size_t l = 0;
    float x = 0;
    if (k < chars.size()) {
      l = static_cast<size_t>(wrapped.lineOf[k]);
      x = wrapped.penX[k];
    } else if (!chars.empty()) {
      const size_t last = chars.size() - 1;
      l = static_cast<size_t>(wrapped.lineOf[last]);
      // Past the last character the caret follows its advance, but after a final newline it goes
      // to the start of the empty last line.
      x = chars[last] == U'\n' ? 0.f : wrapped.penX[last] + face->Advance(chars[last], p);
      if (chars[last] == U'\n') l = wrapped.lines.size() - 1;
    }
    l = std::min(l, wrapped.lines.size() - 1);
    const float width = std::max(1.f, std::round(p / 16.f));
    out.caret = Rect(lineX[l] + std::round(x), baseline[l] + descent, width, ascent - descent);
  }
  return out;
}

void UIBatcher::Use(const std::shared_ptr<const Texture2D>& texture, const Rect& clip) {
  // Only the newest batch may be continued. Joining an earlier one would draw this shape beneath
  // those added since.
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().clip == clip) return;
  UIBatch b;
  b.texture = texture;
  b.clip = clip;
  b.firstIndex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(std::move(b));
}

// unit holds points of a 0..1 square, mapped alike onto rect and uv, so a partly filled shape
// shows the matching part of the picture. The triangles all start at the first point, so the whole
// outline must be visible from it: four points give 0 1 2 and 0 2 3.
void UIBatcher::AddFan(const std::vector<Vector2>& unit, const Rect& rect, const Rect& uv, Color color,
                       const std::shared_ptr<const Texture2D>& texture, const Rect& clip) {
  if (unit.size() < 3) return;
  Use(texture, clip);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (Vector2 u : unit)
    vertices_.push_back({{rect.x + u.x * rect.width, rect.y + u.y * rect.height},
                         {uv.x + u.x * uv.width, uv.y + u.y * uv.height},
                         color});
  for (uint32_t i = 1; i + 1 < unit.size(); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
  UIBatch& batch = batches_.back();
  batch.indexCount = static_cast<uint32_t>(indices_.size()) - batch.firstIndex;
  // A pixel of slack, for rectangles that come out a rounding short of the picture's size.
  if (texture && (std::fabs(rect.width) + 1 < std::fabs(uv.width) * static_cast<float>(texture->width()) ||
                  std::fabs(rect.height) + 1 < std::fabs(uv.height) * static_cast<float>(texture->height())))
    batch.minified = true;
  ++shapes_;
}

void UIBatcher::AddQuad(const Rect& rect, const Rect& uv, Color color, const std::shared_ptr<const Texture2D>& texture,
                        const Rect& clip) {
  static const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AddFan(kSquare, rect, uv, color, texture, clip);
}

void UIBatcher::AddImage(const UIDrawItem& item, SpriteLibrary& sprites) {
  const auto& image = static_cast<const Image&>(*item.graphic);
  std::shared_ptr<const Texture2D> texture = sprites.Resolve(image.sprite());
  if (texture && texture->empty()) texture = nullptr;
  const Rect uv = texture ? image.sprite().uv : Rect(0, 0, 1, 1);
  Rect r = item.rect;
  if (image.preserveAspect() && texture && uv.width > 0 && uv.height > 0 && !r.empty()) {
    const float aspect =
        (static_cast<float>(texture->width()) * uv.width) / (static_cast<float>(texture->height()) * uv.height);
    // The box shrinks around its centre and never grows: a 200 by 100 picture has aspect 2, so a
    // 100 by 100 box keeps its width and becomes 50 high.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.center().x - w * 0.5f, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.center().y - h * 0.5f, r.width, h);
    }
  }
  if (image.type() == ImageType::Sliced && texture && !image.sprite().border.empty()) {
    AddSliced(image.sprite(), texture, r, item);
    return;
  }
  AddFan(image.FillShape(), r, uv, item.color, texture, item.clip);
}

void UIBatcher::AddSliced(const Sprite& sprite, const std::shared_ptr<const Texture2D>& texture, const Rect& rect,
                          const UIDrawItem& item) {
  const Rect& uv = sprite.uv;
  const float inL = std::max(sprite.border.left, 0.f), inR = std::max(sprite.border.right, 0.f);
  const float inB = std::max(sprite.border.bottom, 0.f), inT = std::max(sprite.border.top, 0.f);
  // The border on the screen: its texels at the sprite's density, in canvas units, then pixels.
  const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.f;
  // A border of 8 texels at 2 pixels per unit and a scale of 3 is 12 pixels wide.
  float left = inL / ppu * item.scale.x, right = inR / ppu * item.scale.x;
  float bottom = inB / ppu * item.scale.y, top = inT / ppu * item.scale.y;
  // Opposite borders that do not fit shrink by one factor until they meet: 12 and 12 in a width of
  // 18 become 9 and 9, which leaves no middle column.
  if (left + right > rect.width && left + right > 0) {
    const float k = rect.width / (left + right);
    left *= k, right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0) {
    const float k = rect.height / (bottom + top);
    bottom *= k, top *= k;
  }
  const float texW = static_cast<float>(texture->width()), texH = static_cast<float>(texture->height());
  // Screen and texture are cut separately, so the corners keep the border's size while the edges
  // stretch one way and the middle both ways.
  const float xs[4] = {rect.x, rect.x + left, rect.xMax() - right, rect.xMax()};
  const float ys[4] = {rect.y, rect.y + bottom, rect.yMax() - top, rect.yMax()};
  const float us[4] = {uv.x, uv.x + inL / texW, uv.xMax() - inR / texW, uv.xMax()};
  const float vs[4] = {uv.y, uv.y + inB / texH, uv.yMax() - inT / texH, uv.yMax()};
  const int shapesBefore = shapes_;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const Rect piece = Rect::MinMax(xs[col], ys[row], xs[col + 1], ys[row + 1]);
      if (piece.width <= 0 || piece.height <= 0) continue;
      AddQuad(piece, Rect::MinMax(us[col], vs[row], us[col + 1], vs[row + 1]), item.color, texture, item.clip);
    }
  shapes_ = std::min(shapes_, shapesBefore + 1);  // one image, however many pieces
}

void UIBatcher::AddRawImage(const UIDrawItem& item) {
  const auto& raw = static_cast<const RawImage&>(*item.graphic);
  std::shared_ptr<const Texture2D> texture = raw.texture();
  if (texture && texture->empty()) texture = nullptr;
  AddQuad(item.rect, texture ? raw.uvRect() : Rect(0, 0, 1, 1), item.color, texture, item.clip);
}

void UIBatcher::AddText(const UIDrawItem& item, bool caretOn) {
  const auto& text = static_cast<const Text&>(*item.graphic);
  TextLayout layout = Layout(text, item.rect, item.scale, caretOn ? item.caret : -1);
  // Fetched after Layout, since placing the glyphs may have restarted the atlas.
  const std::shared_ptr<const Texture2D> atlas = fonts_.atlas();
  for (const TextLayout::Glyph& g : layout.glyphs) AddQuad(g.rect, g.uv, item.color, atlas, item.clip);
  if (caretOn && item.caret >= 0 && !layout.caret.empty()) {
    Color c = item.color;
    // A faint or fully transparent text still gets a caret that can be seen.
    c.a = std::max(c.a, 0.75f);
    AddQuad(layout.caret, {0, 0, 1, 1}, c, nullptr, item.clip);
  }
}

void UIBatcher::Build(const std::vector<UIDrawItem>& items, SpriteLibrary& sprites, double time) {
  const double phase = std::fmod(std::max(time, 0.0), kCaretBlinkPeriod);
  const bool caretOn = phase < kCaretBlinkPeriod * 0.5;
  // A full atlas starts over mid-frame (grown, or emptied once it is at its largest), which
  // strands the glyphs placed before; another pass places them all in the fresh atlas. Growing
  // from the first size to the largest takes two restarts, and a frame that fills even the
  // largest one more: past that a frame's texts cannot all fit and the last pass stands.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int resets = fonts_.atlasResets();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    shapes_ = 0;
    for (const UIDrawItem& item : items) {
      if (!item.graphic || item.clip.empty()) continue;
      // A text may spill out of its rectangle, so only pictures are dropped by their own.
      if (item.graphic->kind() != GraphicKind::Text && item.rect.Intersect(item.clip).empty()) continue;
      const bool caret = caretOn && item.caret >= 0;
      // A transparent item is still needed while it carries a lit caret.
      if (item.color.a <= 0 && !caret) continue;
      switch (item.graphic->kind()) {
        case GraphicKind::Image: AddImage(item, sprites); break;
        case GraphicKind::RawImage: AddRawImage(item); break;
        case GraphicKind::Text: AddText(item, caretOn); break;
      }
    }
    // No restart during this pass means that the glyphs placed in it all lie in the current atlas.
    if (fonts_.atlasResets() == resets) break;
  }
}

}  // namespace eng

#pragma once
// A picture held in memory: width x height pixels of RGBA, 8 bits a channel, rows from the
// bottom up (row 0 is the bottom row, as the screen's y axis). A picture of alpha alone under
// white (a font's glyphs) keeps one byte a pixel. Engine data shared by pointer
// between the components that show it; the renderer uploads it and uploads again when the
// revision changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/core/Math.h"
#include "eng/ui/Rect.h"

namespace eng {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

class Texture2D {
 public:
  Texture2D() = default;
  // A texture of the given size, every pixel `fill`. Sizes below zero count as zero.
  Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});

  static std::shared_ptr<Texture2D> Make(int width, int height, Color32 fill = {255, 255, 255, 255}) {
    return std::make_shared<Texture2D>(width, height, fill);
  }
  // White with its picture in alpha, one byte a pixel: reads as {255, 255, 255, a}, and SetPixel
  // and Reinitialize keep only the alpha they are given. SetPixels makes it an RGBA picture.
  static std::shared_ptr<Texture2D> MakeAlpha(int width, int height, uint8_t alpha = 0);
  bool alphaOnly() const { return alphaOnly_; }
  // An RGBA picture painted when its pixels are first needed (read, changed or uploaded), not
  // before: `paint` gives width * height * 4 bytes, bottom row first (a wrong length reads as
  // clear). Its size is known at once; a program that never draws it never paints it.
  static std::shared_ptr<Texture2D> MakePainted(int width, int height, std::function<std::vector<uint8_t>()> paint);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Bumped by every change of size or pixels.
  uint64_t revision() const { return revision_; }

  // width * height * 4 bytes (1 for an alpha picture), bottom row first; empty once dropped.
  const std::vector<uint8_t>& pixels() const {
    if (paint_) Paint();
    return pixels_;
  }

  // A picture that only the renderer reads may let its pixels go once they are on the GPU: it
  // keeps its size and revision, reads as clear and ignores SetPixel; SetPixels and Reinitialize
  // give it pixels again. The renderer has one upload per picture, so a renderer started after
  // the drop has nothing to upload.
  void SetDropPixelsOnceUploaded(bool on) { dropOnceUploaded_ = on; }
  bool dropPixelsOnceUploaded() const { return dropOnceUploaded_; }
  bool pixelsDropped() const { return !empty() && pixels_.empty() && !paint_; }
  // The renderer's word that the pixels are uploaded: drops them if the picture allows it.
  void Uploaded() const;

  // Outside the texture reads as clear and writes nothing.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // Replaces size and pixels; false (and nothing changes) when `rgba` is not width * height * 4
  // bytes long.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // New size, every pixel `fill`.
  void Reinitialize(int width, int height, Color32 fill = {0, 0, 0, 0});

 private:
  void Paint() const;  // runs the pending painter once

  std::string name_;
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;                  // dropped through Uploaded(), which changes no picture
  mutable std::function<std::vector<uint8_t>()> paint_;  // set until the pixels are first needed
  uint64_t revision_ = 0;
  bool dropOnceUploaded_ = false;
  bool alphaOnly_ = false;
};

// The edges of a sprite that a sliced image keeps at their own size, in texture pixels from each
// side of the sprite's part of the texture.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;

  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const SpriteBorder&) const = default;
};

// What an image shows: a named sprite of the game's art (the renderer resolves the name) or, when
// `texture` is set, that texture. `uv` selects the part of the texture, 0..1 from the bottom-left.
// `border` and `pixelsPerUnit` (texture pixels per canvas unit) size a sliced image's edges.
struct Sprite {
  Sprite() = default;
  Sprite(std::string name, std::shared_ptr<const Texture2D> texture, Rect uv = {0, 0, 1, 1}, SpriteBorder border = {},
         float pixelsPerUnit = 1)
      : name(std::move(name)), texture(std::move(texture)), uv(uv), border(border), pixelsPerUnit(pixelsPerUnit) {}

  std::string name;
  std::shared_ptr<const Texture2D> texture;
  Rect uv{0, 0, 1, 1};
  SpriteBorder border;
  float pixelsPerUnit = 1;

  bool empty() const { return name.empty() && !texture; }
  bool operator==(const Sprite& o) const {
    return name == o.name && texture == o.texture && uv == o.uv && border == o.border &&
           pixelsPerUnit == o.pixelsPerUnit;
  }
};

}  // namespace eng

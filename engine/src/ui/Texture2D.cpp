/*
 * Stores pixels in memory, as four bytes each or as alpha alone, and raises revision_ when they
 * change. A painted texture keeps a callback instead and runs it at the first pixel access. Pixels
 * may be dropped after upload, so the accessors have to cope with an empty buffer.
 */
#include "eng/ui/Texture2D.h"

#include <algorithm>

namespace eng {

Texture2D::Texture2D(int width, int height, Color32 fill) { Reinitialize(width, height, fill); }

std::shared_ptr<Texture2D> Texture2D::MakeAlpha(int width, int height, uint8_t alpha) {
  auto t = std::make_shared<Texture2D>();
  // Set before Reinitialize, which sizes the buffer by it: one byte per pixel instead of four.
  t->alphaOnly_ = true;
  t->Reinitialize(width, height, {255, 255, 255, alpha});
  return t;
}

std::shared_ptr<Texture2D> Texture2D::MakePainted(int width, int height, std::function<std::vector<uint8_t>()> paint) {
  auto t = std::make_shared<Texture2D>();
  t->width_ = std::max(width, 0);
  t->height_ = std::max(height, 0);
  t->paint_ = std::move(paint);
  ++t->revision_;
  return t;
}

void Texture2D::Paint() const {
  std::function<std::vector<uint8_t>()> paint = std::move(paint_);
  // Cleared before the callback runs, so a paint function that reads this texture does not start
  // itself again.
  paint_ = nullptr;
  std::vector<uint8_t> rgba = paint();
  const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  // A result of the wrong size is replaced by transparent black, which keeps the index arithmetic
  // in the accessors within the buffer.
  if (rgba.size() != size) rgba.assign(size, 0);
  pixels_ = std::move(rgba);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (paint_) Paint();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {};
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  if (alphaOnly_) return {255, 255, 255, pixels_[at]};
  // At width 4, pixel (1, 2) is number 9 and starts at byte 36.
  const size_t i = at * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (paint_) Paint();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  if (alphaOnly_) {
    pixels_[at] = c.a;
    ++revision_;
    return;
  }
  const size_t i = at * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
  ++revision_;
}

// Both checks come before any change, so a refused call leaves the texture as it was. Success
// cancels a pending paint and switches an alpha-only texture to four bytes per pixel.
bool Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width < 0 || height < 0) return false;
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  paint_ = nullptr;
  alphaOnly_ = false;
  ++revision_;
  return true;
}

void Texture2D::Uploaded() const {
  if (!dropOnceUploaded_) return;
  pixels_.clear();
  // clear() alone keeps the capacity. From here on GetPixel returns a default colour and SetPixel
  // does nothing until the buffer is refilled.
  pixels_.shrink_to_fit();
}

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  paint_ = nullptr;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  if (alphaOnly_) {
    pixels_.assign(count, fill.a);
    ++revision_;
    return;
  }
  pixels_.resize(count * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
  ++revision_;
}

}  // namespace eng

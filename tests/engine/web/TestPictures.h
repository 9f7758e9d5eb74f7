#pragma once
// Test pictures for the web layer: PNG and JPEG files encoded in memory. Header-only so the
// engine and the game tests both use it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/ui/Texture2D.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace web_test {
namespace {

// Pictures for tests. `pixel(x, y)` gives the colour of column x of row y, row 0 at the top as
// image files store them.
using PixelFn = std::function<eng::Color32(int x, int y)>;

inline std::vector<uint8_t> Rgba(int w, int h, const PixelFn& pixel) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      eng::Color32 c = pixel(x, y);
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = c.a;
    }
  return px;
}

inline void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string MakePng(int w, int h, const PixelFn& pixel, int channels = 4) {
  std::vector<uint8_t> rgba = Rgba(w, h, pixel);
  std::vector<uint8_t> px;
  for (size_t i = 0; i < rgba.size(); i += 4)
    for (int c = 0; c < channels; ++c) px.push_back(rgba[i + static_cast<size_t>(c)]);
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, w, h, channels, px.data(), w * channels);
  return out;
}

inline std::string MakeJpeg(int w, int h, const PixelFn& pixel) {
  std::vector<uint8_t> rgba = Rgba(w, h, pixel);
  std::string out;
  stbi_write_jpg_to_func(AppendBytes, &out, w, h, 4, rgba.data(), 95);
  return out;
}

}  // namespace
}  // namespace web_test

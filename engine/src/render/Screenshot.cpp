/*
 * Writes RGBA pixels stored bottom row first as a PNG, and logs the reason before returning false
 * on failure.
 */
#include "eng/render/Screenshot.h"

#include <algorithm>

#include "eng/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The sign checks come first because a negative int would turn into a huge size_t. Both sides
  // are widened before the multiplication so that a large picture cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("[render] cannot write " + path + ": the pixels do not match " + std::to_string(width) + "x" +
               std::to_string(height));
    return false;
  }
  // A PNG stores its top row first.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(rgba.size());
  for (size_t row = 0; row < static_cast<size_t>(height); ++row)
    std::copy_n(rgba.data() + (static_cast<size_t>(height) - 1 - row) * stride, stride, flipped.data() + row * stride);
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
    Log::Error("[render] cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng

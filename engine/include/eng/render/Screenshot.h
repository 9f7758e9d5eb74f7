#pragma once
// Writing pictures: RGBA pixels, 8 bits a channel, to a PNG file (with stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// `rgba` holds width * height * 4 bytes, bottom row first (as the screen and Texture2D keep them);
// the file shows row 0 at the bottom. False (logged) when the size does not match or the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng

#pragma once
// Turns downloaded PNG or JPEG bytes into a texture (RGBA, bottom row first). Built for data from
// the network: only those two formats are read (libpng and libjpeg-turbo, both hardened against
// hostile files), the signature is checked before any decoding, the size in the file's header is
// checked against a cap before the pixels are allocated, a JPEG may not hold an absurd number of
// progressive scans, and a damaged file yields an error text, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "eng/ui/Texture2D.h"

namespace eng {

struct ImageDecodeResult {
  std::shared_ptr<Texture2D> texture;  // set on success
  std::string error;                   // why not, otherwise
  explicit operator bool() const { return texture != nullptr; }
};

class ImageDecoder {
 public:
  static constexpr int kDefaultMaxDimension = 2048;
  // More scans than any real progressive JPEG has; a file with more is built to burn time.
  static constexpr int kMaxJpegScans = 100;

  // Width and height must each be 1..maxDimension.
  static ImageDecodeResult Decode(const uint8_t* data, size_t size, int maxDimension = kDefaultMaxDimension);
  static ImageDecodeResult Decode(const std::string& bytes, int maxDimension = kDefaultMaxDimension) {
    return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), maxDimension);
  }
  // "png", "jpeg" or empty, from the first bytes alone.
  static const char* Sniff(const uint8_t* data, size_t size);
};

}  // namespace eng

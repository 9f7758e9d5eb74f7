// Bytes as a downloaded picture (the cross-promotion image): decoded to a texture within the size
// cap, or refused with a reason.
#include <cstddef>
#include <cstdint>

#include "eng/core/Log.h"
#include "web/ImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small cap keeps each input quick; the default one is checked the same way.
  const eng::ImageDecodeResult image = eng::ImageDecoder::Decode(data, size, 256);
  if (!image) {
    if (image.error.empty()) __builtin_trap();
  } else {
    const int w = image.texture->width(), h = image.texture->height();
    if (w < 1 || h < 1 || w > 256 || h > 256) __builtin_trap();
    if (image.texture->pixels().size() != static_cast<size_t>(w) * h * 4) __builtin_trap();
  }
  (void)eng::ImageDecoder::Sniff(data, size);
  return 0;
}

// Bytes as content/build_settings.json: read, or refused with the file's name (and, for bad JSON,
// the line and column).
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/core/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const eng::BuildSettings::LoadResult read = eng::BuildSettings::Parse(text, "build_settings.json");
  if (read.settings) {
    if (!read.error.empty()) __builtin_trap();
    (void)read.settings->Get("crossPromotionBaseUrl");
  } else if (read.error.rfind("build_settings.json", 0) != 0) {
    __builtin_trap();
  }
  return 0;
}

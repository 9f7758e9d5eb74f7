#pragma once
// Names of animator parameters and states are compared as 32-bit hashes. The hash is constexpr so
// that callers keep their ids in constants and the per-frame path never hashes a string.
#include <cstdint>
#include <string_view>

namespace eng {

// FNV-1a over the bytes of the name.
constexpr int AnimatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace eng

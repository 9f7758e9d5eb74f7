/*
 * Draws pseudo-random numbers from four 64-bit words of state. Seed expands one number into them,
 * Next advances them, and the other draws build on Next, so the same seed and the same calls
 * repeat the same sequence.
 */
#include "eng/core/Random.h"

#include <utility>

namespace eng {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t RandomGenerator::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomGenerator::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  // Both ends are included. The 64-bit arithmetic is needed because the full int range holds
  // 4294967296 values, one more than 32 bits can count.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // Rejection keeps the draw unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float RandomGenerator::Value() {
  // 24 random bits over [0, 2^24], so 1 itself can come out.
  uint64_t r = Next() >> 39;  // 25 bits
  uint32_t v = static_cast<uint32_t>(r % ((1u << 24) + 1));
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float RandomGenerator::Range(float a, float b) {
  if (a > b) std::swap(a, b);
  float v = a + (b - a) * Value();
  // Rounding in the line above can land just past b.
  return v > b ? b : v;
}

Vector2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    float x = Range(-1.f, 1.f), y = Range(-1.f, 1.f);
    if (x * x + y * y <= 1.f) return {x, y};
  }
}

}  // namespace eng

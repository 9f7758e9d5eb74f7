#pragma once
// Seeded random numbers. Whole-number and amount ranges both include both ends.
#include <cstdint>

#include "eng/core/Math.h"

namespace eng {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // A whole number from a to b, both included (either order).
  int Range(int a, int b);
  // An amount from a to b, both included (either order).
  float Range(float a, float b);
  // An amount from 0 to 1, both included.
  float Value();
  // A uniform point inside the unit circle.
  Vector2 InsideUnitCircle();

 private:
  uint64_t s_[4];
};

}  // namespace eng

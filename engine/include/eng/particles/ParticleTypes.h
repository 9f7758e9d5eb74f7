#pragma once
// The settings and the live particles of a particle system, as plain values.
#include <vector>

#include "eng/core/Math.h"
#include "eng/core/Random.h"

namespace eng {

// A value drawn between two constants (both included); one constant when they are equal.
struct ParticleRange {
  float min = 0, max = 0;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float v) : min(v), max(v) {}  // a constant is a range of one value
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
};

// A colour drawn between two colours (one when they are equal).
struct ParticleColorRange {
  Color a = Color::White(), b = Color::White();
  constexpr ParticleColorRange() = default;
  constexpr ParticleColorRange(Color c) : a(c), b(c) {}  // one colour is a range of one
  constexpr ParticleColorRange(Color from, Color to) : a(from), b(to) {}
  Color Draw(RandomGenerator& rng) const {
    if (a == b) return a;
    float t = rng.Value();
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

enum class ParticleSpace {
  Local,  // particles move with the system's transform
  World,  // particles stay where they were emitted
};

struct ParticleMainSettings {
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  ParticleRange startSize{1};
  ParticleColorRange startColor{Color::White()};
  // Scales the downward pull of 9.81 units per second squared.
  float gravityModifier = 0;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  // Scene-built effects are started by the code that wants them, so this is off unless asked.
  bool playOnAwake = false;
  // 0 draws a new seed from the engine's seed each time the system starts; any other value
  // makes every start emit the same particles.
  uint64_t randomSeed = 0;
};

// `count` particles at `time` seconds into the cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0;
  int count = 30;
  int cycles = 1;
  float interval = 0.01f;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
  Point,       // from the origin along the system's forward (+z)
  Sphere,      // from inside a sphere, outward in every direction
  Hemisphere,  // as Sphere, the forward half only
  Cone,        // from a disc across forward, spreading by up to `angle` degrees around it
};

struct ParticleShapeSettings {
  ParticleShapeType type = ParticleShapeType::Cone;
  float angle = 25;  // degrees, for Cone
  float radius = 1;  // for Sphere, Hemisphere and Cone
};

// What a renderer needs from the system; only the switch exists until drawing comes.
struct ParticleRendererSettings {
  bool enabled = true;
};

struct Particle {
  Vector3 position{};  // in the simulation space
  Vector3 velocity{};  // units per second, in the simulation space
  float size = 1;
  Color color = Color::White();
  float startLifetime = 1;
  float remainingLifetime = 1;
};

}  // namespace eng

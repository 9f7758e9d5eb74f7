#pragma once
// Particle systems as camera-facing squares, on the CPU: each live particle of a drawn system
// (active, enabled, its renderer on, its layer shown) becomes two triangles of its size around its
// world position, turned to face the camera, furthest first so blending layers them right. A
// particle fades out over the last fifth of its life instead of vanishing at once.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ParticleSystem;

struct ParticleVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

struct ParticleView {
  Vector3 position;  // the camera's
  Vector3 right;     // unit, the camera's right
  Vector3 up;        // unit, the camera's up
  uint32_t cullingMask = 0xFFFFFFFFu;
};

// Six vertices a particle (two triangles, corners clockwise as seen by the camera). Returns the
// number of particles written.
int BuildParticleQuads(const std::vector<ParticleSystem*>& systems, const ParticleView& view,
                       std::vector<ParticleVertex>& out);

// How opaque a particle is for the life it has left: 1, down to 0 over the last fifth.
float ParticleFade(float remainingLifetime, float startLifetime);

}  // namespace eng

#pragma once
// Particle systems as camera-facing squares, on the CPU: each live particle of a drawn system
// (active, enabled, its renderer on, its layer shown) becomes two triangles of its size around its
// world position, turned to face the camera, furthest first so blending layers them right. A
// particle fades out over the last fifth of its life instead of vanishing at once.
#include <cstdint>
#include <vector>

#include "eng/core/Math.h"
#include "eng/render/Mesh.h"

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

// Blob shadows, the cheap stand-in for the shadow map: a soft dark disc (drawn with the particles'
// soft dot) flat on the ground under each source. The ground under a point is the highest top of
// the boxes that hold it in x and z and lie no higher than a little above it; a source with no
// ground under it has no blob. The disc darkens by `strength` (0..1) times kBlobDarkness, fades
// out as its source rises (gone at kBlobFadeHeight) and lies a little above the ground. Six
// vertices a blob; returns the number of blobs written.
struct BlobSource {
  Vector3 position;  // the feet
  float radius;
};
inline constexpr float kBlobDarkness = 0.6f;
inline constexpr float kBlobFadeHeight = 2.f;
int BuildBlobShadows(const std::vector<BlobSource>& sources, const std::vector<Bounds>& ground, float strength,
                     std::vector<ParticleVertex>& out);

// How opaque a particle is for the life it has left: 1, down to 0 over the last fifth.
float ParticleFade(float remainingLifetime, float startLifetime);

}  // namespace eng

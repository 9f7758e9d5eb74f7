/*
 * Turns the visible particles of many systems into camera-facing quads for blending. Particles of
 * all systems go into one list sorted far to near, so overlapping systems mix correctly, and each
 * then appends six vertices to `out`, which keeps what it held.
 */
#include "engine/render/ParticleQuads.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace eng {

// Full until the last fifth of the lifetime, then linear down to zero: of 5 seconds the last one
// fades, so 0.25 seconds left gives 0.25.
float ParticleFade(float remainingLifetime, float startLifetime) {
  const float fadeTime = startLifetime * 0.2f;
  if (fadeTime <= 0) return remainingLifetime > 0 ? 1.f : 0.f;
  return mathf::Clamp01(remainingLifetime / fadeTime);
}

int BuildParticleQuads(const std::vector<ParticleSystem*>& systems, const ParticleView& view,
                       std::vector<ParticleVertex>& out) {
  struct Item {
    Vector3 position;
    float size;
    Color color;
    float distance;
  };
  std::vector<Item> items;
  const Vector3 forward = Vector3::Cross(view.right, view.up);
  for (ParticleSystem* s : systems) {
    if (!s || !s->isActiveAndEnabled() || !s->renderer().enabled || s->particleCount() == 0) continue;
    const int layer = s->gameObject().layer();
    // The range check comes first because shifting a 32-bit mask by a negative count or by 32 and
    // more is undefined.
    if (layer < 0 || layer >= 32 || !((view.cullingMask >> layer) & 1u)) continue;
    for (const Particle& p : s->particles()) {
      Color c = p.color;
      c.a *= ParticleFade(p.remainingLifetime, p.startLifetime);
      if (c.a <= 0 || p.size <= 0) continue;
      const Vector3 world = s->WorldPosition(p);
      // The absolute value makes the depth independent of which way the cross product points.
      items.push_back({world, p.size, c, std::fabs(Vector3::Dot(world - view.position, forward))});
    }
  }
  // Stable, so particles at equal depth keep their order and do not flicker between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  out.reserve(out.size() + items.size() * 6);
  for (const Item& it : items) {
    const Vector3 r = view.right * (it.size * 0.5f), u = view.up * (it.size * 0.5f);
    const ParticleVertex bl{it.position - r - u, {0, 0}, it.color};
    const ParticleVertex br{it.position + r - u, {1, 0}, it.color};
    const ParticleVertex tr{it.position + r + u, {1, 1}, it.color};
    const ParticleVertex tl{it.position - r + u, {0, 1}, it.color};
    // Clockwise on screen: bottom-left, top-left, top-right; bottom-left, top-right, bottom-right.
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
  }
  return static_cast<int>(items.size());
}

}  // namespace eng

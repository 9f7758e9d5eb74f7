/*
 * Turns particles and blob shadows into plain triangle vertices. Both builders append to the
 * caller's list without clearing it and return how many they added. For particles the visible ones
 * are gathered first, then sorted by depth across all systems, then written, so that systems which
 * overlap still blend in order.
 */
#include "render/ParticleQuads.h"

#include <algorithm>

#include "eng/core/GameObject.h"
#include "eng/particles/ParticleSystem.h"

namespace eng {

float ParticleFade(float remainingLifetime, float startLifetime) {
  const float fadeTime = startLifetime * 0.2f;
  // Without a start lifetime there is no fade to divide by. Otherwise a 5 second life fades over
  // its last second, and 0.5 seconds left gives 0.5.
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
  // The sign of this axis does not matter, because the distance below is taken as an absolute
  // value.
  const Vector3 forward = Vector3::Cross(view.right, view.up);
  for (ParticleSystem* s : systems) {
    if (!s || !s->isActiveAndEnabled() || !s->renderer().enabled || s->particleCount() == 0) continue;
    const int layer = s->gameObject().layer();
    // The range check comes first, since shifting a 32-bit mask by 32 or more, or by a negative
    // count, is undefined.
    if (layer < 0 || layer >= 32 || !((view.cullingMask >> layer) & 1u)) continue;
    for (const Particle& p : s->particles()) {
      Color c = p.color;
      c.a *= ParticleFade(p.remainingLifetime, p.startLifetime);
      if (c.a <= 0 || p.size <= 0) continue;
      const Vector3 world = s->WorldPosition(p);
      items.push_back({world, p.size, c, std::fabs(Vector3::Dot(world - view.position, forward))});
    }
  }
  // Stable, so particles at equal distance keep the order of their systems and do not swap from
  // one call to the next.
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

int BuildBlobShadows(const std::vector<BlobSource>& sources, const std::vector<Bounds>& ground, float strength,
                     std::vector<ParticleVertex>& out) {
  constexpr float kStepUp = 0.3f;  // feet may sink this far into the ground's box
  constexpr float kLift = 0.02f;   // above the ground, so the disc does not fight it for depth
  int written = 0;
  for (const BlobSource& s : sources) {
    const Vector3 p = s.position;
    bool found = false;
    float top = 0;
    for (const Bounds& b : ground) {
      // With the feet at y = 1, a box whose top is at 1.3 still counts as ground, while a higher
      // one is passed over.
      if (p.x < b.min.x || p.x > b.max.x || p.z < b.min.z || p.z > b.max.z || b.max.y > p.y + kStepUp) continue;
      if (!found || b.max.y > top) top = b.max.y;
      found = true;
    }
    if (!found || s.radius <= 0) continue;
    // Feet sunk into the ground count as standing on it, at full darkness.
    const float height = std::max(0.f, p.y - top);
    // At strength 1 and 1 above the ground, this gives 0.6 * 0.5 = 0.3.
    const float alpha = mathf::Clamp01(strength) * kBlobDarkness * mathf::Clamp01(1.f - height / kBlobFadeHeight);
    // A disc this faint would hardly show, so it costs no vertices.
    if (alpha <= 0.005f) continue;
    const float y = top + kLift, r = s.radius;
    const Color c{0, 0, 0, alpha};
    const ParticleVertex a{{p.x - r, y, p.z - r}, {0, 0}, c}, b{{p.x + r, y, p.z - r}, {1, 0}, c},
        d{{p.x + r, y, p.z + r}, {1, 1}, c}, e{{p.x - r, y, p.z + r}, {0, 1}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
    ++written;
  }
  return written;
}

}  // namespace eng

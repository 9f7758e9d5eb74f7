// Ray casts.
#include <algorithm>
#include <cmath>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Very long rays (a touch ray is "unlimited") lose precision in Bullet's float fractions; such a
// ray is cast once to find the hit and again, short, to place it exactly.
constexpr float kLongRay = 1000.f;
// Also keeps an infinite distance finite; infinity times a zero direction component would be NaN.
constexpr float kMaxRay = 1e7f;

// Filters in two stages: needsCollision drops whole objects, then addSingleResult checks the
// collider actually hit. With all_ set it keeps one hit per collider, otherwise only the nearest.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const PhysicsWorld::Impl& w, const btVector3& from, uint32_t mask, bool triggers, bool all)
      : w_(w), from_(from), mask_(mask), triggers_(triggers), all_(all) {}

  // A coarse test for bodies, whose layers are those of all their solid colliders together.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectInfo info = w_.Describe(obj);
    if (!info.valid || !(info.layers & mask_)) return false;
    return triggers_ || !info.trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet passes a compound's child index in m_triangleIndex; an object with a plain shape has
    // no shape info.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderId id = w_.ColliderOf(r.m_collisionObject, child);
    const ColliderRec* c = w_.colliders.Get(id);
    // The layer is checked again because another child of the same body may have let it through.
    // Returning the unchanged fraction ignores the hit.
    if (!c || !c->def.enabled || !((1u << c->def.layer) & mask_) || (c->def.isTrigger && !triggers_))
      return m_closestHitFraction;
    // A ray that starts inside a collider passes out of it without a hit.
    if (ShapeContains(c->def, w_.ShapeWorldTransform(*c), from_)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (normal.length2() > 1e-12f) normal.normalize();
    Hit hit{id, c->def.body, r.m_hitFraction, normal};
    if (all_) {
      // m_closestHitFraction is left alone here, so hits farther along are still reported.
      auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == id; });
      if (same == hits.end()) hits.push_back(hit);
      else if (hit.fraction < same->fraction) *same = hit;
      return m_closestHitFraction;
    }
    // Bullet reports only hits nearer than m_closestHitFraction, so the newest one can replace the
    // last.
    hits.assign(1, hit);
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  struct Hit {
    ColliderId collider;
    BodyId body;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;

 private:
  const PhysicsWorld::Impl& w_;
  btVector3 from_;
  uint32_t mask_;
  bool triggers_, all_;
};

std::vector<RayResult> Cast(const PhysicsWorld::Impl& w, Vector3 origin, Vector3 direction, float maxDistance,
                            uint32_t mask, bool triggers, bool all) {
  const Vector3 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is refused too.
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return {};
  maxDistance = std::min(maxDistance, kMaxRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  RayCallback cb(w, from, mask, triggers, all);
  w.world.rayTest(from, to, cb);
  std::vector<RayResult> out;
  for (const RayCallback::Hit& h : cb.hits) {
    // Fractions are relative to the clamped length: 0.25 on a ray of 40 is a distance of 10.
    const float distance = h.fraction * maxDistance;
    out.push_back(RayResult{origin + dir * distance, FromBt(h.normal), distance, h.collider, h.body});
  }
  std::sort(out.begin(), out.end(), [](const RayResult& a, const RayResult& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace

// A ray of 1e7 that hits near 50 is cast again with length 51. The extra unit leaves room for
// error in the first distance.
std::optional<RayResult> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                               bool hitTriggers) const {
  std::vector<RayResult> hits = Cast(*impl_, origin, direction, maxDistance, layerMask, hitTriggers, false);
  if (hits.empty()) return std::nullopt;
  if (maxDistance > kLongRay) {
    std::vector<RayResult> near =
        Cast(*impl_, origin, direction, hits[0].distance + 1.f, layerMask, hitTriggers, false);
    // If the short ray finds nothing, the rougher first hit is still returned.
    if (!near.empty()) return near[0];
  }
  return hits[0];
}

std::vector<RayResult> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const {
  std::vector<RayResult> hits = Cast(*impl_, origin, direction, maxDistance, layerMask, hitTriggers, true);
  if (maxDistance > kLongRay && !hits.empty()) {
    // The hits are sorted by distance, so the last one sets the length needed to reach them all.
    std::vector<RayResult> near =
        Cast(*impl_, origin, direction, hits.back().distance + 1.f, layerMask, hitTriggers, true);
    // A different count means the short cast lost or gained a collider, so the first list is kept.
    if (near.size() == hits.size()) return near;
  }
  return hits;
}

}  // namespace eng

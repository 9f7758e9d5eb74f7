// Contact events: which collider pairs touch after a step, compared with the step before.
#include <algorithm>

#include "physics/detail/WorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Points closer than this count as touching. Bullet keeps manifold points a little beyond
// contact; counting those would make resting bodies flicker in and out.
constexpr float kTouchDistance = 0.01f;

// Gathers the contact points of one collider pair over a whole step; the sums become an average
// point and a direction later.
struct Touch {
  PairKey key;
  btVector3 pointSum{0, 0, 0};
  btVector3 normalSum{0, 0, 0};  // from b towards a
  int count = 0;
};

// Depends on the order of ContactKind: three trigger kinds, then three collision kinds. A trigger
// stay is 0 + 1 = 1, a collision exit 3 + 2 = 5.
ContactKind Kind(bool trigger, int phase) {  // phase: 0 enter, 1 stay, 2 exit
  return static_cast<ContactKind>((trigger ? 0 : 3) + phase);
}

}  // namespace

// Rebuilds the event list after each step: exits first, sorted by id, then enters and stays in the
// order the pairs were found. The earlier events are lost.
void PhysicsWorld::Impl::GatherContacts() {
  events.clear();

  std::vector<Touch> touches;
  std::unordered_map<PairKey, size_t, PairKeyHash> touchIndex;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < man->getNumContacts(); ++p) {
      const btManifoldPoint& pt = man->getContactPoint(p);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderId c0 = ColliderOf(man->getBody0(), pt.m_index0);
      ColliderId c1 = ColliderOf(man->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const ColliderRec* r0 = colliders.Get(c0);
      const ColliderRec* r1 = colliders.Get(c1);
      if (!r0->def.enabled || !r1->def.enabled || !LayersCollide(r0->def.layer, r1->def.layer)) continue;
      // Bullet's normal points from body 1 towards body 0.
      btVector3 normal = pt.m_normalWorldOnB;
      // The smaller id comes first, so that a pair has one key whichever way Bullet reports it.
      // The normal flips along with the swap to keep pointing from b to a.
      if (c1 < c0) {
        std::swap(c0, c1);
        normal = -normal;
      }
      PairKey key{c0, c1};
      auto [it, fresh] = touchIndex.try_emplace(key, touches.size());
      if (fresh) touches.push_back(Touch{key});
      Touch& t = touches[it->second];
      t.pointSum += (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      t.normalSum += normal;
      ++t.count;
    }
  }

  // Exits first: pairs no longer touching, and pairs whose kind or life changed in between.
  std::vector<std::pair<PairKey, PairState>> ended;
  for (auto it = pairs.begin(); it != pairs.end();) {
    auto found = touchIndex.find(it->first);
    bool over = found == touchIndex.end();
    if (!over) {
      const ColliderRec* a = colliders.Get(it->first.a);
      const ColliderRec* b = colliders.Get(it->first.b);
      const bool trigger = a->def.isTrigger || b->def.isTrigger;
      // A changed trigger state or epoch ends the pair although it still touches; being erased, it
      // enters anew below in the same step.
      over = trigger != it->second.trigger || a->epoch != it->second.epochA || b->epoch != it->second.epochB;
    }
    if (over) {
      ended.emplace_back(it->first, it->second);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  // Sorting makes the order of exits independent of the map's own order.
  std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) {
    return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
  });
  // Exits use the state saved at the last touch, so they work even if a collider has since been
  // destroyed.
  for (const auto& [key, s] : ended) {
    events.push_back(
        ContactEvent{Kind(s.trigger, 2), key.a, key.b, s.bodyA, s.bodyB, s.point, s.normal, s.relativeVelocity, 0});
  }

  for (const Touch& t : touches) {
    const ColliderRec& a = *colliders.Get(t.key.a);
    const ColliderRec& b = *colliders.Get(t.key.b);
    const btVector3 point = t.pointSum / static_cast<float>(t.count);
    btVector3 normal = t.normalSum;
    // Opposing normals can cancel out; such a sum is left near zero, as normalising it would
    // divide by almost nothing.
    if (normal.length2() > 1e-12f) normal.normalize();
    // Velocity of the body at the contact point, from the values Step saved before solving, so it
    // shows the approach and not the rebound. Spin (0, 0, 2) with arm (1, 0, 0) adds (0, 2, 0).
    auto velocityAt = [&](BodyId id) {
      const BodyRec* body = bodies.Get(id);
      if (!body) return btVector3(0, 0, 0);
      const btVector3 arm = point - body->body->getWorldTransform().getOrigin();
      return body->stepLinearVelocity + body->stepAngularVelocity.cross(arm);
    };
    PairState s;
    s.trigger = a.def.isTrigger || b.def.isTrigger;
    s.bodyA = a.def.body;
    s.bodyB = b.def.body;
    s.epochA = a.epoch;
    s.epochB = b.epoch;
    s.point = FromBt(point);
    s.normal = FromBt(normal);
    s.relativeVelocity = FromBt(velocityAt(s.bodyA) - velocityAt(s.bodyB));
    s.pointCount = t.count;
    // Inserting means enter, overwriting means stay. Overwriting also keeps the data for a later
    // exit up to date.
    auto [it, fresh] = pairs.insert_or_assign(t.key, s);
    (void)it;
    events.push_back(ContactEvent{Kind(s.trigger, fresh ? 0 : 1), t.key.a, t.key.b, s.bodyA, s.bodyB, s.point, s.normal,
                                  s.relativeVelocity, s.pointCount});
  }
}

}  // namespace eng

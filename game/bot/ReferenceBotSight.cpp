#include "game/bot/ReferenceBotSight.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "eng/core/GameObject.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"
#include "eng/physics/SphereCollider.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/PlayerControl.h"
#include "game/level/LevelManager.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"

namespace game::bot {
namespace {

// A dive takes a person from standing to lying: the body sinks by a good part of a hand.
constexpr float kLyingDrop = 0.12f;
constexpr float kStoodUp = 0.05f;
constexpr float kLeftPlace = 0.5f;
// Above a runner's head: a part hanging there can only hurt by coming down.
constexpr float kHeadHeight = 1.9f;
constexpr float kStill = 0.3f;  // slower than this, a part is standing

struct Box3 {
  eng::Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(eng::Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Add(const Box3& b) {
    Add(b.min);
    Add(b.max);
  }
  eng::Vector3 Centre() const { return (min + max) * 0.5f; }
};

// The world box around a collider's shape, from its local extents.
Box3 WorldBox(const eng::Collider& c) {
  eng::Vector3 half{0.5f, 0.5f, 0.5f};
  if (auto* box = dynamic_cast<const eng::BoxCollider*>(&c)) {
    half = box->size() * 0.5f;
  } else if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(&c)) {
    const float r = cap->radius(), h = std::max(cap->height() * 0.5f, r);
    half = cap->direction() == 0   ? eng::Vector3{h, r, r}
           : cap->direction() == 2 ? eng::Vector3{r, r, h}
                                   : eng::Vector3{r, h, r};
  } else if (auto* sphere = dynamic_cast<const eng::SphereCollider*>(&c)) {
    half = eng::Vector3::One() * sphere->radius();
  }
  Box3 out;
  const eng::Transform& t = c.transform();
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f})
        out.Add(t.TransformPoint(c.center() + eng::Vector3{sx * half.x, sy * half.y, sz * half.z}));
  return out;
}

Area Ground(const Box3& b, eng::Vector3 vel = {}) { return Area{b.min.x, b.max.x, b.min.z, b.max.z, vel}; }

}  // namespace

void Sight::Forget() {
  people_.clear();
  blocks_.clear();
  strikes_.clear();
  lastPartCentre_.clear();
  drivers_.clear();
  floors_.clear();
  walls_.clear();
  floorsOf_ = nullptr;
}

void Sight::Look(LevelManager& level, float now, float dt) {
  LookAtCourse(level);
  LookAtPeople(level, now, dt);
  LookAtProps(level, dt);
}

void Sight::LookAtCourse(LevelManager& level) {
  if (floorsOf_ == &level && !floors_.empty()) return;
  floorsOf_ = &level;
  floors_.clear();
  walls_.clear();
  // The floors are the pieces' solid boxes whose tops lie at the road's height; rails and walls
  // stand above it. The rails' 0.4 m are taken off both sides.
  for (auto& ref : level.trackPieceList) {
    const TrackPiece* piece = ref.get();
    if (!piece) continue;
    for (eng::BoxCollider* c : piece->gameObject().GetComponentsInChildren<eng::BoxCollider>()) {
      if (c->isTrigger() || !c->enabled()) continue;
      const Box3 b = WorldBox(*c);
      if (b.max.y > 0.5f) {
        const eng::Quaternion q = c->transform().rotation();
        if (std::fabs(q.y) < 1e-3f && std::fabs(q.x) < 1e-3f && std::fabs(q.z) < 1e-3f) walls_.push_back(Ground(b));
        continue;
      }
      if (b.max.y < -0.1f) continue;
      floors_.push_back({b.min.x + 0.4f, b.max.x - 0.4f, b.min.z, b.max.z});
    }
  }
}

Span Sight::Across(float z) const {
  Span span;
  bool found = false;
  for (const Floor& f : floors_) {
    if (z < f.minZ || z > f.maxZ) continue;
    span.minX = found ? std::min(span.minX, f.minX) : f.minX;
    span.maxX = found ? std::max(span.maxX, f.maxX) : f.maxX;
    found = true;
  }
  return span;
}

void Sight::LookAtPeople(LevelManager& level, float now, float dt) {
  for (Person& p : people_) p.seen = false;
  for (auto& ref : level.aiList) {
    AICharacterControl* ai = ref.get();
    if (!ai || !ai->gameObject().activeInHierarchy()) continue;
    const eng::Vector3 at = ai->transform().position();
    auto it = std::find_if(people_.begin(), people_.end(), [&](const Person& p) { return p.who == ai; });
    if (it == people_.end()) {
      Person p;
      p.who = ai;
      p.pos = p.first = at;
      p.police = ai->aiID == AICharacterControl::kPoliceId;
      people_.push_back(p);
      it = people_.end() - 1;
    }
    Person& p = *it;
    p.seen = true;
    if (dt > 0) {
      const eng::Vector3 v{(at.x - p.pos.x) / dt, 0, (at.z - p.pos.z) / dt};
      p.vel = p.vel * 0.5f + v * 0.5f;
    }
    p.pos = at;
    if (!p.moved && std::hypot(at.x - p.first.x, at.z - p.first.z) > kLeftPlace) p.moved = true;
    if (!p.down && at.y < p.first.y - kLyingDrop) {
      p.down = true;
      p.downSince = now;
    } else if (p.down && at.y > p.first.y - kStoodUp) {
      p.down = false;
    }
  }
  std::erase_if(people_, [](const Person& p) { return !p.seen; });
}

void Sight::LookAtProps(LevelManager& level, float dt) {
  blocks_.clear();
  strikes_.clear();
  eng::Transform* props = level.propParent.get();
  if (!props) {
    lastPartCentre_.clear();
    return;
  }
  // A vehicle is all the crash parts of one prop; it is judged as a whole.
  struct Vehicle {
    Box3 box;
    bool moving = false;
  };
  std::map<const void*, Vehicle> vehicles;
  std::unordered_map<const void*, eng::Vector3> centres;
  for (eng::Collider* c : props->gameObject().GetComponentsInChildren<eng::Collider>()) {
    if (c->gameObject().layer() != PlayerControl::kCrashLayer || c->isTrigger() || !c->enabled()) continue;
    if (c->gameObject().GetComponentInParent<EscapeHelicopter>()) continue;
    const Box3 box = WorldBox(*c);
    const eng::Vector3 centre = box.Centre();
    centres[c] = centre;
    eng::Vector3 vel;
    if (auto last = lastPartCentre_.find(c); last != lastPartCentre_.end() && dt > 0)
      vel = (centre - last->second) / dt;
    const bool moving = eng::Vector3{vel.x, 0, vel.z}.Magnitude() > kStill || std::fabs(vel.y) > kStill;

    if (box.min.y > kHeadHeight) {
      // A load that hangs over the course (it moves as a body of its own) will come down under
      // itself; a fixed beam overhead, such as a crane's jib, stays up and is no danger.
      if (c->attachedRigidbody()) strikes_.push_back(Ground(box));
      continue;
    }
    const TrackProps* owner = c->gameObject().GetComponentInParent<TrackProps>();
    const Span road = Across(centre.z);
    if (owner && owner->isDynamicProp && (centre.x > road.maxX + 1.f || centre.x < road.minX - 1.f) &&
        std::find(drivers_.begin(), drivers_.end(), owner) == drivers_.end())
      drivers_.push_back(owner);
    if (owner && std::find(drivers_.begin(), drivers_.end(), owner) != drivers_.end()) {
      Vehicle& v = vehicles[owner];
      v.box.Add(box);
      v.moving = v.moving || moving;
    }
    Area block = Ground(box, moving ? eng::Vector3{vel.x, 0, vel.z} : eng::Vector3{});
    const eng::Rigidbody* body = c->attachedRigidbody();
    block.loose = body && !body->isKinematic();
    blocks_.push_back(block);
  }
  lastPartCentre_ = std::move(centres);

  // A truck waiting beside the course, or driving in, ends across the middle of the road: the
  // lane it sweeps runs from its own side to the far end of where it stops.
  for (const auto& [owner, v] : vehicles) {
    const float length = v.box.max.x - v.box.min.x;
    const Span road = Across(v.box.Centre().z);
    const float centre = v.box.Centre().x - road.Middle();
    if (std::fabs(centre) < length * 0.5f + 0.2f && !v.moving) continue;  // parked
    const float side = centre > 0 ? 1.f : -1.f;
    Area lane = Ground(v.box);
    lane.minX = side > 0 ? road.Middle() - length * 0.5f : road.minX - 1.f;
    lane.maxX = side > 0 ? road.maxX + 1.f : road.Middle() + length * 0.5f;
    strikes_.push_back(lane);
  }
}

}  // namespace game::bot

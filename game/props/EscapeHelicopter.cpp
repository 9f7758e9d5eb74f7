/*
 * Lifts the helicopter when the player first enters a trigger and hands the player over on a later
 * entry. The first entry switches initCollider off and starts the climb in MoveToPos; a later one
 * calls OnEscape, provided isPickedUp is set. Two flags keep each step from running twice until
 * ResetHeli clears them and enables the collider again. Separately, BodyClearance measures how far
 * a world point is from the meshes, using the triangle and shape helpers.
 */
#include "game/props/EscapeHelicopter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/render/MeshRenderer.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/props/CircleRotate.h"

namespace game {

void EscapeHelicopter::RemapRefs(eng::RefRemap& r) {
  r(initCollider);
  r(thisTrans);
}

// Searches depth first, the root before its children. An inactive object ends the search of its
// branch, while a disabled helicopter is passed over and its children are still searched.
EscapeHelicopter* EscapeHelicopter::FindUnder(eng::Transform& root) {
  if (!root.gameObject().activeInHierarchy()) return nullptr;
  if (EscapeHelicopter* h = root.gameObject().GetComponent<EscapeHelicopter>(); h && h->enabled()) return h;
  for (eng::Transform* child : root.children())
    if (EscapeHelicopter* h = FindUnder(*child)) return h;
  return nullptr;
}

EscapeHelicopter* EscapeHelicopter::FindInScene() {
  eng::Engine* e = eng::Engine::TryGet();
  return e ? e->FindObjectOfType<EscapeHelicopter>() : nullptr;
}

void EscapeHelicopter::Start() {
  thisTrans = eng::Ref<eng::Transform>(transform());
  // The main-scene builder resets the helicopter it registered when it clears its level.
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->thisHeli = eng::Ref<EscapeHelicopter>(this);
}

namespace {

// Ericson's closest point on a triangle.
eng::Vector3 ClosestOnTriangle(eng::Vector3 p, eng::Vector3 a, eng::Vector3 b, eng::Vector3 c) {
  using eng::Vector3;
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // With vc at or below zero, p lies beyond edge ab and projects onto it: d1 = 2 and d3 = -6 give
  // a point a quarter of the way from a to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Only the face is left. Dividing by the sum makes the three weights add up to 1, so a's weight
  // is implied.
  const float denom = 1.f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether a point, in a piece's own unit space, lies inside the piece's shape.
bool InsideUnitShape(const eng::Mesh::Shape& shape, eng::Vector3 p) {
  using Kind = eng::Mesh::Shape::Kind;
  switch (shape.kind) {
    case Kind::Box: return std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f && std::fabs(p.z) <= 0.5f;
    case Kind::Sphere: return p.SqrMagnitude() <= 1.f;
    case Kind::Cylinder: {
      if (std::fabs(p.y) > 0.5f) return false;
      const float top = shape.ratio < 0 ? 1.f : shape.ratio;
      // The radius runs evenly from 1 at the bottom to `top` at the top; a ratio of 0.5 gives 0.75
      // at mid-height. A negative ratio means a straight cylinder.
      const float r = 1.f + (top - 1.f) * (p.y + 0.5f);
      return p.x * p.x + p.z * p.z <= r * r;
    }
    case Kind::Capsule: {
      // Half the length between the cap centres, in radii: a ratio of 4 gives 1, and 2 or less
      // leaves a plain sphere.
      const float half = std::max(0.f, shape.ratio * 0.5f - 1.f);
      const float y = std::clamp(p.y, -half, half);
      return eng::Vector3{p.x, p.y - y, p.z}.SqrMagnitude() <= 1.f;
    }
    case Kind::Plane: return false;
  }
  return false;
}

}  // namespace

// The result is in world units: 0 inside a solid piece, infinity when there is no mesh with
// vertices to measure.
float EscapeHelicopter::BodyClearance(eng::Vector3 point) const {
  float clearance = std::numeric_limits<float>::infinity();
  for (eng::MeshRenderer* r : gameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
    const eng::Mesh* mesh = r->mesh().get();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const eng::Transform& t = r->transform();
    if (r->gameObject().GetComponent<CircleRotate>()) {
      // Whatever its turn, a spinning part fills the disc its corners sweep about its axis.
      const eng::Bounds b = mesh->bounds();
      const eng::Vector3 p = t.InverseTransformPoint(point);
      // The farthest corner from the y axis sets the radius: bounds of ±3 in x and ±4 in z give 5.
      const float reach = std::hypot(std::max(std::fabs(b.min.x), std::fabs(b.max.x)),
                                     std::max(std::fabs(b.min.z), std::fabs(b.max.z)));
      const float out = std::max(0.f, std::hypot(p.x, p.z) - reach);
      const float up = std::max(0.f, std::fabs(p.y - b.center().y) - b.extents().y);
      const eng::Vector3 scale = t.lossyScale();
      // Both gaps are in local units and are scaled before they are combined. The x scale serves
      // for the whole radius, so x and z are taken to be scaled alike.
      clearance = std::min(clearance, std::hypot(out * std::fabs(scale.x), up * std::fabs(scale.y)));
      continue;
    }
    const eng::Vector3 local = t.InverseTransformPoint(point);
    // Distance to the surface alone would be positive deep inside a solid, so the pieces are
    // tested first.
    for (const eng::Mesh::Piece& piece : mesh->pieces())
      if (InsideUnitShape(piece.shape, piece.transform.Inverse().MultiplyPoint(local))) return 0;
    const std::vector<eng::Vector3>& v = mesh->positions();
    for (int part = 0; part < mesh->partCount(); ++part) {
      const std::vector<uint32_t>& idx = mesh->indices(part);
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Corners go to world space before measuring, so an uneven scale cannot distort the
        // distance.
        const eng::Vector3 a = t.TransformPoint(v[idx[i]]), b = t.TransformPoint(v[idx[i + 1]]),
                           c = t.TransformPoint(v[idx[i + 2]]);
        clearance = std::min(clearance, (ClosestOnTriangle(point, a, b, c) - point).Magnitude());
      }
    }
  }
  return clearance;
}

void EscapeHelicopter::ResetHeli() {
  if (eng::Collider* c = initCollider.get()) c->SetEnabled(true);
  isTakeoffTrigger = false;
  isFinalTrigger = false;
}

void EscapeHelicopter::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  PlayerControl* entering = go.GetComponent<PlayerControl>();
  if (go.layer() != kPlayerLayer || !entering) return;
  eng::Log::Info("Heli Trigger Enter", &gameObject());
  if (!isTakeoffTrigger) {
    isTakeoffTrigger = true;
    if (eng::Collider* c = initCollider.get()) c->SetEnabled(false);
    StartCoroutine(MoveToPos(transform().position() + eng::Vector3::Up() * kLiftHeight));
    return;
  }
  // The level's player is preferred; the one that entered is the fallback.
  PlayerControl* player = PlayerControl::LevelPlayer();
  if (!player) player = entering;
  // An entry before the pickup leaves the flag clear, so a later entry can still complete the
  // escape.
  if (!isFinalTrigger && player->isPickedUp) {
    isFinalTrigger = true;
    player->OnEscape(transform());
  }
}

eng::Routine EscapeHelicopter::MoveToPos(eng::Vector3 pos) {
  while ((transform().position() - pos).SqrMagnitude() > kArrivedSqrDistance) {
    // MoveTowards does not step past its target, so the climb settles there whatever the frame
    // time.
    transform().SetPosition(
        eng::Vector3::MoveTowards(transform().position(), pos, kLiftSpeed * eng::Time::deltaTime()));
    // Suspending here spreads the climb over time; without it the loop would not give control back
    // until arrival.
    co_await GlobalClass::update_EOF;
  }
}

}  // namespace game

/*
 * Static access to the physics world for ray queries and global settings. Queries go to the world,
 * and ToHit turns the ids in its results into components, dropping results that have no collider
 * component.
 */
#include "eng/physics/Physics.h"

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "eng/physics/PhysicsSystem.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

namespace {

// A collider made on the raw world, without a component, is no hit here.
bool ToHit(const PhysicsSystem& sys, const RayResult& r, RaycastHit& out) {
  Collider* c = sys.FindCollider(r.collider);
  if (!c) return false;
  out.point = r.point;
  out.normal = r.normal;
  out.distance = r.distance;
  out.collider = c;
  out.rigidbody = sys.FindRigidbody(r.body);
  // With a body, the hit names the body's object, so a ray striking a child collider reports the
  // object that carries the body; the collider field still tells which part was struck.
  out.gameObject = out.rigidbody ? &out.rigidbody->gameObject() : &c->gameObject();
  out.transform = &out.gameObject->transform();
  return true;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  PhysicsSystem& sys = PhysicsSystem::Get();
  auto r = sys.world().Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide);
  // On a miss the caller's hit is left untouched. If the world's single result has no component,
  // the call returns false without looking behind it.
  return r && ToHit(sys, *r, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  PhysicsSystem& sys = PhysicsSystem::Get();
  std::vector<RaycastHit> out;
  for (const RayResult& r :
       sys.world().RaycastAll(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide)) {
    RaycastHit h;
    if (ToHit(sys, r, h)) out.push_back(h);
  }
  return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The world stores whether two layers collide, the opposite of ignoring, so the flag is inverted
  // here and in the getter.
  PhysicsSystem::Get().world().SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSystem::Get().world().GetLayerCollision(a, b); }

Vector3 Physics::gravity() { return PhysicsSystem::Get().world().Gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsSystem::Get().world().SetGravity(g); }
// The ray queries here do not sync first, so call this to let them see transforms moved since the
// last step.
void Physics::SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

}  // namespace eng

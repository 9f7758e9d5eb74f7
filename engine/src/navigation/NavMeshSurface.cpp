/*
 * Bakes the scene's colliders into the navigation mesh held by NavigationSystem. A build collects
 * the collider shapes, encloses the surface's turned box in a world-aligned one, passes both to
 * the mesh and records this surface as its owner. Disabling clears the mesh only while this
 * surface still owns it, so a later bake by another surface survives.
 */
#include "eng/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"
#include "navigation/NavMeshShapes.h"

namespace eng {

namespace {

bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

bool IsCharacter(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<NavMeshAgent>() || t->gameObject().GetComponent<NavMeshObstacle>()) return true;
  return false;
}

}  // namespace

NavBuildBox NavMeshSurface::WorldBox() const {
  const Transform& t = transform();
  const Quaternion r = t.rotation();
  const Vector3 half = size_ * 0.5f;
  // Extent of the turned box along each world axis.
  Vector3 ext;
  // The absolute components of the three turned half-axes add up: a size of (2, 2, 2) turned 45
  // degrees about y gives half extents of about (1.41, 1, 1.41).
  for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
    Vector3 w = r * Vector3::Scale(axis, half);
    ext += Vector3{std::fabs(w.x), std::fabs(w.y), std::fabs(w.z)};
  }
  return {t.position() + r * center_, ext * 2.f};
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
  NavMeshGeometry g;
  for (Collider* c : Engine::Get().FindObjectsOfType<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
    const GameObject& go = c->gameObject();
    if (!OnLayer(layerMask_, go.layer()) || IsCharacter(go)) continue;
    // Bodies the simulation moves are left out; kinematic ones are baked where they stand now.
    if (const Rigidbody* body = c->FindBody(); body && !body->isKinematic()) continue;
    const ColliderDef def = c->Definition();
    AddColliderShape(g, def, def.localPosition, def.localRotation, !OnLayer(notWalkableLayers_, go.layer()));
  }
  return g;
}

NavBuildResult NavMeshSurface::BuildNavMesh() {
  NavigationSystem& nav = NavigationSystem::Get();
  NavBuildResult result = nav.mesh().Build(CollectGeometry(), WorldBox(), settings_);
  nav.SetMeshOwner(this);
  baked_ = true;
  return result;
}

void NavMeshSurface::OnEnable() {
  // OnDisable may have cleared the mesh, so a surface baked before builds it again.
  if (baked_) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
  NavigationSystem* nav = NavigationSystem::Find();
  if (!nav || nav->meshOwner() != this) return;
  nav->mesh().Clear();
  nav->SetMeshOwner(nullptr);
}

}  // namespace eng

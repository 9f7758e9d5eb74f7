/*
 * Keeps a game object's transform and its agent in the navigation crowd in step. OnEnable adds the
 * agent and OnDisable removes it; between them id_ names it, and outside them setters only store
 * values that the next OnEnable hands over. SyncToCrowd passes on moves made by other code and
 * SyncFromCrowd writes the agent's position back. SyncToCrowd has to come first, since writing
 * back overwrites such a move.
 */
#include "eng/navigation/NavMeshAgent.h"

#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/navigation/NavigationSystem.h"

namespace eng {

namespace {
// Below this the object counts as where the agent left it (float noise of the transform chain).
constexpr float kMovedFromOutside = 1e-3f;
}  // namespace

// Null while the agent is not enabled or no navigation system exists; every caller has to handle
// that.
NavCrowd* NavMeshAgent::Crowd() const {
  if (id_ == kNoNavId) return nullptr;
  NavigationSystem* nav = NavigationSystem::Find();
  return nav ? &nav->crowd() : nullptr;
}

void NavMeshAgent::PushParams() {
  if (NavCrowd* c = Crowd()) c->SetParams(id_, params_);
}

void NavMeshAgent::SetSpeed(float v) {
  params_.speed = v;
  PushParams();
}
void NavMeshAgent::SetAcceleration(float v) {
  params_.acceleration = v;
  PushParams();
}
void NavMeshAgent::SetStoppingDistance(float v) {
  params_.stoppingDistance = v;
  PushParams();
}
void NavMeshAgent::SetRadius(float v) {
  params_.radius = v;
  PushParams();
}
void NavMeshAgent::SetHeight(float v) {
  params_.height = v;
  PushParams();
}
void NavMeshAgent::SetAutoBraking(bool on) {
  params_.autoBraking = on;
  PushParams();
}
void NavMeshAgent::SetAvoidance(bool on) {
  params_.avoidance = on;
  PushParams();
}

// The target is not stored here, so a call without a crowd returns false and is forgotten.
bool NavMeshAgent::SetDestination(Vector3 target) {
  NavCrowd* c = Crowd();
  return c && c->SetDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
  NavCrowd* c = Crowd();
  return c ? c->Destination(id_) : transform().position();
}

void NavMeshAgent::ResetPath() {
  if (NavCrowd* c = Crowd()) c->ResetPath(id_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  // Kept even without a crowd, so OnEnable can apply it to the new agent.
  stopped_ = stopped;
  if (NavCrowd* c = Crowd()) c->SetStopped(id_, stopped);
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavCrowd* c = Crowd();
  if (!c || !c->Warp(id_, position)) return false;
  // Without this the transform would stay at the old place until the next SyncFromCrowd.
  WriteBack(*c);
  return true;
}

// Also 0 without a crowd, so zero alone does not prove arrival.
float NavMeshAgent::remainingDistance() const {
  NavCrowd* c = Crowd();
  return c ? c->RemainingDistance(id_) : 0.f;
}
Vector3 NavMeshAgent::desiredVelocity() const {
  NavCrowd* c = Crowd();
  return c ? c->DesiredVelocity(id_) : Vector3::Zero();
}
Vector3 NavMeshAgent::velocity() const {
  NavCrowd* c = Crowd();
  return c ? c->Velocity(id_) : Vector3::Zero();
}
bool NavMeshAgent::hasPath() const {
  NavCrowd* c = Crowd();
  return c && c->HasPath(id_);
}
bool NavMeshAgent::pathPending() const {
  NavCrowd* c = Crowd();
  return c && c->PathPending(id_);
}
bool NavMeshAgent::isOnNavMesh() const {
  NavCrowd* c = Crowd();
  return c && c->IsOnNavMesh(id_);
}

void NavMeshAgent::OnEnable() {
  NavigationSystem& nav = NavigationSystem::Get();
  id_ = nav.crowd().AddAgent(transform().position(), params_);
  nav.crowd().SetStopped(id_, stopped_);
  nav.Register(*this);
  written_ = transform().position();
  WriteBack(nav.crowd());
}

void NavMeshAgent::OnDisable() {
  if (id_ == kNoNavId) return;
  // Find may give null, in which case there is nothing to leave and only the id is reset.
  if (NavigationSystem* nav = NavigationSystem::Find()) {
    nav->Unregister(*this);
    nav->crowd().RemoveAgent(id_);
  }
  id_ = kNoNavId;
}

void NavMeshAgent::WriteBack(NavCrowd& crowd) {
  if (!crowd.IsOnNavMesh(id_)) {
    // Off the mesh the transform is left alone, and its current position becomes the reference for
    // later moves.
    written_ = transform().position();
    return;
  }
  const Vector3 p = crowd.Position(id_);
  transform().SetPosition(p);
  written_ = p;
}

void NavMeshAgent::SyncToCrowd(NavCrowd& crowd) {
  const Vector3 p = transform().position();
  // With written_ at x = 2, a transform at 2.0005 is ignored and one at 2.01 moves the agent.
  if (Vector3::Distance(p, written_) > kMovedFromOutside) crowd.Move(id_, p);
}

void NavMeshAgent::SyncFromCrowd(NavCrowd& crowd) { WriteBack(crowd); }

}  // namespace eng

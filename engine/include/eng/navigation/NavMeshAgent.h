#pragma once
// A character that walks over the navigation mesh. While active and enabled it is an agent of
// the navigation crowd: it plans paths, steers around other agents and obstacles, and moves its
// object's position every frame (never its rotation: the character's own locomotion turns it).
// Switched off it leaves the crowd and leaves its object where it stands; switched on again it
// snaps the object onto the mesh where it is. A move of the object made from outside (a push, a
// parent carrying it) is followed along the surface; a long jump counts as a Warp.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/navigation/NavCrowd.h"

namespace eng {

class NavMeshAgent final : public Component {
 public:
  ENG_COMPONENT(NavMeshAgent)
  NavMeshAgent() = default;
  // A copy has the settings and stopped flag; its place in the crowd is its own.
  NavMeshAgent(const NavMeshAgent& o) : Component(o), params_(o.params_), stopped_(o.stopped_) {}

  float speed() const { return params_.speed; }
  void SetSpeed(float v);
  float acceleration() const { return params_.acceleration; }
  void SetAcceleration(float v);
  float stoppingDistance() const { return params_.stoppingDistance; }
  void SetStoppingDistance(float v);
  float radius() const { return params_.radius; }
  void SetRadius(float v);
  float height() const { return params_.height; }
  void SetHeight(float v);
  bool autoBraking() const { return params_.autoBraking; }
  void SetAutoBraking(bool on);
  bool avoidance() const { return params_.avoidance; }
  void SetAvoidance(bool on);

  // False (and nothing changes) when the agent is off, not on the mesh, or no mesh lies near
  // `target`.
  bool SetDestination(Vector3 target);
  // The destination on the mesh; the agent's position when it has none.
  Vector3 destination() const;
  void ResetPath();
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  // Moves agent and object at once onto the mesh at `position`; false when the agent is off or
  // no mesh lies there.
  bool Warp(Vector3 position);

  // Each reads as zero (or false) while the agent is off.
  float remainingDistance() const;
  Vector3 desiredVelocity() const;
  Vector3 velocity() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

  // The navigation system's frame step, around the crowd update.
  void SyncToCrowd(NavCrowd& crowd);
  void SyncFromCrowd(NavCrowd& crowd);

 private:
  NavCrowd* Crowd() const;  // null while the agent is off
  void PushParams();
  void WriteBack(NavCrowd& crowd);

  NavAgentParams params_;
  bool stopped_ = false;
  NavAgentId id_ = kNoNavId;
  Vector3 written_;  // the position this agent last gave its object
};

}  // namespace eng

#pragma once
// Agents that walk over one NavMesh with local avoidance between them, and obstacles they steer
// around. Agents and obstacles keep their own ids and settings whatever the mesh does: when the
// mesh is baked again the crowd rebinds and puts every enabled agent back onto the new surface.
//
// An obstacle is a standing cylinder in the crowd's avoidance: agents see it as a neighbour that
// never moves and never yields, so they slide around it and are pushed out of it, but their paths
// are not re-planned around it. That is all a short-lived obstacle (a character that stopped to
// celebrate) needs, and it costs nothing to switch on and off, unlike cutting it into the mesh.
#include <memory>

#include "eng/core/Math.h"
#include "eng/navigation/NavMesh.h"

namespace eng {

struct NavAgentParams {
  float radius = 0.3f;
  float height = 1.8f;
  float speed = 3.5f;          // top speed along the path, units per second
  float acceleration = 8.f;    // units per second squared, for speeding up and braking alike
  float stoppingDistance = 0;  // the agent stops once the rest of its path is this short
  bool autoBraking = true;     // slow down in time to stop at the stopping distance
  bool avoidance = true;       // steer around other agents and obstacles
};

using NavAgentId = int;
using NavObstacleId = int;
inline constexpr int kNoNavId = -1;

class NavCrowd {
 public:
  // A limit, not a size: the crowd starts with room for a few dozen and grows as agents come.
  static constexpr int kDefaultCapacity = 1 << 14;

  // `mesh` must outlive the crowd. At most `maxAgents` agents and `maxObstacles` obstacles are on
  // the mesh at once; agents that are disabled or off the mesh do not count.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = kDefaultCapacity, int maxObstacles = kDefaultCapacity);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Adds an enabled agent, snapped onto the mesh near `position` (see IsOnNavMesh).
  NavAgentId AddAgent(Vector3 position, const NavAgentParams& params = {});
  void RemoveAgent(NavAgentId id);
  bool IsAgent(NavAgentId id) const;
  int AgentCount() const;

  void SetParams(NavAgentId id, const NavAgentParams& params);
  const NavAgentParams& Params(NavAgentId id) const;

  // A disabled agent leaves the simulation where it stands and forgets its destination;
  // enabling it again snaps it onto the mesh at its current position.
  void SetEnabled(NavAgentId id, bool enabled);
  bool IsEnabled(NavAgentId id) const;
  // Enabled and standing on the mesh; false when no mesh lies near the agent.
  bool IsOnNavMesh(NavAgentId id) const;
  // Moves the agent at once (snapped onto the mesh when enabled); a destination is kept and its
  // path planned again from the new place. Returns whether the agent is on the mesh.
  bool Warp(NavAgentId id, Vector3 position);
  // Follows a small move made from outside (a push, a carrying parent) along the surface,
  // keeping path and velocity; a move longer than `maxSlide` is taken as a Warp.
  void Move(NavAgentId id, Vector3 position, float maxSlide = 1.f);

  // Plans the path at once from where the agent stands. False (and nothing changes) when the
  // agent is not on the mesh or no mesh lies near `target`.
  bool SetDestination(NavAgentId id, Vector3 target);
  void ResetPath(NavAgentId id);
  // A stopped agent brakes and stands but keeps its path; clearing the flag walks on.
  void SetStopped(NavAgentId id, bool stopped);
  bool IsStopped(NavAgentId id) const;

  Vector3 Position(NavAgentId id) const;
  Vector3 Velocity(NavAgentId id) const;
  // The velocity the agent wants this frame: along its path, bent by avoidance, braked near the end.
  Vector3 DesiredVelocity(NavAgentId id) const;
  Vector3 Destination(NavAgentId id) const;  // on the mesh; the current position without a path
  bool HasPath(NavAgentId id) const;
  bool PathPending(NavAgentId id) const;
  bool IsPathPartial(NavAgentId id) const;
  // Length of the rest of the path; while a path is pending, at least the straight distance to
  // the destination (never a false "arrived"); 0 without a destination.
  float RemainingDistance(NavAgentId id) const;

  NavObstacleId AddObstacle(Vector3 position, float radius, float height);
  void RemoveObstacle(NavObstacleId id);
  void SetObstacleEnabled(NavObstacleId id, bool enabled);
  bool IsObstacleEnabled(NavObstacleId id) const;
  void SetObstaclePosition(NavObstacleId id, Vector3 position);
  void SetObstacleShape(NavObstacleId id, float radius, float height);
  Vector3 ObstaclePosition(NavObstacleId id) const;

  // How far from a point the mesh is searched when an agent, obstacle or destination is placed.
  void SetPlacementExtents(Vector3 halfExtents);

  // Moves every enabled agent by `dt` seconds (in sub-steps when `dt` is long).
  void Update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

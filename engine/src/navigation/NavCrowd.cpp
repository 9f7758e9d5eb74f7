#include "eng/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "navigation/NavMeshAccess.h"

namespace eng {

namespace {

constexpr std::string_view kTag = "NavCrowd: ";
constexpr float kMaxStep = 1.f / 30.f;   // longer frames are simulated in sub-steps
constexpr float kCrowdMaxRadius = 0.5f;  // sizes the crowd's proximity grid and its own snapping
constexpr int kMaxCorridor = 256;        // the polygons an agent's corridor holds
constexpr int kQueryNodes = 4096;
constexpr float kArriveEpsilon = 0.01f;
constexpr float kSlideTargetDistance = 1.f;  // a destination moved less than this slides the path
constexpr float kSameTarget = 1e-3f;
constexpr int kInitialSlots = 32;  // the Detour crowd's first size; it doubles whenever it fills up
// Avoidance settings: fine near the end of the path, where agents close in on one spot (a
// player standing still, each other) and a coarse choice of velocities can leave one circling
// short of it; coarse on the way there, which is most of the crowd most of the time.
constexpr unsigned char kFineAvoidance = 0;
constexpr unsigned char kCoarseAvoidance = 1;
constexpr float kFineAvoidanceRange = 4.f;
// Further than this from the end of its path, an agent whose neighbours all walk its way does
// without avoidance (see SetDetail).
constexpr float kStreamRange = 10.f;
// Neighbours and walls are looked for within this many radii; in a stream, closer around.
constexpr float kQueryRadii = 8.f;
constexpr float kStreamQueryRadii = 6.f;
// In a stream, agents keep apart by steering away from neighbours closer than the query range.
constexpr float kStreamSeparation = 2.f;
constexpr int kFullFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr int kStreamFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;

void ToArray(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string Describe(Vector3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

struct AgentRec {
  bool used = false;
  NavAgentParams params;
  bool enabled = true;
  bool stopped = false;
  int slot = -1;  // index in the Detour crowd, -1 while not on the mesh
  Vector3 position, velocity, desired;
  bool hasTarget = false;
  Vector3 target;   // on the mesh
  Vector3 planned;  // the target the corridor was last planned to from scratch
  // The path left to walk is measured only when someone needs it (a caller, or braking near the
  // end), and at most once between two changes of the agent.
  float remaining = 0;
  bool remainingKnown = false;
  float appliedSpeed = -1;
};

struct ObstacleRec {
  bool used = false;
  bool enabled = true;
  Vector3 position;  // as given
  Vector3 pinned;    // on the mesh, where the crowd sees it
  float radius = 0.5f;
  float height = 2.f;
  int slot = -1;
  dtPolyRef ref = 0;
};

dtCrowdAgentParams AgentParams(const NavAgentParams& p, float maxSpeed) {
  dtCrowdAgentParams d{};
  d.radius = std::max(p.radius, 0.f);
  d.height = std::max(p.height, 0.01f);
  d.maxAcceleration = std::max(p.acceleration, 0.f);
  d.maxSpeed = std::max(maxSpeed, 0.f);
  // Neighbours and walls are looked for within eight radii (2.4 m for a person): room to steer at
  // walking pace, and a third fewer of the crowd to go through than twelve radii.
  d.collisionQueryRange = std::max(d.radius * kQueryRadii, 1.f);
  d.pathOptimizationRange = std::max(d.radius * 30.f, 2.f);
  d.separationWeight = 0;
  d.obstacleAvoidanceType = kCoarseAvoidance;
  d.updateFlags = kFullFlags;
  if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return d;
}

// An obstacle never looks for neighbours of its own (a query range of almost nothing), so the
// crowd's collision pass never moves it; only the agents around it give way.
dtCrowdAgentParams ObstacleParams(float radius, float height) {
  dtCrowdAgentParams d{};
  d.radius = std::max(radius, 0.f);
  d.height = std::max(height, 0.01f);
  d.collisionQueryRange = 0.001f;
  d.pathOptimizationRange = 0.001f;
  return d;
}

}  // namespace

struct NavCrowd::Impl {
  const NavMesh& mesh;
  int maxAgents;
  int maxObstacles;
  bool bound = false;
  uint64_t boundVersion = 0;
  dtCrowd* crowd = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  Vector3 extents = kNavDefaultSearchExtents;
  std::vector<AgentRec> agents;
  std::vector<int> freeAgents;
  std::vector<ObstacleRec> obstacles;
  std::vector<int> freeObstacles;
  int agentsOnMesh = 0;
  int obstaclesOnMesh = 0;
  int slots = 0;  // agents and obstacles the current Detour crowd has room for
  std::vector<float> corners = std::vector<float>(kMaxCorridor * 3);
  // The last point snapped onto the mesh: a whole crowd chasing one target asks for the same
  // point once per agent every frame.
  mutable bool snapCached = false;
  mutable float snapIn[3] = {0, 0, 0}, snapExt[3] = {0, 0, 0}, snapOut[3] = {0, 0, 0};
  mutable dtPolyRef snapRef = 0;

  Impl(const NavMesh& m, int a, int o) : mesh(m), maxAgents(std::max(a, 1)), maxObstacles(std::max(o, 0)) {}
  ~Impl() { FreeCrowd(); }

  void FreeCrowd() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    crowd = nullptr;
    query = nullptr;
  }

  AgentRec& Agent(NavAgentId id) {
    assert(id >= 0 && static_cast<size_t>(id) < agents.size() && agents[static_cast<size_t>(id)].used &&
           "NavCrowd: unknown agent id");
    return agents[static_cast<size_t>(id)];
  }
  ObstacleRec& Obstacle(NavObstacleId id) {
    assert(id >= 0 && static_cast<size_t>(id) < obstacles.size() && obstacles[static_cast<size_t>(id)].used &&
           "NavCrowd: unknown obstacle id");
    return obstacles[static_cast<size_t>(id)];
  }

  dtPolyRef Snap(Vector3 p, float* out) const {
    if (!query) return 0;
    float pos[3], ext[3];
    ToArray(p, pos);
    ToArray(extents, ext);
    if (snapCached && std::equal(pos, pos + 3, snapIn) && std::equal(ext, ext + 3, snapExt)) {
      dtVcopy(out, snapOut);
      return snapRef;
    }
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, snapOut))) ref = 0;
    dtVcopy(snapIn, pos);
    dtVcopy(snapExt, ext);
    snapRef = ref;
    snapCached = true;
    if (ref) dtVcopy(out, snapOut);
    return ref;
  }

  dtCrowd* MakeCrowd(int size) const {
    auto* nav = NavMeshAccess::Mesh(mesh);
    dtCrowd* c = dtAllocCrowd();
    if (!c || !c->init(size, kCrowdMaxRadius, nav)) {
      dtFreeCrowd(c);
      return nullptr;
    }
    // A crowd chasing one runner spends most of its update sampling velocities. Near the end
    // of the path 7 directions x 2 rings, refined once; on the way one pass of 5 x 2 (11
    // velocities instead of 30), which at walking pace looks the same.
    dtObstacleAvoidanceParams avoid = *c->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    c->setObstacleAvoidanceParams(kFineAvoidance, &avoid);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveDepth = 1;
    c->setObstacleAvoidanceParams(kCoarseAvoidance, &avoid);
    return c;
  }

  int SlotLimit() const { return maxAgents + maxObstacles; }

  // Room for one more agent or obstacle: a full Detour crowd is replaced by one twice the size,
  // into which every agent moves with its path, velocity and target as they were.
  bool EnsureRoom() {
    if (agentsOnMesh + obstaclesOnMesh < slots) return true;
    if (slots >= SlotLimit()) return false;
    const int size = std::min(slots * 2, SlotLimit());
    dtCrowd* next = MakeCrowd(size);
    if (!next) {
      Log::Error(std::string(kTag) + "could not grow the crowd to " + std::to_string(size) + " agents");
      return false;
    }
    auto move = [&](int& slot) {
      if (slot < 0) return;
      const dtCrowdAgent* from = crowd->getAgent(slot);
      const int to = next->addAgent(from->npos, &from->params);
      assert(to >= 0 && "NavCrowd: the grown crowd has no room");
      CopyState(*from, *next->getEditableAgent(to));
      slot = to;
    };
    for (auto& a : agents) {
      move(a.slot);
      a.remainingKnown = false;  // measured again over the moved corridor
    }
    for (auto& o : obstacles) move(o.slot);
    dtFreeCrowd(crowd);
    crowd = next;
    slots = size;
    return true;
  }

  static void CopyState(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.npos);
    to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    to.topologyOptTime = from.topologyOptTime;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.vel, from.vel);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    to.desiredSpeed = from.desiredSpeed;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
    // A search queued in the old crowd's path queue is lost with it: ask again.
    to.targetPathqRef = DT_PATHQ_INVALID;
    if (from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
      to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
      to.targetReplan = true;
    }
  }

  // The mesh was baked again (or for the first time): a new Detour crowd over the new mesh,
  // with every enabled agent and obstacle put back where it stood.
  void Sync() {
    if (bound && boundVersion == mesh.Version()) return;
    bound = true;
    boundVersion = mesh.Version();
    FreeCrowd();
    snapCached = false;
    agentsOnMesh = obstaclesOnMesh = 0;
    int wanted = 0;
    for (auto& a : agents) {
      a.slot = -1;
      wanted += a.used && a.enabled ? 1 : 0;
    }
    for (auto& o : obstacles) {
      o.slot = -1;
      wanted += o.used && o.enabled ? 1 : 0;
    }
    auto* nav = NavMeshAccess::Mesh(mesh);
    if (!nav) return;
    slots = kInitialSlots;
    while (slots < wanted) slots *= 2;
    slots = std::min(slots, SlotLimit());
    crowd = MakeCrowd(slots);
    query = dtAllocNavMeshQuery();
    if (!crowd || !query || dtStatusFailed(query->init(nav, kQueryNodes))) {
      Log::Error(std::string(kTag) + "could not set up the crowd on the navigation mesh");
      FreeCrowd();
      return;
    }
    for (auto& a : agents) {
      if (!a.used || !a.enabled) continue;
      const bool hadTarget = a.hasTarget;
      a.hasTarget = false;
      if (Place(a) && hadTarget) Retarget(a, a.target);
    }
    for (auto& o : obstacles)
      if (o.used && o.enabled) PlaceObstacle(o);
  }

  bool Place(AgentRec& a) {
    a.velocity = a.desired = Vector3::Zero();
    a.remainingKnown = false;
    if (!crowd) return false;  // no mesh yet: the next bake places the agent
    if (agentsOnMesh >= maxAgents || !EnsureRoom()) {
      Log::Warning(std::string(kTag) + "the crowd is full (" + std::to_string(maxAgents) + " agents); an agent at " +
                   Describe(a.position) + " stays off the mesh");
      return false;
    }
    float nearest[3];
    if (!Snap(a.position, nearest)) {
      Log::Warning(std::string(kTag) + "an agent at " + Describe(a.position) +
                   " is not close enough to the navigation mesh");
      return false;
    }
    const float speed = a.stopped ? 0.f : a.params.speed;
    dtCrowdAgentParams p = AgentParams(a.params, speed);
    const int slot = crowd->addAgent(nearest, &p);
    if (slot < 0) return false;
    a.slot = slot;
    a.appliedSpeed = speed;
    a.position = FromArray(nearest);
    ++agentsOnMesh;
    return true;
  }

  void Unplace(AgentRec& a) {
    if (a.slot < 0) return;
    if (crowd) crowd->removeAgent(a.slot);
    a.slot = -1;
    --agentsOnMesh;
  }

  // Plans the whole path now, from the polygon the agent stands on, and hands it to the crowd
  // as a finished request: the agent never walks a half-searched path, and callers that set
  // the destination every frame read a true remaining distance at once.
  bool Plan(AgentRec& a, dtPolyRef ref, const float* pos) {
    dtCrowdAgent* ag = crowd->getEditableAgent(a.slot);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    dtPolyRef path[kMaxCorridor];
    int n = 0;
    if (dtStatusFailed(query->findPath(start, ref, ag->npos, pos, &filter, path, &n, kMaxCorridor)) || n == 0)
      return false;
    float end[3] = {pos[0], pos[1], pos[2]};
    const bool partial = path[n - 1] != ref;
    if (partial) query->closestPointOnPoly(path[n - 1], pos, end, nullptr);
    ag->corridor.setCorridor(end, path, n);
    ag->partial = partial;
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    a.hasTarget = true;
    a.target = a.planned = FromArray(pos);
    a.remainingKnown = false;
    return true;
  }

  bool Retarget(AgentRec& a, Vector3 target) {
    float nearest[3];
    const dtPolyRef ref = Snap(target, nearest);
    return ref && Retarget(a, ref, nearest);
  }

  // A chaser sets its destination every frame to a target that has moved a few centimetres:
  // sliding the end of the corridor along the surface costs a fraction of planning it anew.
  // Slides add up to a path that trails the target's own way, so once the target is a little
  // away from where the corridor was last planned to, it is planned again.
  bool Retarget(AgentRec& a, dtPolyRef ref, const float* nearest) {
    dtCrowdAgent* ag = crowd->getEditableAgent(a.slot);
    if (a.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        Vector3::Distance(FromArray(nearest), a.planned) < kSlideTargetDistance &&
        ag->corridor.moveTargetPosition(nearest, query, &filter) && ag->corridor.getLastPoly() == ref) {
      dtVcopy(ag->targetPos, nearest);
      ag->targetRef = ref;
      a.target = FromArray(nearest);
      a.remainingKnown = false;
      return true;
    }
    return Plan(a, ref, nearest);
  }

  float PathLength(const dtCrowdAgent* ag) {
    int n = 0;
    const float* target = ag->corridor.getTarget();
    if (dtStatusFailed(query->findStraightPath(ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(),
                                               corners.data(), nullptr, nullptr, &n, kMaxCorridor)) ||
        n == 0)
      return dtVdist(ag->npos, target);
    float sum = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
      const float* c = &corners[static_cast<size_t>(i) * 3];
      sum += dtVdist(prev, c);
      prev = c;
    }
    return sum + dtVdist(prev, target);  // non-zero only when the corner buffer ran out
  }

  float Remaining(AgentRec& a) {
    if (!a.hasTarget || a.slot < 0) return 0;
    const dtCrowdAgent* ag = crowd->getAgent(a.slot);
    float target[3];
    ToArray(a.target, target);
    switch (ag->targetState) {
      case DT_CROWDAGENT_TARGET_VALID: return PathLength(ag);
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        // The crowd is re-planning on its own; the corridor so far, then straight on.
        return PathLength(ag) + dtVdist(ag->corridor.getTarget(), target);
      default: return dtVdist(ag->npos, target);
    }
  }

  float RemainingOf(AgentRec& a) {
    if (!a.remainingKnown) {
      a.remaining = Remaining(a);
      a.remainingKnown = true;
    }
    return a.remaining;
  }

  // Never more than Remaining: the straight line to the end of the corridor (or to the target
  // while the crowd is still searching) is as short as any path there.
  float RemainingAtLeast(const AgentRec& a) const {
    if (!a.hasTarget || a.slot < 0) return 0;
    const dtCrowdAgent* ag = crowd->getAgent(a.slot);
    if (a.remainingKnown) return a.remaining;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) return dtVdist(ag->npos, ag->corridor.getTarget());
    float target[3];
    ToArray(a.target, target);
    return dtVdist(ag->npos, target);
  }

  float SpeedFor(AgentRec& a) {
    if (a.stopped) return 0;
    if (!a.hasTarget) return a.params.speed;
    const float stop = std::max(a.params.stoppingDistance, 0.f);
    const float accel = std::max(a.params.acceleration, 0.f);
    // Far from the end the agent walks at full speed whatever the exact length left: measure
    // the path only where braking could start.
    const float brake = !a.params.autoBraking ? 0.f
                        : accel > 0           ? a.params.speed * a.params.speed / (2.f * accel)
                                              : INFINITY;
    const float atLeast = RemainingAtLeast(a) - stop;
    if (atLeast > kArriveEpsilon && atLeast >= brake) return a.params.speed;
    const float left = RemainingOf(a) - stop;
    if (left <= kArriveEpsilon) return 0;
    if (!a.params.autoBraking) return a.params.speed;
    return std::min(a.params.speed, std::sqrt(2.f * accel * left));
  }

  void ApplySpeed(AgentRec& a, bool force = false) {
    const float speed = SpeedFor(a);
    if (!force && std::fabs(speed - a.appliedSpeed) < 1e-4f) return;
    dtCrowdAgentParams p = AgentParams(a.params, speed);
    crowd->updateAgentParameters(a.slot, &p);
    a.appliedSpeed = speed;
  }

  void PlaceObstacle(ObstacleRec& o) {
    if (!crowd) return;
    if (obstaclesOnMesh >= maxObstacles || !EnsureRoom()) {
      Log::Warning(std::string(kTag) + "too many obstacles (" + std::to_string(maxObstacles) + "); the one at " +
                   Describe(o.position) + " is ignored");
      return;
    }
    float nearest[3];
    const dtPolyRef ref = Snap(o.position, nearest);
    if (!ref) return;  // away from the mesh no agent can meet it
    dtCrowdAgentParams p = ObstacleParams(o.radius, o.height);
    const int slot = crowd->addAgent(nearest, &p);
    if (slot < 0) return;
    o.slot = slot;
    o.ref = ref;
    o.pinned = FromArray(nearest);
    ++obstaclesOnMesh;
  }

  void UnplaceObstacle(ObstacleRec& o) {
    if (o.slot < 0) return;
    if (crowd) crowd->removeAgent(o.slot);
    o.slot = -1;
    --obstaclesOnMesh;
  }

  void Pin(const ObstacleRec& o) {
    dtCrowdAgent* ag = crowd->getEditableAgent(o.slot);
    float p[3];
    ToArray(o.pinned, p);
    dtVcopy(ag->npos, p);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->corridor.reset(o.ref, p);
  }

  // True when every neighbour the agent met in the last update is another agent on its way to
  // a destination, and none moves against the way this one wants to go. Slow ones count (a
  // packed crowd shuffles along); obstacles, stopped agents and agents without a destination
  // do not: those are walked around with avoidance.
  bool InStream(const dtCrowdAgent& ag) const {
    const float wanted = ag.dvel[0] * ag.dvel[0] + ag.dvel[2] * ag.dvel[2];
    if (wanted < 1e-4f) return false;
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent* n = crowd->getAgent(ag.neis[j].idx);
      if (!n || n->params.maxSpeed <= 0 || n->targetState == DT_CROWDAGENT_TARGET_NONE ||
          n->targetState == DT_CROWDAGENT_TARGET_VELOCITY || n->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return false;
      if (n->vel[0] * ag.dvel[0] + n->vel[2] * ag.dvel[2] < 0) return false;
    }
    return true;
  }

  // The crowd keeps the nearest few neighbours of those it finds in range (and takes only the
  // first few dozen it finds, in no order). In a packed crowd the nearest ones are close by:
  // looking only a little past the farthest of last step's full list finds the same ones for a
  // fraction of the search.
  static float QueryRange(const dtCrowdAgent& ag, float range, float radius) {
    if (ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS) return range;
    return std::min(range, std::sqrt(ag.neis[ag.nneis - 1].dist) + radius);
  }

  // How carefully an agent steers this step. Sampling velocities for avoidance is most of the
  // crowd's update; it matters where agents close in on one spot (fine near the end of the
  // path) and where they meet anything that does not go their way. Far from the end, in a
  // stream of agents that all head the same way (a crowd strung out behind one runner), agents
  // keep apart by separation and the crowd's collision pass, look for neighbours closer around
  // and take no visibility shortcuts; the first neighbour that stands or comes against one
  // brings avoidance back in the next step.
  void SetDetail(const AgentRec& a, dtCrowdAgent& ag) const {
    dtCrowdAgentParams& p = ag.params;
    const float ahead = a.hasTarget ? RemainingAtLeast(a) : 0.f;
    const float radius = std::max(a.params.radius, 0.f);
    if (a.params.avoidance && a.hasTarget && ahead > kStreamRange && InStream(ag)) {
      p.updateFlags = kStreamFlags;
      p.collisionQueryRange = QueryRange(ag, std::max(radius * kStreamQueryRadii, 1.f), radius);
      p.separationWeight = kStreamSeparation;
      return;
    }
    p.updateFlags = static_cast<unsigned char>(kFullFlags | (a.params.avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0));
    p.collisionQueryRange = QueryRange(ag, std::max(radius * kQueryRadii, 1.f), radius);
    p.separationWeight = 0;
    p.obstacleAvoidanceType = a.hasTarget && ahead < kFineAvoidanceRange ? kFineAvoidance : kCoarseAvoidance;
  }

  void Step(float dt) {
    for (auto& a : agents) {
      if (a.slot < 0) continue;
      ApplySpeed(a);
      SetDetail(a, *crowd->getEditableAgent(a.slot));
    }
    crowd->update(dt, nullptr);
    for (auto& a : agents) a.remainingKnown = false;
    for (const auto& o : obstacles)
      if (o.slot >= 0) Pin(o);
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, int maxObstacles)
    : impl_(std::make_unique<Impl>(mesh, maxAgents, maxObstacles)) {}
NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::AddAgent(Vector3 position, const NavAgentParams& params) {
  impl_->Sync();
  int id;
  if (!impl_->freeAgents.empty()) {
    id = impl_->freeAgents.back();
    impl_->freeAgents.pop_back();
  } else {
    id = static_cast<int>(impl_->agents.size());
    impl_->agents.emplace_back();
  }
  AgentRec& a = impl_->agents[static_cast<size_t>(id)];
  a = AgentRec{};
  a.used = true;
  a.params = params;
  a.position = position;
  impl_->Place(a);
  return id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  impl_->Unplace(a);
  a.used = false;
  impl_->freeAgents.push_back(id);
}

bool NavCrowd::IsAgent(NavAgentId id) const {
  return id >= 0 && static_cast<size_t>(id) < impl_->agents.size() && impl_->agents[static_cast<size_t>(id)].used;
}

int NavCrowd::AgentCount() const {
  return static_cast<int>(
      std::count_if(impl_->agents.begin(), impl_->agents.end(), [](const AgentRec& a) { return a.used; }));
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  a.params = params;
  if (a.slot >= 0) impl_->ApplySpeed(a, true);
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const { return impl_->Agent(id).params; }

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  if (a.enabled == enabled) return;
  a.enabled = enabled;
  if (enabled) {
    impl_->Place(a);
  } else {
    impl_->Unplace(a);
    a.hasTarget = false;
    a.velocity = a.desired = Vector3::Zero();
    a.remainingKnown = false;
  }
}

bool NavCrowd::IsEnabled(NavAgentId id) const { return impl_->Agent(id).enabled; }

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  return a.slot >= 0;
}

bool NavCrowd::Warp(NavAgentId id, Vector3 position) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  a.position = position;
  a.velocity = a.desired = Vector3::Zero();
  if (!a.enabled) return false;
  const bool hadTarget = a.hasTarget;
  a.hasTarget = false;
  impl_->Unplace(a);
  if (!impl_->Place(a)) return false;
  if (hadTarget) impl_->Retarget(a, a.target);
  return true;
}

void NavCrowd::Move(NavAgentId id, Vector3 position, float maxSlide) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  if (a.slot < 0) {
    a.position = position;
    return;
  }
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.slot);
  if (Flat(FromArray(ag->npos), position) > maxSlide) {
    Warp(id, position);
    return;
  }
  float p[3];
  ToArray(position, p);
  ag->corridor.movePosition(p, impl_->query, &impl_->filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
  a.position = FromArray(ag->npos);
  a.remainingKnown = false;
}

bool NavCrowd::SetDestination(NavAgentId id, Vector3 target) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  if (a.slot < 0) return false;
  float nearest[3];
  const dtPolyRef ref = impl_->Snap(target, nearest);
  if (!ref) return false;
  if (a.hasTarget && Vector3::Distance(FromArray(nearest), a.target) < kSameTarget) return true;
  return impl_->Retarget(a, ref, nearest);
}

void NavCrowd::ResetPath(NavAgentId id) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  a.hasTarget = false;
  a.remainingKnown = false;
  if (a.slot < 0) return;
  // A zero velocity request rather than a plain reset: the crowd keeps steering the agent
  // (to a standstill) instead of leaving it on its last desired velocity.
  const float zero[3] = {0, 0, 0};
  impl_->crowd->requestMoveVelocity(a.slot, zero);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  a.stopped = stopped;
  if (a.slot >= 0) impl_->ApplySpeed(a);
}

bool NavCrowd::IsStopped(NavAgentId id) const { return impl_->Agent(id).stopped; }
Vector3 NavCrowd::Position(NavAgentId id) const { return impl_->Agent(id).position; }
Vector3 NavCrowd::Velocity(NavAgentId id) const { return impl_->Agent(id).velocity; }
Vector3 NavCrowd::DesiredVelocity(NavAgentId id) const { return impl_->Agent(id).desired; }

Vector3 NavCrowd::Destination(NavAgentId id) const {
  const AgentRec& a = impl_->Agent(id);
  return a.hasTarget ? a.target : a.position;
}

bool NavCrowd::HasPath(NavAgentId id) const {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  return a.slot >= 0 && a.hasTarget;
}

bool NavCrowd::PathPending(NavAgentId id) const {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  if (a.slot < 0 || !a.hasTarget) return false;
  const unsigned char st = impl_->crowd->getAgent(a.slot)->targetState;
  return st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::IsPathPartial(NavAgentId id) const {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  if (a.slot < 0 || !a.hasTarget) return false;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != ag->targetRef;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
  AgentRec& a = impl_->Agent(id);
  impl_->Sync();
  return a.slot >= 0 ? impl_->RemainingOf(a) : 0.f;
}

NavObstacleId NavCrowd::AddObstacle(Vector3 position, float radius, float height) {
  impl_->Sync();
  int id;
  if (!impl_->freeObstacles.empty()) {
    id = impl_->freeObstacles.back();
    impl_->freeObstacles.pop_back();
  } else {
    id = static_cast<int>(impl_->obstacles.size());
    impl_->obstacles.emplace_back();
  }
  ObstacleRec& o = impl_->obstacles[static_cast<size_t>(id)];
  o = ObstacleRec{};
  o.used = true;
  o.position = position;
  o.radius = radius;
  o.height = height;
  impl_->PlaceObstacle(o);
  return id;
}

void NavCrowd::RemoveObstacle(NavObstacleId id) {
  ObstacleRec& o = impl_->Obstacle(id);
  impl_->Sync();
  impl_->UnplaceObstacle(o);
  o.used = false;
  impl_->freeObstacles.push_back(id);
}

void NavCrowd::SetObstacleEnabled(NavObstacleId id, bool enabled) {
  ObstacleRec& o = impl_->Obstacle(id);
  impl_->Sync();
  if (o.enabled == enabled) return;
  o.enabled = enabled;
  if (enabled) impl_->PlaceObstacle(o);
  else impl_->UnplaceObstacle(o);
}

bool NavCrowd::IsObstacleEnabled(NavObstacleId id) const { return impl_->Obstacle(id).enabled; }

void NavCrowd::SetObstaclePosition(NavObstacleId id, Vector3 position) {
  ObstacleRec& o = impl_->Obstacle(id);
  impl_->Sync();
  if (Vector3::Distance(o.position, position) < kSameTarget) return;
  o.position = position;
  if (!o.enabled) return;
  impl_->UnplaceObstacle(o);
  impl_->PlaceObstacle(o);
}

void NavCrowd::SetObstacleShape(NavObstacleId id, float radius, float height) {
  ObstacleRec& o = impl_->Obstacle(id);
  impl_->Sync();
  o.radius = radius;
  o.height = height;
  if (o.slot < 0) return;
  dtCrowdAgentParams p = ObstacleParams(radius, height);
  impl_->crowd->updateAgentParameters(o.slot, &p);
}

Vector3 NavCrowd::ObstaclePosition(NavObstacleId id) const { return impl_->Obstacle(id).position; }

void NavCrowd::SetPlacementExtents(Vector3 halfExtents) { impl_->extents = halfExtents; }

void NavCrowd::Update(float dt) {
  impl_->Sync();
  if (!impl_->crowd || !(dt > 0)) return;
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
  const float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) impl_->Step(h);
  for (auto& a : impl_->agents) {
    if (a.slot < 0) continue;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
    a.position = FromArray(ag->npos);
    a.velocity = FromArray(ag->vel);
    a.desired = FromArray(ag->nvel);
  }
}

}  // namespace eng

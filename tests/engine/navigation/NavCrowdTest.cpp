/*
 * Drives a NavCrowd directly, without an engine or components, over a small baked course. A test
 * adds agents and obstacles, sets destinations, and then lets Run step the crowd while a callback
 * records what happens between frames, such as the closest approach of two agents; the checks
 * follow once the run is over. The crowd is built on a reference to the mesh, so baking that mesh
 * again changes what existing agents walk on. Distances are compared with small margins because
 * steering and snapping are not exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "eng/core/Log.h"
#include "eng/navigation/NavCrowd.h"
#include "tests/engine/navigation/NavTestCourse.h"

using namespace eng;
using namespace navtest;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Measures on the ground plane only. The baked surface may lie slightly off y = 0, and that height
// error must not count as distance from a goal.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each test gets its own mesh and log capture. Echo is a static setting that outlives the fixture,
// so TearDown has to turn it on again; gtest calls TearDown even when the ASSERT in SetUp fails.
class NavCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ASSERT_EQ(mesh.Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
  }
  void TearDown() override { Log::SetEcho(true); }

  // Updates the crowd frame by frame for `seconds`, calling `each` after every frame; stops
  // early once `each` returns false.
  void Run(NavCrowd& crowd, float seconds, const std::function<bool()>& each = {}, float dt = kFrame) {
    // The callback sees the crowd after the step, never before the first one. The step count is
    // about seconds / dt: 30 s at 0.25 s is 120 updates, at 1/60 s about 1800.
    for (float t = 0; t < seconds; t += dt) {
      crowd.Update(dt);
      if (each && !each()) return;
    }
  }

  NavMesh mesh;
  LogCapture log;
};

}  // namespace

TEST_F(NavCrowdTest, ReachesDestinationAroundTheBlockAndStopsWithinStoppingDistance) {
  struct Case {
    float stoppingDistance;
    float dt;
  };
  // The last case takes steps of a quarter of a second, so that arriving and braking are also
  // tried when an agent covers a long way in one update.
  for (Case c : {Case{0.f, kFrame}, Case{1.5f, kFrame}, Case{0.5f, 0.25f}}) {
    SCOPED_TRACE("stopping distance " + std::to_string(c.stoppingDistance) + ", frame " + std::to_string(c.dt));
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.stoppingDistance = c.stoppingDistance;
    NavAgentId id = crowd.AddAgent({0, 0, 2}, params);
    const Vector3 goal{0, 0, 34};
    ASSERT_TRUE(crowd.SetDestination(id, goal));
    // The plan starts from the position the crowd reports rather than from the point given to
    // AddAgent, since adding an agent may snap it onto the mesh.
    const float planned = mesh.FindPath(crowd.Position(id), goal).Length();
    EXPECT_NEAR(crowd.RemainingDistance(id), planned, 0.05f) << "the path is known as soon as it is asked for";

    float last = crowd.RemainingDistance(id);
    bool grew = false, touched = false;
    Run(
        crowd, 30.f,
        [&] {
          float r = crowd.RemainingDistance(id);
          // Each frame is compared with the one before it, with 0.05 m allowed for jitter. This
          // catches a sudden jump in the distance, such as a new path that leads back.
          grew = grew || r > last + 0.05f;
          touched = touched || NearBlock(crowd.Position(id), params.radius - 0.05f);
          last = r;
          return true;
        },
        c.dt);
    EXPECT_FALSE(grew) << "remaining distance must shrink along the path";
    EXPECT_FALSE(touched) << "the agent walked into the block";
    EXPECT_LT(crowd.Velocity(id).Magnitude(), 0.05f) << "the agent must stand at the end";
    EXPECT_LT(crowd.DesiredVelocity(id).Magnitude(), 0.05f);
    EXPECT_LE(crowd.RemainingDistance(id), c.stoppingDistance + 0.05f);
    const float d = Flat(crowd.Position(id), goal);
    EXPECT_LE(d, c.stoppingDistance + 0.1f);
    // For a stopping distance of 1.5 the agent must end between 1.2 and 1.6 m from the goal. For 0
    // the lower bound is negative and always holds.
    EXPECT_GE(d, c.stoppingDistance - 0.3f) << "braking stops the agent at its stopping distance, not short of it";
    EXPECT_TRUE(crowd.HasPath(id)) << "arriving keeps the path";
  }
}

// The chase pattern: the destination is set again every frame to a target that keeps moving.
TEST_F(NavCrowdTest, ChasesATargetMovedEveryFrame) {
  NavCrowd crowd(mesh);
  NavAgentParams params;
  params.stoppingDistance = 1.f;
  NavAgentId id = crowd.AddAgent({-2, 0, 4}, params);
  Vector3 target{0, 0, 26};
  bool sawDetour = false;
  Run(crowd, 25.f, [&] {
    // The target walks at 1 m/s from z = 26 and halts at 36 after 10 s. The remaining 15 s let the
    // agent catch up and come to rest, which the checks after the run rely on.
    target.z = std::min(target.z + kFrame * 1.f, 36.f);
    // This has to be EXPECT: a gtest ASSERT returns without a value, which does not compile in a
    // lambda returning bool.
    EXPECT_TRUE(crowd.SetDestination(id, target));
    // With the block in between, the distance left is the path's, never the straight line.
    if (crowd.Position(id).z < 18.f)
      sawDetour = sawDetour || crowd.RemainingDistance(id) > Vector3::Distance(crowd.Position(id), target) + 0.05f;
    return true;
  });
  EXPECT_TRUE(sawDetour);
  EXPECT_LE(Flat(crowd.Position(id), target), params.stoppingDistance + 0.15f);
  EXPECT_LT(crowd.Velocity(id).Magnitude(), 0.05f);
}

// The agents swap places along one straight line, so neither can arrive without giving way.
TEST_F(NavCrowdTest, AgentsWalkingAtEachOtherDoNotPassThrough) {
  NavCrowd crowd(mesh);
  NavAgentParams params;  // radius 0.3
  const Vector3 a0{0, 0, 4}, b0{0, 0, 15};
  NavAgentId a = crowd.AddAgent(a0, params);
  NavAgentId b = crowd.AddAgent(b0, params);
  ASSERT_TRUE(crowd.SetDestination(a, b0));
  ASSERT_TRUE(crowd.SetDestination(b, a0));
  float closest = 1e9f;
  Run(crowd, 15.f, [&] {
    closest = std::min(closest, Flat(crowd.Position(a), crowd.Position(b)));
    return true;
  });
  // Two discs of radius 0.3 touch when their centres are 0.6 m apart; the check allows 0.1 m of
  // overlap.
  EXPECT_GE(closest, 2 * params.radius - 0.1f);
  EXPECT_LT(Flat(crowd.Position(a), b0), 0.3f) << "both still get where they were going";
  EXPECT_LT(Flat(crowd.Position(b), a0), 0.3f);
}

// Far from the end of their paths agents steer more cheaply while everyone around goes their
// way; what stands in their lane or comes at them must still be walked around. Each meeting
// here happens well over 10 m before the walkers' goals.
TEST_F(NavCrowdTest, AgentsFarFromTheirGoalsStillGoAroundWhatIsInTheirWay) {
  enum class InTheWay { Obstacle, StandingAgent, StoppedAgent, OncomingAgent };
  struct Case {
    const char* name;
    InTheWay what;
  };
  const Case cases[] = {{"an obstacle", InTheWay::Obstacle},
                        {"an agent without a destination", InTheWay::StandingAgent},
                        {"a stopped agent", InTheWay::StoppedAgent},
                        {"an agent walking the other way", InTheWay::OncomingAgent}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavCrowd crowd(mesh);
    NavAgentParams params;  // radius 0.3
    const Vector3 start{2, 0, 1}, goal{2, 0, 39}, spot{2, 0, 12};
    // Distance between centres at which a walker just touches the thing in its way: 0.3 + 0.3 =
    // 0.6 m for an agent, 0.5 + 0.3 = 0.8 m for the obstacle. The check further down takes 0.1 m
    // off either.
    float reach = 2 * params.radius;
    NavAgentId other = kNoNavId;
    NavObstacleId ob = kNoNavId;
    switch (c.what) {
      case InTheWay::Obstacle:
        ob = crowd.AddObstacle(spot, 0.5f, 2.f);
        reach = 0.5f + params.radius;
        break;
      case InTheWay::StandingAgent: other = crowd.AddAgent(spot, params); break;
      case InTheWay::StoppedAgent:
        other = crowd.AddAgent(spot, params);
        // Unlike the agent without a destination, this one has a path to the same goal as the
        // walkers but is held in place. Neighbours must not count on it moving along with them.
        ASSERT_TRUE(crowd.SetDestination(other, goal));
        crowd.SetStopped(other, true);
        break;
      case InTheWay::OncomingAgent:
        other = crowd.AddAgent(goal, params);
        ASSERT_TRUE(crowd.SetDestination(other, start));
        break;
    }
    // A short file of walkers, so that the first meets the thing in the way among neighbours
    // that all go its way.
    std::vector<NavAgentId> walkers;
    for (int i = 0; i < 3; ++i) {
      // The walkers start at z = 2.4, 1.7 and 1.0, so the first one added is in front. Their 0.7 m
      // spacing is just over two radii, which keeps them from overlapping at the start.
      walkers.push_back(crowd.AddAgent(start + Vector3{0, 0, -0.7f * static_cast<float>(i) + 1.4f}, params));
      ASSERT_TRUE(crowd.SetDestination(walkers.back(), goal));
    }
    float closest = 1e9f;
    Run(crowd, 25.f, [&] {
      // Whichever id was set tells the kind of thing in the way. The position is read anew each
      // frame because the oncoming agent moves.
      const Vector3 at = ob != kNoNavId ? crowd.ObstaclePosition(ob) : crowd.Position(other);
      for (NavAgentId w : walkers) closest = std::min(closest, Flat(crowd.Position(w), at));
      return true;
    });
    EXPECT_GE(closest, reach - 0.1f) << "a walker went through it";
    // Only the leader is checked, and loosely: three walkers share one goal point and cannot all
    // stand on it.
    EXPECT_LT(Flat(crowd.Position(walkers.front()), goal), 1.5f) << "the walkers still get where they were going";
    if (c.what == InTheWay::OncomingAgent) {
      EXPECT_LT(Flat(crowd.Position(other), start), 1.5f);
    }
  }
}

TEST_F(NavCrowdTest, EnabledObstacleIsWalkedAroundAndNeverPushed) {
  // The second round shows that the first one means something: with the obstacle off, the same
  // walk passes within 0.1 m of the spot, so the 0.7 m kept in the first round is the obstacle's
  // doing.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "obstacle on" : "obstacle off");
    NavCrowd crowd(mesh);
    NavAgentParams params;
    const Vector3 spot{0, 0, 10};
    NavObstacleId ob = crowd.AddObstacle(spot, 0.5f, 2.f);
    crowd.SetObstacleEnabled(ob, enabled);
    NavAgentId id = crowd.AddAgent({0, 0, 4}, params);
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 16}));
    float closest = 1e9f;
    Run(crowd, 10.f, [&] {
      closest = std::min(closest, Flat(crowd.Position(id), spot));
      return true;
    });
    if (enabled) EXPECT_GE(closest, 0.5f + params.radius - 0.1f);
    else EXPECT_LT(closest, 0.1f) << "without the obstacle the agent walks straight through its spot";
    EXPECT_LT(Flat(crowd.Position(id), {0, 0, 16}), 0.3f);
    EXPECT_EQ(crowd.ObstaclePosition(ob), spot);
  }
}

TEST_F(NavCrowdTest, DisabledAgentStaysAndReEnabledAgentSnapsOntoTheMesh) {
  NavCrowd crowd(mesh);
  NavAgentId id = crowd.AddAgent({0, 0, 4});
  ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 16}));
  Run(crowd, 1.f);
  crowd.SetEnabled(id, false);
  const Vector3 stoppedAt = crowd.Position(id);
  EXPECT_GT(stoppedAt.z, 4.5f);
  Run(crowd, 2.f);
  EXPECT_EQ(crowd.Position(id), stoppedAt) << "a disabled agent is not simulated";
  EXPECT_EQ(crowd.Velocity(id), Vector3::Zero());
  EXPECT_FALSE(crowd.IsOnNavMesh(id));
  EXPECT_FALSE(crowd.HasPath(id));
  EXPECT_FALSE(crowd.SetDestination(id, {0, 0, 16})) << "a disabled agent takes no destination";

  const Vector3 lying{1.f, 0.8f, 8.f};  // moved from outside, e.g. lying where a dive ended
  // Warp on a disabled agent only stores the point, 0.8 m above the ground here. Snapping waits
  // until the agent is enabled again.
  crowd.Warp(id, lying);
  EXPECT_EQ(crowd.Position(id), lying) << "while disabled the position is kept as given";
  crowd.SetEnabled(id, true);
  ASSERT_TRUE(crowd.IsOnNavMesh(id));
  EXPECT_NEAR(crowd.Position(id).x, lying.x, 0.01f);
  EXPECT_NEAR(crowd.Position(id).z, lying.z, 0.01f);
  EXPECT_NEAR(crowd.Position(id).y, 0.f, 0.15f) << "snapped down onto the surface";
  ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 16}));
  Run(crowd, 8.f);
  EXPECT_LT(Flat(crowd.Position(id), {0, 0, 16}), 0.3f);

  // Clearing first makes sure that the message found below comes from this attempt to enable the
  // agent.
  log.Clear();
  crowd.SetEnabled(id, false);
  // This point is too far from the mesh to snap to. Enabling then leaves the agent off the mesh,
  // where it keeps its position and is not moved by updates.
  crowd.Warp(id, {20, 0, 8});
  crowd.SetEnabled(id, true);
  EXPECT_FALSE(crowd.IsOnNavMesh(id));
  EXPECT_TRUE(log.ContainsSubstring("not close enough to the navigation mesh"));
  Run(crowd, 1.f);
  EXPECT_EQ(crowd.Position(id), Vector3(20, 0, 8));
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndKeepsTheDestination) {
  NavCrowd crowd(mesh);
  NavAgentId id = crowd.AddAgent({0, 0, 4});
  const Vector3 goal{0, 0, 34};
  ASSERT_TRUE(crowd.SetDestination(id, goal));
  Run(crowd, 0.5f);
  ASSERT_TRUE(crowd.Warp(id, {2, 0, 25}));
  EXPECT_NEAR(crowd.Position(id).z, 25.f, 0.01f);
  EXPECT_TRUE(crowd.HasPath(id));
  // No update runs between the warp and this check, so the path must already have been planned
  // again from the new place.
  EXPECT_NEAR(crowd.RemainingDistance(id), mesh.FindPath({2, 0, 25}, goal).Length(), 0.05f);
  Run(crowd, 6.f);
  EXPECT_LT(Flat(crowd.Position(id), goal), 0.3f);
}

TEST_F(NavCrowdTest, StoppedAgentBrakesKeepsItsPathAndWalksOn) {
  NavCrowd crowd(mesh);
  NavAgentId id = crowd.AddAgent({0, 0, 4});
  const Vector3 goal{0, 0, 16};
  ASSERT_TRUE(crowd.SetDestination(id, goal));
  Run(crowd, 1.f);
  crowd.SetStopped(id, true);
  Run(crowd, 1.f);
  EXPECT_LT(crowd.Velocity(id).Magnitude(), 0.01f);
  // Measured only after a second of braking. From here on the agent stands, so a further second
  // must leave the distance as it is.
  const float left = crowd.RemainingDistance(id);
  Run(crowd, 1.f);
  EXPECT_TRUE(crowd.HasPath(id));
  EXPECT_NEAR(crowd.RemainingDistance(id), left, 0.01f);
  crowd.SetStopped(id, false);
  Run(crowd, 6.f);
  EXPECT_LT(Flat(crowd.Position(id), goal), 0.3f);
}

TEST_F(NavCrowdTest, ResetPathStandsTheAgentStill) {
  NavCrowd crowd(mesh);
  NavAgentId id = crowd.AddAgent({0, 0, 4});
  ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 16}));
  Run(crowd, 1.f);
  crowd.ResetPath(id);
  EXPECT_FALSE(crowd.HasPath(id));
  // Without a path the distance reads 0, the same as on arrival, so callers need HasPath to tell
  // the two apart. Likewise the destination falls back to the agent's own position.
  EXPECT_EQ(crowd.RemainingDistance(id), 0.f);
  Run(crowd, 2.f);
  EXPECT_LT(crowd.Velocity(id).Magnitude(), 0.01f);
  EXPECT_EQ(crowd.Destination(id), crowd.Position(id));
  EXPECT_LT(crowd.Position(id).z, 10.f);
}

// The level bakes after its characters exist, and may bake again: agents follow each new mesh.
TEST_F(NavCrowdTest, AgentsFollowEveryNewBake) {
  NavMesh later;
  // The crowd is made over a mesh that has not been built. The agent gets an id at once but stays
  // off the mesh until a bake gives it a surface.
  NavCrowd crowd(later);
  NavAgentId id = crowd.AddAgent({0, 0.5f, 4});
  EXPECT_FALSE(crowd.IsOnNavMesh(id));
  EXPECT_FALSE(log.ContainsSubstring("not close enough")) << "no mesh yet is no fault of the agent";

  ASSERT_EQ(later.Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
  // No Update comes between the bake and this query: the agent is already placed and snapped when
  // it is asked about.
  ASSERT_TRUE(crowd.IsOnNavMesh(id));
  EXPECT_NEAR(crowd.Position(id).y, 0.f, 0.15f);
  const Vector3 goal{0, 0, 30};
  ASSERT_TRUE(crowd.SetDestination(id, goal));
  Run(crowd, 1.f);
  const float aroundBlock = crowd.RemainingDistance(id);

  ASSERT_EQ(later.Build(Course(0), CourseBox()).status, NavBuildStatus::Built);
  EXPECT_TRUE(crowd.HasPath(id)) << "the destination is planned again on the new mesh";
  EXPECT_LT(crowd.RemainingDistance(id), aroundBlock - 0.1f);
  Run(crowd, 10.f);
  EXPECT_LT(Flat(crowd.Position(id), goal), 0.3f);

  // This build box lies far to the side of the course, so nothing walkable falls into it and the
  // agents lose the mesh they had.
  later.Build(Course(0), {{100, 0, 0}, {1, 1, 1}});
  const Vector3 at = crowd.Position(id);
  EXPECT_FALSE(crowd.IsOnNavMesh(id));
  Run(crowd, 1.f);
  EXPECT_EQ(crowd.Position(id), at) << "without a mesh the agent stays where it was";
}

TEST_F(NavCrowdTest, FullCrowdLeavesAgentsOffTheMesh) {
  // There is room for two agents on the mesh. A third still gets a valid id and counts in
  // AgentCount, but it is not placed.
  NavCrowd crowd(mesh, 2, 0);
  NavAgentId a = crowd.AddAgent({0, 0, 4});
  crowd.AddAgent({0, 0, 6});
  NavAgentId c = crowd.AddAgent({0, 0, 8});
  EXPECT_TRUE(crowd.IsOnNavMesh(a));
  EXPECT_FALSE(crowd.IsOnNavMesh(c));
  EXPECT_TRUE(log.ContainsSubstring("the crowd is full"));
  crowd.SetEnabled(a, false);  // disabled agents make room
  // The waiting agent is switched off and on so that it asks for a place again, now that the first
  // has given its own up.
  crowd.SetEnabled(c, false);
  crowd.SetEnabled(c, true);
  EXPECT_TRUE(crowd.IsOnNavMesh(c));
  EXPECT_EQ(crowd.AgentCount(), 3);
}

// The crowd makes room as agents come: one that is already walking keeps its pace and path
// while the crowd grows around it, and an obstacle keeps its place.
TEST_F(NavCrowdTest, CrowdGrowsAsAgentsComeWithoutDisturbingThoseWalking) {
  NavCrowd crowd(mesh);
  NavAgentParams params;
  const NavAgentId walker = crowd.AddAgent({-2.5f, 0, 2}, params);
  const Vector3 goal{-2.5f, 0, 38};
  ASSERT_TRUE(crowd.SetDestination(walker, goal));
  const Vector3 spot{2.f, 0, 30};
  const NavObstacleId ob = crowd.AddObstacle(spot, 0.5f, 2.f);
  Run(crowd, 1.f);
  const float pace = crowd.Velocity(walker).Magnitude();
  const float left = crowd.RemainingDistance(walker);
  ASSERT_GT(pace, 1.f);

  std::vector<NavAgentId> standing;  // 7 abreast, 0.6 m apart, beside the walker's lane
  for (int i = 0; i < 100; ++i) {
    // Columns run from x = -1.2 to 2.4 and rows from z = 5 to 13.4, the last agent standing at
    // (-0.6, 13.4). The walker's lane at x = -2.5 stays 1.3 m clear of the nearest column, so a
    // loss of pace cannot be blamed on the standing agents being in its way.
    const Vector3 at{-1.2f + 0.6f * static_cast<float>(i % 7), 0, 5.f + 0.6f * static_cast<float>(i / 7)};
    standing.push_back(crowd.AddAgent(at, params));
    ASSERT_TRUE(crowd.IsOnNavMesh(standing.back())) << "agent " << i << " found no room";
  }
  EXPECT_FALSE(log.ContainsSubstring("the crowd is full"));
  EXPECT_NEAR(crowd.RemainingDistance(walker), left, 1e-3f) << "growing keeps the walker's path";
  EXPECT_TRUE(crowd.HasPath(walker));
  // A single frame only: an agent whose velocity had been lost while the crowd grew would have no
  // time to build it up again.
  crowd.Update(kFrame);
  EXPECT_GT(crowd.Velocity(walker).Magnitude(), 0.9f * pace)
      << "and its pace: it does not start again from a standstill";
  EXPECT_EQ(crowd.ObstaclePosition(ob), spot);

  const NavAgentId last = standing.back();
  // The goal lies 1.5 m behind the obstacle. A straight line from (-0.6, 13.4) to (2, 31.5) passes
  // about 0.2 m from the obstacle's centre, so the agent has to go around it.
  ASSERT_TRUE(crowd.SetDestination(last, spot + Vector3{0, 0, 1.5f}));
  float fromSpot = 1e9f;
  Run(crowd, 20.f, [&] {
    fromSpot = std::min(fromSpot, Flat(crowd.Position(last), spot));
    return true;
  });
  EXPECT_LT(Flat(crowd.Position(walker), goal), 0.3f);
  EXPECT_LT(Flat(crowd.Position(last), spot + Vector3{0, 0, 1.5f}), 0.3f);
  EXPECT_GE(fromSpot, 0.5f + params.radius - 0.1f) << "the obstacle is still avoided after the crowd grew";
}

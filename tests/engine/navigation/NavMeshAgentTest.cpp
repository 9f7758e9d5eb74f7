// The agent and obstacle components in the frame loop, over a mesh baked straight into the
// engine's navigation world.
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/core/Engine.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/navigation/NavigationSystem.h"
#include "tests/engine/navigation/NavTestCourse.h"

using namespace eng;
using namespace navtest;

namespace {

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The agents here are components on game objects, moved by the engine's own frames. The empty
// scene is loaded and a frame run before the bake, so that a scene is there for the objects the
// tests create. Time and navigation are reached through static calls, which is why the engine is a
// member and lives as long as the test.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Course", [](Scene&) {});
    engine.scenes().LoadScene("Course");
    engine.Frame();
    ASSERT_EQ(NavigationSystem::Get().mesh().Build(Course(1.f), CourseBox()).status, NavBuildStatus::Built);
  }
  void TearDown() override { Log::SetEcho(true); }

  // The position is set before the component is added, because adding it enables the agent, which
  // snaps the object to the mesh near where it then stands.
  NavMeshAgent& Walker(Vector3 at, float stoppingDistance = 0) {
    GameObject& go = GameObject::Create("Walker");
    go.transform().SetPosition(at);
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.SetStoppingDistance(stoppingDistance);
    return agent;
  }
  // Counts 60 frames to the second and drops any fraction of a frame: 0.5 s gives 30 frames.
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s * 60.f)); }

  Engine engine{EngineConfig{}};
};

}  // namespace

TEST_F(NavMeshAgentTest, MovesItsObjectToTheDestinationButNeverTurnsIt) {
  NavMeshAgent& agent = Walker({0, 0.5f, 2}, 1.f);
  Transform& t = agent.transform();
  EXPECT_NEAR(t.position().y, 0.f, 0.15f) << "enabling snaps the object onto the mesh";
  // The walk leads along +z, so a heading of 37 degrees matches neither the start nor the goal
  // direction, and an agent that turned its object would be noticed.
  const Quaternion heading = Quaternion::Euler(0, 37, 0);
  t.SetRotation(heading);

  const Vector3 goal{0, 0, 34};
  ASSERT_TRUE(agent.SetDestination(goal));
  // The straight line from z = 2 to z = 34 is 32 m; the way around the block must be longer.
  EXPECT_GT(agent.remainingDistance(), 32.f);
  Seconds(1.f);
  EXPECT_GT(agent.velocity().Magnitude(), 1.f);
  EXPECT_GT(agent.desiredVelocity().Magnitude(), 1.f);
  EXPECT_GT(t.position().z, 3.f);

  Seconds(15.f);
  EXPECT_LE(Flat(t.position(), goal), agent.stoppingDistance() + 0.15f);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance() + 0.05f);
  EXPECT_LT(Quaternion::Angle(t.rotation(), heading), 0.01f) << "the agent must not turn its object";
}

TEST_F(NavMeshAgentTest, SwitchedOffItLeavesTheObjectAndSwitchedOnItSnapsIt) {
  NavMeshAgent& agent = Walker({0, 0, 4});
  Transform& t = agent.transform();
  ASSERT_TRUE(agent.SetDestination({0, 0, 16}));
  Seconds(1.f);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.remainingDistance(), 0.f);
  EXPECT_FALSE(agent.SetDestination({0, 0, 16}));

  const Vector3 lying{1.f, 0.8f, 8.f};  // where a dive might have left it
  // The object is moved through its transform, not through the agent. Enabling must therefore read
  // the place from the object, or the walker would jump back to where it was switched off.
  t.SetPosition(lying);
  Seconds(1.f);
  EXPECT_EQ(t.position(), lying) << "an agent that is off leaves its object alone";

  agent.SetEnabled(true);
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(t.position().x, lying.x, 0.01f);
  EXPECT_NEAR(t.position().z, lying.z, 0.01f);
  EXPECT_NEAR(t.position().y, 0.f, 0.15f);
  // The earlier destination is gone for good: a caller has to set it again after switching the
  // agent on.
  EXPECT_FALSE(agent.hasPath()) << "switching on starts without a path";
  Seconds(1.f);
  EXPECT_NEAR(t.position().z, lying.z, 0.01f) << "and stands still";
}

TEST_F(NavMeshAgentTest, FollowsMovesMadeFromOutside) {
  NavMeshAgent& agent = Walker({0, 0, 4});
  Transform& t = agent.transform();
  ASSERT_TRUE(agent.SetDestination({0, 0, 16}));
  Seconds(1.f);
  const float speedBefore = agent.velocity().Magnitude();

  // A small push sideways is kept, and the walk goes on at speed.
  t.SetPosition(t.position() + Vector3{0.5f, 0, 0});
  engine.Frame();
  // The push was 0.5 m; the lower bound leaves room for one frame of steering back towards the
  // path.
  EXPECT_GT(t.position().x, 0.3f);
  EXPECT_GT(agent.velocity().Magnitude(), speedBefore * 0.8f);

  // A long jump is a teleport onto the mesh; the destination stays.
  t.SetPosition({2, 3, 30});
  engine.Frame();
  // The margin of 0.2 m allows for the step the agent may already take in the same frame, as it
  // keeps walking to its destination at z = 16.
  EXPECT_NEAR(t.position().z, 30.f, 0.2f);
  EXPECT_NEAR(t.position().y, 0.f, 0.15f);
  EXPECT_TRUE(agent.hasPath());
  Seconds(8.f);
  EXPECT_LT(Flat(t.position(), {0, 0, 16}), 0.3f);
}

TEST_F(NavMeshAgentTest, ObstacleComponentIsAvoidedWhileOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "obstacle on" : "obstacle off");
    GameObject& post = GameObject::Create("Celebrating");
    post.transform().SetPosition({0, 0, 10});
    NavMeshObstacle& obstacle = post.AddComponent<NavMeshObstacle>();
    obstacle.SetSize(0.5f, 2.f);
    obstacle.SetEnabled(on);
    NavMeshAgent& agent = Walker({0, 0, 4});
    ASSERT_TRUE(agent.SetDestination({0, 0, 16}));
    float closest = 1e9f;
    // 600 frames are 10 s, enough for the 12 m walk including the way around the post.
    for (int i = 0; i < 600; ++i) {
      engine.Frame();
      closest = std::min(closest, Flat(agent.transform().position(), {0, 0, 10}));
    }
    if (on) EXPECT_GE(closest, obstacle.radius() + agent.radius() - 0.1f);
    else EXPECT_LT(closest, 0.1f);
    EXPECT_EQ(post.transform().position(), Vector3(0, 0, 10)) << "an obstacle is never pushed";
    // Both objects must be gone before the next round, which puts a new post and walker in the
    // same places. It is also what brings the agent count to 0 at the end.
    DestroyImmediate(&agent.gameObject());
    DestroyImmediate(&post);
  }
  EXPECT_EQ(NavigationSystem::Get().crowd().AgentCount(), 0) << "destroyed agents leave the crowd";
}

TEST_F(NavMeshAgentTest, TemplateCopiesKeepSettingsAndWalkOnTheirOwn) {
  // The prototype lives in the template scene; the speed and stopping distance set on it must
  // reach the copies through Instantiate.
  GameObject& tpl = GameObject::Create("Chaser", &engine.scenes().TemplateScene());
  NavMeshAgent& proto = tpl.AddComponent<NavMeshAgent>();
  proto.SetSpeed(2.f);
  proto.SetStoppingDistance(0.7f);
  NavMeshAgent& a = *Instantiate(tpl, {-2, 0, 4}, Quaternion::Identity()).GetComponent<NavMeshAgent>();
  NavMeshAgent& b = *Instantiate(tpl, {2, 0, 4}, Quaternion::Identity()).GetComponent<NavMeshAgent>();
  EXPECT_EQ(a.speed(), 2.f);
  EXPECT_EQ(b.stoppingDistance(), 0.7f);
  ASSERT_TRUE(a.SetDestination({-2, 0, 12}));
  Seconds(2.f);
  // The way is 8 m, or 4 s at 2 m/s, so after 2 s the copy is still in mid-walk and not yet
  // braking.
  EXPECT_NEAR(a.velocity().Magnitude(), 2.f, 0.1f) << "the copy walks at the template's speed";
  EXPECT_LT(b.velocity().Magnitude(), 0.01f) << "each copy is its own agent";
}

TEST_F(NavMeshAgentTest, NothingMovesWhileTimeStands) {
  NavMeshAgent& agent = Walker({0, 0, 4});
  ASSERT_TRUE(agent.SetDestination({0, 0, 16}));
  Seconds(0.5f);
  // Frames go on running with a time scale of 0, but no game time passes in them. The scale is
  // static, so it is put back to 1 before the walk is expected to go on.
  Time::SetTimeScale(0);
  const Vector3 at = agent.transform().position();
  Seconds(1.f);
  EXPECT_EQ(agent.transform().position(), at);
  Time::SetTimeScale(1);
  Seconds(0.5f);
  EXPECT_GT(agent.transform().position().z, at.z + 0.5f);
}

// Span tops are whole cells: a bake that let them round up would leave agents standing up to a
// cell above the road. Box floors on and off the cell grid, the level's coarse cells, and the
// detail sampling on and off.
TEST_F(NavMeshAgentTest, StandsOnAFlatSlabNotACellAboveIt) {
  struct Case {
    float cellSize, cellHeight, detailSampleDistance, boxMinY;
  };
  // With the slab's top at y = 0, a box from -1 and cells 0.2 high puts it exactly 5 cells up.
  // From -0.37 it is 1.85 cells and from -2/3 it is 3.33, so the top falls inside a cell and
  // rounding comes into play.
  for (const Case c : {Case{0.15f, 0.1f, 6.f, -3.f}, Case{0.25f, 0.2f, 6.f, -1.f}, Case{0.25f, 0.2f, 0.f, -1.f},
                       Case{0.25f, 0.2f, 0.f, -0.37f}, Case{0.25f, 0.2f, 6.f, -2.f / 3.f}}) {
    SCOPED_TRACE("cells " + std::to_string(c.cellSize) + " x " + std::to_string(c.cellHeight) + ", sampling " +
                 std::to_string(c.detailSampleDistance) + ", box from y " + std::to_string(c.boxMinY));
    NavMeshGeometry slab;
    slab.AddBox({0, -0.5f, 20}, Quaternion::Identity(), {kHalfWidth, 0.5f, 20}, true);  // top at y = 0
    NavBuildSettings settings;
    settings.cellSize = c.cellSize;
    settings.cellHeight = c.cellHeight;
    settings.detailSampleDistance = c.detailSampleDistance;
    // The box is given by centre and size. At a height of 6 its centre is 3 above the bottom, so
    // -0.37 gives a centre at 2.63.
    const NavBuildBox box{{0, c.boxMinY + 3.f, 20}, {10, 6, 44}};
    NavMesh& mesh = NavigationSystem::Get().mesh();
    // Building again replaces the mesh of the case before, and in the first round the course baked
    // in SetUp.
    ASSERT_EQ(mesh.Build(slab, box, settings).status, NavBuildStatus::Built);
    for (Vector3 p : mesh.Triangles()) ASSERT_NEAR(p.y, 0.f, 0.05f) << "the surface lies on the slab";

    NavMeshAgent& agent = Walker({0.5f, 0.3f, 3});
    Transform& t = agent.transform();
    EXPECT_NEAR(t.position().y, 0.f, 0.05f) << "snapped onto the slab";
    ASSERT_TRUE(agent.SetDestination({-1, 0, 30}));
    for (int frame = 0; frame < 240; ++frame) {
      engine.Frame();
      // The margin is half of the smallest cell height, 0.1, so standing a whole cell too high
      // fails in all five cases. ASSERT stops at the first bad frame instead of reporting up to
      // 240.
      ASSERT_NEAR(t.position().y, 0.f, 0.05f) << "walking, frame " << frame;
    }
    // In 4 s the agent cannot be near its goal at z = 30, so the heights above were taken while it
    // was walking.
    EXPECT_GT(t.position().z, 6.f) << "the agent walked";
    Destroy(&agent.gameObject());
    // Destroy does not act at once as DestroyImmediate does; this frame carries it out before the
    // next case bakes its mesh.
    engine.Frame();
  }
}

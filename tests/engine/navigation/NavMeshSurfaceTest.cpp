// The surface bakes the level's colliders: a course of track boxes, a block on the crash layer,
// and things that must not leave holes (a physics-driven player, a character, a trigger).
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/navigation/NavMeshSurface.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"

using namespace eng;

namespace {

// Layers are bit positions in the surface's masks, so layer 6 is tested as 1u << 6.
constexpr int kCrashLayer = 6;
constexpr int kIgnoredLayer = 3;
constexpr float kBlockHalf = 1.2f;  // the block covers x and z within 1.2 of (0, 20)

// Distance on the ground plane; height is left out so that an agent's vertical offset does not
// count as missing the goal.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Builds the level anew for each test but does not bake it, so a test can change the surface or
// add agents first and then call BuildNavMesh itself.
class NavMeshSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Level", [](Scene&) {});
    engine.scenes().LoadScene("Level");
    engine.Frame();

    // Boxes 8 long, centred at z 4, 12, 20, 28 and 36, join into one strip over z 0..40 with its
    // top at y = 0 and x from -3 to 3.
    for (int i = 0; i < 5; ++i) Box("Track", {0, -0.5f, 4.f + 8.f * static_cast<float>(i)}, {6, 1, 8}, 0);
    // Covers x -1.2..1.2 of a track reaching to 3, which leaves a lane 1.8 wide on either side
    // before the agent radius is taken off.
    Box("Truck", {0, 0.5f, 20}, {2 * kBlockHalf, 1, 2 * kBlockHalf}, kCrashLayer);
    Box("Gate", {0, 0.5f, 30}, {6, 1, 0.5f}, kIgnoredLayer);  // would cut the course if gathered
    Box("Trigger", {0, 1, 12}, {6, 2, 1}, 0).SetIsTrigger(true);

    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition({2, 0.9f, 8});
    player.AddComponent<CapsuleCollider>().SetHeight(1.8f);
    // Without gravity the body stays where it was put, so the spot checked under it is known.
    player.AddComponent<Rigidbody>().SetUseGravity(false);

    GameObject& bystander = GameObject::Create("Bystander");
    bystander.transform().SetPosition({-2, 0.9f, 8});
    bystander.AddComponent<CapsuleCollider>().SetHeight(1.8f);
    // This capsule has no Rigidbody. It carries an obstacle component instead, and must be left
    // out of the bake even though that component is switched off.
    bystander.AddComponent<NavMeshObstacle>().SetEnabled(false);

    GameObject& root = GameObject::Create("NavBaker");
    root.transform().SetPosition({0, 0, 20});
    surface = &root.AddComponent<NavMeshSurface>();
    // The centre is relative to the object: (0, 0, 20) plus (0, 1, 0) gives a world box over x
    // -5..5, y -3..5 and z -2..42, a little more than the whole track.
    surface->SetCenter({0, 1, 0});
    surface->SetSize({10, 8, 44});
    surface->SetLayerMask(~(1u << kIgnoredLayer));
    // Unlike a layer missing from the mask, a layer named here is still gathered: its colliders
    // cut holes and offer no floor.
    surface->SetNotWalkableLayers(1u << kCrashLayer);
  }
  // The echo switch belongs to Log and not to this fixture, so it has to be turned back on for the
  // tests that follow.
  void TearDown() override { Log::SetEcho(true); }

  // Takes full edge lengths, not half extents. The collider is returned so that the caller can
  // adjust it, as the trigger does.
  BoxCollider& Box(const char* name, Vector3 at, Vector3 size, int layer) {
    GameObject& go = GameObject::Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  // The search is narrow sideways so that the rim of a hole is not taken for its middle, and
  // taller in y to allow for the baked surface lying slightly off the collider's top.
  bool OnMesh(Vector3 p) const { return NavigationSystem::Get().mesh().FindNearest(p, {0.1f, 0.5f, 0.1f}).has_value(); }

  Engine engine{EngineConfig{}};
  // Belongs to the NavBaker object in the engine's scene; this is only a pointer to it.
  NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavMeshSurfaceTest, BakesTheCourseAroundTheCrashLayerBlock) {
  NavBuildResult r = surface->BuildNavMesh();
  ASSERT_EQ(r.status, NavBuildStatus::Built) << r.error;
  const NavMesh& mesh = NavigationSystem::Get().mesh();

  NavPath path = mesh.FindPath({0, 0, 10}, {0, 0, 28});
  ASSERT_EQ(path.status, NavPathStatus::Complete) << "the gate on an ungathered layer must not cut the course";
  EXPECT_GT(path.corners.size(), 2u);
  for (const Vector3& c : path.corners)
    EXPECT_FALSE(std::fabs(c.x) < kBlockHalf && std::fabs(c.z - 20) < kBlockHalf) << c.x << ", " << c.z;
  EXPECT_FALSE(OnMesh({0, 1, 20})) << "the block's top is not walked on";
  EXPECT_FALSE(OnMesh({0, 0, 20})) << "nor the floor under it";

  EXPECT_TRUE(OnMesh({2, 0, 8})) << "a body that moves on its own leaves no hole";
  EXPECT_TRUE(OnMesh({-2, 0, 8})) << "nor does a character";
  EXPECT_TRUE(OnMesh({0, 0, 12})) << "nor a trigger";
  EXPECT_TRUE(OnMesh({0, 0, 30})) << "nor a collider of a layer outside the mask";
}

TEST_F(NavMeshSurfaceTest, WalkableLayersCanBeWalkedOnTop) {
  // With no layer marked, the truck's top at y = 1 is treated like the track.
  surface->SetNotWalkableLayers(0);
  ASSERT_EQ(surface->BuildNavMesh().status, NavBuildStatus::Built);
  EXPECT_TRUE(OnMesh({0, 1, 20})) << "an ordinary box's top is floor";
}

TEST_F(NavMeshSurfaceTest, BoxFollowsTheSurfaceObject) {
  NavBuildBox box = surface->WorldBox();
  EXPECT_EQ(box.center, Vector3(0, 1, 20));
  EXPECT_EQ(box.size, Vector3(10, 8, 44));

  // A quarter turn about y swaps the horizontal sizes, so the 44 now runs along x and the 10 along
  // z.
  surface->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  box = surface->WorldBox();
  EXPECT_NEAR(box.size.x, 44, 1e-3f);
  EXPECT_NEAR(box.size.z, 10, 1e-3f);

  // Turned back so that the size and offset below run along the course again.
  surface->transform().SetRotation(Quaternion::Identity());
  surface->SetSize({10, 8, 10});
  surface->SetCenter({0, 1, -12});  // only z 3..13 of the course
  ASSERT_EQ(surface->BuildNavMesh().status, NavBuildStatus::Built);
  EXPECT_TRUE(OnMesh({0, 0, 6}));
  EXPECT_FALSE(OnMesh({0, 0, 16})) << "nothing is baked outside the box";
}

TEST_F(NavMeshSurfaceTest, EmptyBoxAndSwitchingOffTakeTheMeshAway) {
  ASSERT_EQ(surface->BuildNavMesh().status, NavBuildStatus::Built);
  surface->SetEnabled(false);
  EXPECT_TRUE(NavigationSystem::Get().mesh().IsEmpty()) << "a surface switched off takes its mesh away";
  // No frame runs between this and the next check, so enabling has to bake at once.
  surface->SetEnabled(true);
  EXPECT_FALSE(NavigationSystem::Get().mesh().IsEmpty()) << "and bakes again when switched on";

  surface->SetSize({0, 0, 0});  // a level without a build box
  NavBuildResult r = surface->BuildNavMesh();
  EXPECT_EQ(r.status, NavBuildStatus::Empty);
  EXPECT_TRUE(NavigationSystem::Get().mesh().IsEmpty());
}

// The level's order: characters exist (their agents on), then the surface bakes, then they walk.
TEST_F(NavMeshSurfaceTest, AgentsPlacedBeforeTheBakeWalkAroundTheBlock) {
  GameObject& chaser = GameObject::Create("Chaser");
  chaser.transform().SetPosition({0, 0.5f, 10});
  NavMeshAgent& agent = chaser.AddComponent<NavMeshAgent>();
  // The agent is added while there is no mesh. It must find its place when the bake finishes,
  // without being added again and without a frame in between.
  EXPECT_FALSE(agent.isOnNavMesh());
  ASSERT_EQ(surface->BuildNavMesh().status, NavBuildStatus::Built);
  EXPECT_TRUE(agent.isOnNavMesh());

  const Vector3 goal{0, 0, 27};
  ASSERT_TRUE(agent.SetDestination(goal));
  bool touched = false;
  for (int i = 0; i < 600; ++i) {
    engine.Frame();
    Vector3 p = chaser.transform().position();
    // Checked on every frame and remembered, because the final position alone would not show a
    // shortcut through the block. The 0.25 keeps the agent's centre outside a square reaching 1.45
    // from the block's middle.
    touched = touched || (std::fabs(p.x) < kBlockHalf + 0.25f && std::fabs(p.z - 20) < kBlockHalf + 0.25f);
  }
  EXPECT_FALSE(touched) << "the agent walked into the block";
  EXPECT_LT(Flat(chaser.transform().position(), goal), 0.3f);
}

// A chasing character is also a physics body, falling under gravity and standing on the track;
// the agent and the body share the object without tearing it apart.
TEST_F(NavMeshSurfaceTest, AgentOnASimulatedBodyStillArrives) {
  GameObject& chaser = GameObject::Create("Chaser");
  chaser.transform().SetPosition({0, 0, 10});
  CapsuleCollider& capsule = chaser.AddComponent<CapsuleCollider>();
  capsule.SetHeight(1.6f);
  capsule.SetRadius(0.3f);
  // Half the height of 1.6 puts the capsule's bottom at the object's origin, so the origin's y can
  // be read below as the height of the feet above the track.
  capsule.SetCenter({0, 0.8f, 0});
  // Keeps physics from tipping the capsule over while the agent moves it.
  chaser.AddComponent<Rigidbody>().SetFreezeRotation(AxisLock::All());
  NavMeshAgent& agent = chaser.AddComponent<NavMeshAgent>();
  ASSERT_EQ(surface->BuildNavMesh().status, NavBuildStatus::Built);

  const Vector3 goal{0, 0, 27};
  ASSERT_TRUE(agent.SetDestination(goal));
  // Extremes over the whole run catch a brief drop or jump that is over by the time the goal is
  // reached.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 600; ++i) {
    engine.Frame();
    lowest = std::min(lowest, chaser.transform().position().y);
    highest = std::max(highest, chaser.transform().position().y);
  }
  EXPECT_LT(Flat(chaser.transform().position(), goal), 0.3f);
  EXPECT_GT(lowest, -0.2f) << "the character sank into the track";
  EXPECT_LT(highest, 0.3f) << "the character was thrown up";
}

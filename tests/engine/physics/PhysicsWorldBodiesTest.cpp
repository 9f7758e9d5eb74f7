// Bodies of the raw world: kinematic and simulated switches, disabling, forces, sizes changed at
// run time, and handles that outlive their objects.
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace physics_test {
namespace {

using BodiesTest = PhysicsWorldFixture;

// Every round starts and ends with the body at y = 3, so a switch that left something behind, such
// as a stale velocity or a lost gravity flag, shows up in a later round even if the first one
// passes.
TEST_F(BodiesTest, KinematicToSimulatedAndBackAnyNumberOfTimes) {
  Ground();
  BodyId body = Body({0, 3, 0}, /*kinematic=*/true);
  Sphere(body, 0.5f);
  for (int round = 0; round < 3; ++round) {
    Run(25);
    EXPECT_NEAR(world.GetBodyPosition(body).y, 3, 1e-4f) << "kinematic bodies ignore gravity, round " << round;
    // Only the flag changes here, not the pose, so the fall starts from y = 3. The 100 steps of
    // 0.02 s give it two simulated seconds to land and settle with its centre one radius, 0.5,
    // above the ground.
    world.SetKinematic(body, false);
    EXPECT_FALSE(world.IsKinematic(body));
    Run(100);
    EXPECT_NEAR(world.GetBodyPosition(body).y, 0.5f, 0.02f) << "simulated, it fell and rests, round " << round;
    world.SetKinematic(body, true);
    Run(10);
    EXPECT_NEAR(world.GetBodyPosition(body).y, 0.5f, 0.02f) << "kinematic again, it stays, round " << round;
    // The body is kinematic at y = 0.5 by now and would stay there, so without this lift the next
    // round's first check against y = 3 would fail.
    world.SetBodyPose(body, {0, 3, 0}, {});
  }
}

TEST_F(BodiesTest, KinematicMovePushesSimulatedBodies) {
  Ground();
  BodyId crate = Body({0, 0.5f, 0});
  Box(crate, {0.5f, 0.5f, 0.5f});
  BodyId pusher = Body({-2, 0.5f, 0}, true);
  Box(pusher, {0.5f, 0.5f, 0.5f});
  Run(5);
  // Each step moves the pusher 0.05, a speed of 2.5 units per second. Its front face starts 1 unit
  // from the crate and arrives after 20 steps. After 60 steps the pusher's centre is at x = 1 and
  // its front face at 1.5, so a crate that was pushed and not passed through has its centre near 2
  // or beyond.
  for (int i = 1; i <= 60; ++i) {
    world.MoveKinematic(pusher, {-2 + i * 0.05f, 0.5f, 0}, {});
    world.Step(kDt);
  }
  EXPECT_NEAR(world.GetBodyPosition(pusher).x, 1, 1e-4f) << "a kinematic body goes exactly where it is sent";
  EXPECT_GT(world.GetBodyPosition(crate).x, 1.5f) << "and pushes the crate in front of it";

  // A teleport derives no speed: nothing is flung.
  world.SetBodyPose(pusher, {-10, 0.5f, 0}, {});
  // The jump from x = 1 to x = -10 in a single step would amount to 550 units per second if it
  // were treated as a move, which is what the velocity check rules out.
  world.Step(kDt);
  EXPECT_LT(world.GetLinearVelocity(pusher).Magnitude(), 1e-3f);
}

TEST_F(BodiesTest, DisabledBodyLeavesTheWorldAndKeepsItsState) {
  ColliderId ground = Ground();
  BodyId ball = Body({0, 5, 0});
  ColliderId sphere = Sphere(ball, 0.5f);
  Run(10);
  const Vector3 pos = world.GetBodyPosition(ball);
  const Vector3 vel = world.GetLinearVelocity(ball);
  world.SetBodyEnabled(ball, false);
  Run(20);
  EXPECT_EQ(world.GetBodyPosition(ball), pos) << "frozen while disabled";
  EXPECT_EQ(world.GetLinearVelocity(ball), vel) << "keeps its velocity";
  // The ray runs from y = 10 down to y = -10, so it still meets the ground at y = 0. That hit is
  // what makes calling value() on the result valid here.
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20).value().collider == sphere) << "not hit by rays";
  world.SetBodyEnabled(ball, true);
  Run(1);
  EXPECT_LT(world.GetBodyPosition(ball).y, pos.y) << "falls on from where it was";

  // Disabling a resting body ends its contact.
  Run(150);
  // The stay proves that the pair is in contact before the body is disabled; without it a missing
  // exit could simply mean that the ball had not landed yet.
  ASSERT_EQ(CountNow(ContactKind::CollisionStay, ground, sphere), 1);
  world.SetBodyEnabled(ball, false);
  // The exit is looked for in the events of the step after the disabling, since CountNow reads the
  // last step only.
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::CollisionExit, ground, sphere), 1);
}

struct ForceCase {
  ForceMode mode;
  float amount;  // each gives a body of mass 2 a velocity change of 1 over one 0.02 s step
};

// Joining the world fixture with the parameter interface gives a TEST_P both the world and its
// builders and GetParam().
class ForceModesTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModesTest, EachModeGivesTheExpectedVelocityChange) {
  BodyDef def;
  def.mass = 2;
  // Without gravity the added force is the one thing that changes the velocity.
  def.useGravity = false;
  BodyId body = world.CreateBody(def);
  Sphere(body, 0.5f);
  world.AddForce(body, {GetParam().amount, 0, 0}, GetParam().mode);
  world.Step(kDt);
  EXPECT_NEAR(world.GetLinearVelocity(body).x, 1, 1e-3f);
  // Nothing is added before this second step. A force that was kept would raise the velocity to 2.
  world.Step(kDt);
  EXPECT_NEAR(world.GetLinearVelocity(body).x, 1, 1e-3f) << "forces last one step";
}

// With mass 2 and a step of 0.02 s: a force of 100 gives 100 / 2 * 0.02 = 1, an acceleration of 50
// gives 50 * 0.02 = 1, an impulse of 2 gives 2 / 2 = 1, and a velocity change of 1 is applied as
// it is. A new mode needs an amount that works out to 1 in the same way.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModesTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 100}, ForceCase{ForceMode::Acceleration, 50},
                                           ForceCase{ForceMode::Impulse, 2}, ForceCase{ForceMode::VelocityChange, 1}));

TEST_F(BodiesTest, FrozenAxesStayFrozen) {
  BodyDef def;
  def.useGravity = false;
  def.freezeRotation = AxisLock::All();
  // Only y is locked. The push below is equal in x and y, so over 10 steps x should travel about
  // 0.2 while y stays at 0, which shows that the lock works per axis.
  def.freezePosition = {false, true, false};
  BodyId body = world.CreateBody(def);
  Box(body, {0.5f, 0.5f, 0.5f});
  world.AddTorque(body, {5, 5, 5}, ForceMode::Impulse);
  world.AddForce(body, {1, 1, 0}, ForceMode::VelocityChange);
  Run(10);
  EXPECT_LT(Quaternion::Angle(world.GetBodyRotation(body), Quaternion::Identity()), 1e-3f);
  EXPECT_NEAR(world.GetBodyPosition(body).y, 0, 1e-5f);
  EXPECT_GT(world.GetBodyPosition(body).x, 0.1f);
}

TEST_F(BodiesTest, GravityCanBeTurnedOffPerBody) {
  BodyId floating = Body({0, 2, 0});
  Sphere(floating, 0.5f);
  // Switched on a body that already exists, then switched back, so the change has to take effect
  // in a running world and not just at creation.
  world.SetUseGravity(floating, false);
  Run(20);
  EXPECT_NEAR(world.GetBodyPosition(floating).y, 2, 1e-5f);
  world.SetUseGravity(floating, true);
  Run(20);
  EXPECT_LT(world.GetBodyPosition(floating).y, 1.9f);
}

TEST_F(BodiesTest, CapsuleResizedAtRunTime) {
  Ground();
  BodyDef def;
  def.position = {0, 0, 0};
  // With rotation locked the capsule cannot tip over, so the heights below depend on its size
  // alone.
  def.freezeRotation = AxisLock::All();
  BodyId character = world.CreateBody(def);
  // A character's capsule: its bottom at the body's origin.
  ColliderId capsule = Capsule(character, 0.3f, 1.6f, false, 0, {0, 0.8f, 0});
  Run(50);
  EXPECT_NEAR(world.GetBodyPosition(character).y, 0, 0.02f);
  auto top = world.Raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->collider, capsule);
  EXPECT_NEAR(top->point.y, 1.6f, 0.01f);

  // Shrinking the height about an unchanged centre lifts the bottom: the body falls to it.
  world.SetCapsuleSize(capsule, 0.05f, 0.4f);
  Run(60);
  EXPECT_NEAR(world.GetBodyPosition(character).y, -0.6f, 0.02f);
  top = world.Raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->point.y, 0.4f, 0.01f);
  EXPECT_NEAR(world.GetColliderDef(capsule)->radius, 0.05f, 1e-6f);

  // Down to nothing: the capsule becomes a tiny sphere and nothing breaks.
  world.SetCapsuleSize(capsule, 0.05f, 0);
  Run(10);
  // The body's origin is well below y = 0 at this point, so the full-size capsule reappears sunk
  // into the ground, and the 60 steps have to push it back up to y = 0.
  world.SetCapsuleSize(capsule, 0.3f, 1.6f);
  Run(60);
  EXPECT_NEAR(world.GetBodyPosition(character).y, 0, 0.02f) << "restored, it stands up again";
}

TEST_F(BodiesTest, DestroyedBodyLeavesItsCollidersStaticInPlace) {
  BodyId body = Body({3, 1, 0}, true);
  // The box sits 1 above its body, so its world position is (3, 1 + 1, 0) = (3, 2, 0). Destroying
  // the body must fold that pose into the collider rather than leave the bare local offset.
  ColliderId box = Box(body, {0.5f, 0.5f, 0.5f}, false, 0, {0, 1, 0});
  world.DestroyBody(body);
  EXPECT_FALSE(world.IsValid(body));
  ASSERT_TRUE(world.IsValid(box));
  EXPECT_FALSE(world.GetColliderBody(box));
  const Vector3 p = world.GetColliderWorldPosition(box);
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  auto hit = world.Raycast({3, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  EXPECT_FALSE(hit->body) << "static now";
}

TEST_F(BodiesTest, StaleHandlesFindNothingEvenWhenTheSlotIsReused) {
  BodyId first = Body({1, 2, 3});
  ColliderId shape = Sphere(first, 1);
  // The collider is destroyed on its own because destroying a body leaves its colliders in the
  // world as static ones.
  world.DestroyCollider(shape);
  world.DestroyBody(first);
  BodyId second = Body({4, 5, 6});
  ColliderId again = Sphere(second, 1);
  EXPECT_EQ(first.index, second.index) << "the slot is reused";
  EXPECT_NE(first, second);
  EXPECT_NE(shape, again);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_FALSE(world.IsValid(shape));
  EXPECT_EQ(world.GetBodyPosition(first), Vector3{});
  EXPECT_FALSE(world.GetBodyDef(first).has_value());
  // These calls use the dead ids while the second body occupies the same slot. If only the index
  // were compared they would hit the new body, which the checks after them would reveal.
  world.SetLinearVelocity(first, {1, 0, 0});  // ignored
  world.DestroyBody(first);                   // ignored
  world.SetColliderEnabled(shape, false);     // ignored
  EXPECT_TRUE(world.IsColliderEnabled(again));
  EXPECT_EQ(world.GetBodyPosition(second), (Vector3{4, 5, 6}));
  EXPECT_FALSE(BodyId{}) << "the zero handle means none";
}

}  // namespace
}  // namespace physics_test

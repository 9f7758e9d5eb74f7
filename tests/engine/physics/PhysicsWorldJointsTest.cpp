// Joints of the raw world: a chain of limbs that stands kinematic, falls limp as a ragdoll and is
// made kinematic again, several times over.
#include <array>

#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace physics_test {
namespace {

// Builds a four-limb chain straight on the physics world and drives it through a kinematic, a limp
// and again a kinematic state. SetUp creates body, capsule and joint per entry of kLimbs; Fall and
// StandUp switch the state, and JointGap measures how well a joint holds. Index i means the same
// limb in kLimbs, bodies and shapes, while joint i ties limb i to limb i + 1, so a reordered table
// changes which joint is the hinge.
struct Limb {
  Vector3 standing;
  float halfHeight;
};

// Chest, pelvis, thigh, shin, stacked on the y axis; the feet touch the ground.
constexpr std::array<Limb, 4> kLimbs{
    {{{0, 1.45f, 0}, 0.2f}, {{0, 1.05f, 0}, 0.2f}, {{0, 0.65f, 0}, 0.2f}, {{0, 0.25f, 0}, 0.2f}}};

class RagdollChainTest : public PhysicsWorldFixture {
 protected:
  void SetUp() override {
    ground = Ground();
    for (size_t i = 0; i < kLimbs.size(); ++i) {
      bodies[i] = Body(kLimbs[i].standing, /*kinematic=*/true, 5);
      // The height comes to 0.45 while neighbouring centres are 0.4 apart, so joined capsules
      // overlap in the standing pose. The test on contacts between neighbours relies on that
      // overlap.
      shapes[i] = Capsule(bodies[i], 0.12f, kLimbs[i].halfHeight * 2 + 0.05f, /*trigger=*/true);
    }
    for (size_t i = 0; i + 1 < kLimbs.size(); ++i) {
      JointDef j;
      // Joint 2 ties thigh to shin and is the only hinge. It turns about the right axis, while the
      // other two take the up axis as their main one.
      j.type = i == 2 ? JointType::Hinge : JointType::ConeTwist;
      j.bodyA = bodies[i];
      j.bodyB = bodies[i + 1];
      // The joint sits halfway between the two centres: chest at 1.45 and pelvis at 1.05 give an
      // anchor at 1.25.
      j.anchor = (kLimbs[i].standing + kLimbs[i + 1].standing) * 0.5f;
      j.axis = i == 2 ? Vector3::Right() : Vector3::Up();
      j.normal = i == 2 ? Vector3::Up() : Vector3::Right();
      j.lowerLimit = -90;
      j.upperLimit = 0;
      anchors[i] = j.anchor;
      joints[i] = world.CreateJoint(j);
    }
  }

  // Expects a chain that stands kinematic. The capsules turn solid before their bodies are
  // released, so no limb is simulated while it is still a trigger, and the push comes last because
  // the chest has to be simulated by then.
  void Fall() {
    for (size_t i = 0; i < kLimbs.size(); ++i) {
      world.SetTrigger(shapes[i], false);
      world.SetKinematic(bodies[i], false);
    }
    world.AddForce(bodies[0], {2, 0, 0.5f}, ForceMode::VelocityChange);
  }

  // Undoes Fall for each limb: the body is kinematic before it is moved, and the move sends it to
  // its standing place without rotation. The pose is checked only after one further world step.
  void StandUp() {
    for (size_t i = 0; i < kLimbs.size(); ++i) {
      world.SetKinematic(bodies[i], true);
      world.SetTrigger(shapes[i], true);
      world.MoveKinematic(bodies[i], kLimbs[i].standing, {});
    }
  }

  // How far apart the two ends of a joint have drifted.
  float JointGap(size_t i) const {
    auto end = [&](size_t limb) {
      // The joint's place relative to the limb, fixed in the standing pose where the limbs have no
      // rotation. For joint 0 it is 0.2 below the chest's centre and 0.2 above the pelvis's;
      // turned and moved with each body, both must land on the same point.
      const Vector3 local = anchors[i] - kLimbs[limb].standing;
      return world.GetBodyPosition(bodies[limb]) + world.GetBodyRotation(bodies[limb]) * local;
    };
    return Vector3::Distance(end(i), end(i + 1));
  }

  ColliderId ground;
  std::array<BodyId, 4> bodies;
  std::array<ColliderId, 4> shapes;
  std::array<JointId, 3> joints;
  // World positions of the joints in the standing pose. They are never updated, since JointGap
  // needs them as the reference for the limbs' own offsets.
  std::array<Vector3, 3> anchors;
};

TEST_F(RagdollChainTest, FallsLimpHoldsTogetherAndStandsUpAgainRepeatedly) {
  // The rounds share one world, so anything a fall leaves behind, such as velocity or a limb that
  // is still solid, shows up in the next round's pose check.
  for (int round = 0; round < 3; ++round) {
    Run(10);
    for (size_t i = 0; i < kLimbs.size(); ++i)
      EXPECT_NEAR(world.GetBodyPosition(bodies[i]).y, kLimbs[i].standing.y, 1e-4f)
          << "kinematic limbs hold the pose, limb " << i << " round " << round;

    Fall();
    std::vector<ContactEvent> events = Record(150);
    EXPECT_LT(world.GetBodyPosition(bodies[0]).y, 0.5f) << "the chest came down, round " << round;
    for (size_t i = 0; i < joints.size(); ++i)
      EXPECT_LT(JointGap(i), 0.05f) << "joint " << i << " holds, round " << round;
    // Neighbours overlap from the start, so a pair that was not exempt would report an enter event
    // in this recording.
    for (size_t i = 0; i + 1 < kLimbs.size(); ++i) {
      EXPECT_EQ(Count(events, ContactKind::CollisionEnter, shapes[i], shapes[i + 1]), 0)
          << "joined limbs do not collide";
      EXPECT_EQ(Count(events, ContactKind::TriggerEnter, shapes[i], shapes[i + 1]), 0);
    }
    EXPECT_GE(Count(events, ContactKind::CollisionEnter, ground, shapes[0]), 1) << "the chest hit the ground";
    for (size_t i = 0; i < kLimbs.size(); ++i)
      EXPECT_GT(world.GetBodyPosition(bodies[i]).y, 0) << "limb " << i << " stays above the ground";

    StandUp();
    world.Step(kDt);
    for (size_t i = 0; i < kLimbs.size(); ++i)
      EXPECT_NEAR(world.GetBodyPosition(bodies[i]).y, kLimbs[i].standing.y, 1e-4f)
          << "back in the pose, limb " << i << " round " << round;
  }
}

TEST_F(RagdollChainTest, DisabledJointLetsTheLimbsPartAndDestroyedBodiesTakeTheirJoints) {
  // Switched off before the fall, so the knee is free from the first simulated step.
  world.SetJointEnabled(joints[2], false);
  EXPECT_FALSE(world.IsJointEnabled(joints[2]));
  Fall();
  // The shin is sent along -z while the chest is pushed towards +x and +z, which pulls the
  // unjoined ends well apart.
  world.AddForce(bodies[3], {0, 0, -4}, ForceMode::VelocityChange);
  Run(100);
  EXPECT_GT(JointGap(2), 0.2f) << "the knee came apart";
  EXPECT_LT(JointGap(1), 0.05f) << "the hip holds";

  // The pelvis is the second body of joint 0 and the first of joint 1, so both go with it. Joint 2
  // ties thigh to shin and stays valid, although it is disabled.
  world.DestroyBody(bodies[1]);
  EXPECT_FALSE(world.IsValid(joints[0]));
  EXPECT_FALSE(world.IsValid(joints[1]));
  EXPECT_TRUE(world.IsValid(joints[2]));
  Run(20);  // the remaining limbs simulate on without the destroyed one
}

}  // namespace
}  // namespace physics_test

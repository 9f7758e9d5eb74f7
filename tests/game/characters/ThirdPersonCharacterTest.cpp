/*
 * Follows a stick position through to movement: the user control turns it into a move vector, the
 * locomotion's Move turns that into forward and turn amounts, and the animator's root motion then
 * carries the body. Some tests call FixedUpdate or Move by hand and read the amounts at once; the
 * others enable the control and let simulated seconds pass, so that damping, physics and the
 * ground probe take part. The stick and isCharPickedUp are state that stays set between steps, so
 * a test sets them before the step or the time it wants to measure.
 */
#include "game/characters/ThirdPersonCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/physics/CapsuleCollider.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "tests/game/characters/PlayerControlScene.h"

namespace player_test {
namespace {

constexpr float kPi = 3.14159265f;

class ThirdPersonCharacterTest : public PlayerScene {
 protected:
  // The object must carry the component, since the looked-up pointer is dereferenced directly.
  game::ThirdPersonCharacter& Locomotion(game::PlayerControl& p) {
    return *p.gameObject().GetComponent<game::ThirdPersonCharacter>();
  }
  game::ThirdPersonUserControl& Control(game::PlayerControl& p) {
    return *p.gameObject().GetComponent<game::ThirdPersonUserControl>();
  }
  // Reads what the animator holds, which can lag behind m_ForwardAmount because Move damps the
  // parameter toward its target.
  static float Forward(game::PlayerControl& p) { return p.thisAnim->GetFloat("Forward"); }
  static float Turn(game::PlayerControl& p) { return p.thisAnim->GetFloat("Turn"); }
};

// One stick position with the results expected at each stage. The forward amount is the z part of
// the move and the turn amount is atan2(x, z), which is why the character has to face +z for the
// numbers to hold.
struct StickCase {
  float h, v;
  bool pickedUp;
  eng::Vector3 move;    // what the user control hands over
  float forwardAmount;  // for a character facing +z
  float turnAmount;     // radians
};

// Before the pick-up each axis is capped at 0.5, not scaled by half: a stick at 1 gives 0.5, while
// -0.3 and 0.2 pass through unchanged. After it the full range gets through.
TEST_F(ThirdPersonCharacterTest, JoystickWalksHalfRangeBeforeThePickUpAndRunsAfter) {
  game::PlayerControl& p = MakePlayer();
  game::ThirdPersonUserControl& control = Control(p);
  game::ThirdPersonCharacter& tpc = Locomotion(p);
  // The z part of (1, 0, 1) once it is normalised: 1 / sqrt(2), about 0.707.
  const float diag = std::sqrt(0.5f);
  const StickCase cases[] = {
      {0, 1, false, {0, 0, 0.5f}, 0.5f, 0},
      {1, 1, false, {0.5f, 0, 0.5f}, 0.5f, kPi / 4},  // about 0.707 long, not normalised
      {-0.3f, 0.2f, false, {-0.3f, 0, 0.2f}, 0.2f, std::atan2(-0.3f, 0.2f)},
      {0, 1, true, {0, 0, 1}, 1, 0},
      {1, 1, true, {1, 0, 1}, diag, kPi / 4},  // normalised to length 1 by the locomotion
      {0, -1, true, {0, 0, -1}, -1, kPi},
      {0.3f, 0, true, {0.3f, 0, 0}, 0, kPi / 2},
  };
  for (const StickCase& c : cases) {
    // The amounts are relative to the facing, and a move may turn the character, so each case
    // starts again from +z.
    p.transform().SetRotation(eng::Quaternion::Identity());
    control.isCharPickedUp = c.pickedUp;
    Stick(c.h, c.v);
    // A single step called by hand, so m_Move and both amounts belong to this case alone.
    control.FixedUpdate();
    SCOPED_TRACE(testing::Message() << "stick (" << c.h << ", " << c.v << ") picked up " << c.pickedUp);
    EXPECT_NEAR(control.m_Move.x, c.move.x, 1e-6f);
    EXPECT_NEAR(control.m_Move.y, c.move.y, 1e-6f);
    EXPECT_NEAR(control.m_Move.z, c.move.z, 1e-6f);
    EXPECT_NEAR(tpc.m_ForwardAmount, c.forwardAmount, 1e-5f);
    EXPECT_NEAR(tpc.m_TurnAmount, c.turnAmount, 1e-5f);
  }
}

TEST_F(ThirdPersonCharacterTest, ZeroMoveStandsStillAtNormalPlaybackSpeed) {
  game::PlayerControl& p = MakePlayer({0, 0, 0}, 30);
  game::ThirdPersonCharacter& tpc = Locomotion(p);
  // Kept so that the turn made by the first move can be undone before the zero move is measured.
  const eng::Quaternion facing = p.transform().rotation();
  tpc.Move({0, 0, 1});
  EXPECT_FLOAT_EQ(p.thisAnim->speed(), game::ThirdPersonCharacter::kPlayerSpeedMultiplier)
      << "grounded and moving: the player's clips play faster";
  p.transform().SetRotation(facing);
  // Comes after a real move on purpose: the playback speed has to come back down to 1, not merely
  // never have been raised.
  tpc.Move(eng::Vector3::Zero());
  EXPECT_EQ(tpc.m_TurnAmount, 0.f);
  EXPECT_EQ(tpc.m_ForwardAmount, 0.f);
  EXPECT_LT(eng::Quaternion::Angle(p.transform().rotation(), facing), 1e-3f) << "no turn without a move";
  EXPECT_FLOAT_EQ(p.thisAnim->speed(), 1.f);
  EXPECT_FALSE(p.thisAnim->GetBool("Crouch"));
  EXPECT_TRUE(p.thisAnim->GetBool("OnGround"));
}

// The player's 1.3 is compared with a walker cloned from a template, which must keep the
// template's 2 and the untouched default of 1.
TEST_F(ThirdPersonCharacterTest, OnlyThePlayerGetsTheFasterMultipliers) {
  game::PlayerControl& p = MakePlayer();
  EXPECT_FLOAT_EQ(Locomotion(p).m_MoveSpeedMultiplier, 1.3f);
  EXPECT_FLOAT_EQ(Locomotion(p).m_AnimSpeedMultiplier, 1.3f);

  eng::GameObject& walker = eng::GameObject::Create("Walker");
  walker.AddComponent<eng::Rigidbody>();
  walker.AddComponent<eng::CapsuleCollider>().SetCenter({0, 1, 0});
  walker.AddComponent<eng::Animator>(eng::AnimatorControllerBuilder("Walker").Float("Forward").State("Walk").Build());
  eng::GameObject& tplParent = eng::GameObject::Create("Template", &engine.scenes().TemplateScene());
  auto& tuned = tplParent.AddComponent<game::ThirdPersonCharacter>();
  // Tuned before the clone is taken, so the walker's copy starts with these values;
  // m_OrigGroundCheckDistance can then pick up 0.25.
  tuned.m_MoveSpeedMultiplier = 2;
  tuned.m_GroundCheckDistance = 0.25f;
  auto& tpc = static_cast<game::ThirdPersonCharacter&>(walker.AddComponent(tuned.Clone()));
  EXPECT_FLOAT_EQ(tpc.m_MoveSpeedMultiplier, 2.f) << "a crowd template's own tuning stays";
  EXPECT_FLOAT_EQ(tpc.m_AnimSpeedMultiplier, 1.f);
  EXPECT_FLOAT_EQ(tpc.m_OrigGroundCheckDistance, 0.25f);
  EXPECT_TRUE(walker.GetComponent<eng::Rigidbody>()->freezeRotation() == eng::AxisLock::All())
      << "only the locomotion turns a character";
}

TEST_F(ThirdPersonCharacterTest, RootMotionSetsTheSpeedWalkingAndRunning) {
  game::PlayerControl& p = MakePlayer();
  game::ThirdPersonUserControl& control = Control(p);
  control.isEnabled = true;
  Stick(0, 1);
  // This second is left out of the measurement, because the damped forward parameter needs time to
  // reach its target.
  Seconds(1);  // up to speed
  float z0 = p.transform().position().z;
  Seconds(2);
  // Average speed over the two measured seconds.
  const float walk = (p.transform().position().z - z0) / 2;
  control.isCharPickedUp = true;
  Seconds(1);
  z0 = p.transform().position().z;
  Seconds(2);
  const float run = (p.transform().position().z - z0) / 2;
  // The clip carries 3 units a second at a forward amount of 1; the player plays it 1.3 times as
  // fast and moves 1.3 times as far.
  EXPECT_NEAR(walk, 3 * 0.5f * 1.69f, 0.15f);
  // 1.3 × 1.3 = 1.69, so running should give 3 × 1.69 = 5.07 units a second and walking, at a
  // forward amount of 0.5, half of that, about 2.54.
  EXPECT_NEAR(run, 3 * 1.69f, 0.25f);
  EXPECT_TRUE(Locomotion(p).m_IsGrounded);
  EXPECT_NEAR(p.transform().position().y, 0, 0.05f) << "stays on the ground";
  EXPECT_NEAR(p.transform().position().x, 0, 0.01f) << "runs straight ahead";
}

TEST_F(ThirdPersonCharacterTest, TurnsTowardTheStickAndRunsThatWay) {
  game::PlayerControl& p = MakePlayer();
  game::ThirdPersonUserControl& control = Control(p);
  control.isEnabled = true;
  control.isCharPickedUp = true;
  Stick(1, 0);
  Seconds(1.5f);
  // A dot product above 0.99 means the facing is within about 8 degrees of +x.
  EXPECT_GT(eng::Vector3::Dot(p.transform().forward(), {1, 0, 0}), 0.99f) << "faces +x";
  const float x0 = p.transform().position().x;
  Seconds(1);
  // Full running speed is about 5 units a second, so 3 leaves room for speed lost while the turn
  // settles.
  EXPECT_GT(p.transform().position().x - x0, 3.f);
  EXPECT_LT(std::fabs(Turn(p)), 0.1f) << "the turn parameter settles once facing the stick";
}

TEST_F(ThirdPersonCharacterTest, OffAnEdgeRootMotionStopsAndTheStrongerGravityPulls) {
  // A platform of height 10 ending at z = 2.
  eng::GameObject& ledge = eng::GameObject::Create("Ledge");
  // The centre at 9.5 plus half the thickness of 1 puts the top at 10; -3 plus half the length of
  // 10 puts the edge at z = 2.
  ledge.transform().SetPosition({0, 9.5f, -3});
  ledge.AddComponent<eng::BoxCollider>().SetSize({6, 1, 10});
  game::PlayerControl& p = MakePlayer({0, 10, 0});
  // Far below anything the fall reaches during this test.
  p.fallCrashHeight = -100;
  game::ThirdPersonCharacter& tpc = Locomotion(p);
  game::ThirdPersonUserControl& control = Control(p);
  control.isEnabled = true;
  control.isCharPickedUp = true;
  Stick(0, 1);
  // An assertion that ends the test, because nothing after it means anything if he is still on the
  // ledge after 3 seconds.
  ASSERT_TRUE(Until([&] { return !tpc.m_IsGrounded; }, 3)) << "walks off the ledge";
  EXPECT_FALSE(p.thisAnim->applyRootMotion());
  EXPECT_FALSE(p.thisAnim->GetBool("OnGround"));

  // Falling: the probe has its full length, the fall accelerates at twice gravity.
  Seconds(0.1f);
  const float v0 = p.mainBody->velocity().y;
  Seconds(0.5f);
  const float v1 = p.mainBody->velocity().y;
  // The change between two samples is used, so the speed already gained does not matter: twice
  // gravity takes 9.81 off the velocity in half a second, which is -19.62 per second.
  EXPECT_NEAR((v1 - v0) / 0.5f, -2 * 9.81f, 1.5f);
  EXPECT_FLOAT_EQ(tpc.m_GroundCheckDistance, tpc.m_OrigGroundCheckDistance);
  EXPECT_NEAR(p.thisAnim->GetFloat("Jump"), p.mainBody->velocity().y, 0.5f) << "the vertical speed, while airborne";

  // Rising (knocked upward): the probe shrinks so he does not land at once.
  p.mainBody->SetVelocity({0, 6, 0});
  // Called directly after the velocity is set, with no time passing between, so gravity cannot
  // slow the rise before the probe length is chosen.
  tpc.Move({0, 0, 1});
  EXPECT_FLOAT_EQ(tpc.m_GroundCheckDistance, game::ThirdPersonCharacter::kRisingProbeDistance);
}

TEST_F(ThirdPersonCharacterTest, DisabledControlLeavesTheAnimatorAloneUntilDisableControlZeroesIt) {
  game::PlayerControl& p = MakePlayer();
  game::ThirdPersonUserControl& control = Control(p);
  control.isEnabled = true;
  control.isCharPickedUp = true;
  Stick(0.4f, 1);
  Seconds(1);
  const float forward = Forward(p);
  const float turn = Turn(p);
  ASSERT_GT(forward, 0.5f);
  control.isEnabled = false;
  // With the stick released, a Move that still got through would pull both parameters toward 0 and
  // break the exact comparisons below.
  Stick(0, 0);
  Seconds(0.5f);
  EXPECT_EQ(Forward(p), forward) << "no Move while disabled: the last value stays";
  EXPECT_EQ(Turn(p), turn);

  control.isEnabled = true;
  // Short enough that damping leaves the forward parameter above 0, so the zero seen after
  // DisableControl must come from that call.
  Seconds(0.05f);
  ASSERT_GT(Forward(p), 0.f) << "Move(zero) only damps toward 0";
  control.DisableControl();
  EXPECT_FALSE(control.isEnabled);
  EXPECT_EQ(Forward(p), 0.f) << "zeroed at once";
  EXPECT_EQ(Turn(p), 0.f);
}

}  // namespace
}  // namespace player_test

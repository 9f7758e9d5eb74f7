// Dives in the real game: a follower that has seen him chases him down and dives; a dive that
// misses lies three seconds and gets up to chase again, and a dive that lands on a runner who is
// already down stays down.
#include "eng/physics/Rigidbody.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

using DiveScenario = ScenarioGame;

TEST_F(DiveScenario, AMissedDiveGetsUpThreeSecondsLaterAndChasesAgain) {
  ASSERT_TRUE(PlayLevel(1));
  ASSERT_TRUE(GrabHer());
  ASSERT_TRUE(DrawAChaser());
  game::AICharacterControl* diver = NearestFollower();
  ASSERT_TRUE(diver->isChaseTarget);
  EXPECT_TRUE(diver->isWarningParticlePlayed);

  // He stands still until the dive begins, then is out of its reach before it lands. The dive's
  // reach is met within a frame of its start, faster than any turn of the stick, so the test
  // sidesteps him by hand.
  ASSERT_TRUE(Until([&] { return diver->isAttacked; }, Seconds(5))) << "the chaser dives";
  game::PlayerControl* p = Player();
  const eng::Vector3 away = Flat(p->transform().position() - diver->transform().position()).Normalized();
  p->transform().SetPosition(p->transform().position() + away * 3.f);
  p->mainBody->SetVelocity(eng::Vector3::Zero());
  ASSERT_TRUE(Until([&] { return !diver->thisAnim->enabled(); }, Seconds(1))) << "the diver lands";
  const int landed = frame;
  EXPECT_FALSE(p->isCrashed) << "the dive missed";
  EXPECT_TRUE(crashes.empty());
  EXPECT_TRUE(diver->isCrashed);
  EXPECT_FALSE(diver->mainCollider->enabled());
  for (const auto& limb : diver->radgollBody) EXPECT_FALSE(limb->isKinematic()) << "it lies as a ragdoll";

  // Three seconds on the ground, then up and after him again, from where it fell.
  const eng::Vector3 fellAt = diver->transform().position();
  ASSERT_TRUE(Until([&] { return diver->isChaseTarget; }, Seconds(4))) << "the diver gets up";
  EXPECT_NEAR(frame - landed, Seconds(3), 6) << "about three seconds after landing";
  EXPECT_FALSE(diver->isAttacked);
  EXPECT_FALSE(diver->isCrashed);
  EXPECT_FALSE(diver->thisDetectTrigger->isAttacked);
  EXPECT_TRUE(diver->thisAnim->enabled());
  EXPECT_TRUE(diver->mainCollider->enabled());
  EXPECT_FLOAT_EQ(diver->mainCollider->height(), game::AICharacterControl::kStandingHeight);
  EXPECT_LT(FlatDistance(diver->transform().position(), fellAt), 0.3f) << "it gets up where it fell";
  for (const auto& limb : diver->radgollBody) EXPECT_TRUE(limb->isKinematic());

  // It dives again at the runner, who still stands, and this time he is caught; landing on a
  // runner who is down, it stays down.
  ASSERT_TRUE(Until([&] { return p->isCrashed; }, Seconds(5))) << "caught by the second dive";
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0].by, diver->gameObject().name());
  ASSERT_TRUE(Until([&] { return !diver->thisAnim->enabled(); }, Seconds(1)));
  Frames(Seconds(3.5f));
  EXPECT_TRUE(diver->isCrashed) << "stays down while he is down";
  EXPECT_FALSE(diver->isChaseTarget);
}

}  // namespace
}  // namespace scenarios

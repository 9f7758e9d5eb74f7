// The chasing crowd on a flat level: idling, arming at the pick-up, detection, the chase, the
// dive and what follows it, the continue, the escape and the return to the pool.
#include "game/characters/AICharacterControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "eng/animation/Animator.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/particles/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerDetectTrigger.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/level/TemplatePool.h"
#include "tests/game/characters/AICharacterControlScene.h"

using chase_test::ChaseScene;
using game::AICharacterControl;
using game::AIType;

namespace {

// Distance on the ground plane. Height is left out so that a difference in y can't affect the
// chase checks.
float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Limp means that every limb body is moved by physics and every limb collider is solid; not limp
// means all kinematic and all triggers. A mixed state fails both ways, so a false result for one
// does not imply the other. Empty lists would pass, which is why the template test insists on at
// least one limb.
bool AllLimbs(const AICharacterControl& ai, bool limp) {
  for (const auto& body : ai.radgollBody)
    if (body->isKinematic() == limp) return false;
  for (const auto& col : ai.radgollColldiers)
    if (col->isTrigger() == limp) return false;
  return true;
}

using CrowdTest = ChaseScene;

}  // namespace

TEST_F(CrowdTest, TemplatesCarryTheirIdsVariantsAndRagdoll) {
  ASSERT_EQ(crowdTemplates.size(), std::size(content::kCrowdTemplateIds));
  for (size_t i = 0; i < crowdTemplates.size(); ++i) {
    const auto* ai = crowdTemplates[i]->GetComponent<AICharacterControl>();
    ASSERT_NE(ai, nullptr) << crowdTemplates[i]->name();
    EXPECT_EQ(ai->aiID, content::kCrowdTemplateIds[i]);
    EXPECT_EQ(ai->hairGo.size(), static_cast<size_t>(content::kCrowdHairVariants)) << ai->aiID;
    EXPECT_EQ(ai->hatGo.size(), static_cast<size_t>(content::kCrowdHatVariants)) << ai->aiID;
    EXPECT_EQ(ai->radgollBody.size(), ai->radgollColldiers.size()) << ai->aiID;
    EXPECT_FALSE(ai->radgollBody.empty()) << ai->aiID;
    // The slide is limited by the distance covered in one 0.02 second step. The speed table
    // further down puts that limit at 0.09, so 4.5 is the fastest speed a template may carry at
    // this step.
    EXPECT_LE(ai->diveSpeed * 0.02f, AICharacterControl::kMaxDiveStep) << ai->aiID;
  }
}

TEST_F(CrowdTest, OnlyThePoliceTemplateIsAPoliceOfficer) {
  auto& cop = Member("Police", {-5, 0, 10}, AIType::Follower);
  auto& man = Member("Man1", {5, 0, 10}, AIType::Follower);
  EXPECT_TRUE(cop.isPolice);
  EXPECT_FALSE(man.isPolice);
}

TEST_F(CrowdTest, HairAndHatShowExactlyTheChosenVariant) {
  auto& ai = Member("Man2", {0, 0, 10}, AIType::ByStander);
  struct Case {
    int hair, hat, wantHair, wantHat;
  };
  // One member goes through all the cases, so each call must also hide what the previous one
  // showed. An index below zero or past the last variant shows nothing and reads back as -1, as
  // hair 99 and hat 5 do.
  for (Case c : {Case{0, -1, 0, -1}, Case{3, 2, 3, 2}, Case{99, 5, -1, -1}, Case{-1, 0, -1, 0}}) {
    ai.SetHairAndHat(c.hair, c.hat);
    EXPECT_EQ(ai.GetIndexForHair(), c.wantHair) << c.hair;
    EXPECT_EQ(ai.GetIndexForHat(), c.wantHat) << c.hat;
    int active = 0;
    for (const auto& h : ai.hairGo) active += h->activeSelf() ? 1 : 0;
    EXPECT_LE(active, 1);
  }
}

TEST_F(CrowdTest, InitCharRecordsThePlaceAndKeepsTheLevelsDetectRange) {
  auto& near = Member("Man1", {3, 0, 12}, AIType::Follower, 90, 8);
  // A range of 0 counts as not set, so this member should receive the standard range, while the 8
  // of the other one must survive.
  auto& unset = Member("Man1", {-3, 0, 12}, AIType::Follower, 90, 0);
  EXPECT_FLOAT_EQ(near.targetDetectRange, 8) << "the level definition's range wins";
  EXPECT_FLOAT_EQ(unset.targetDetectRange, AICharacterControl::kInitDetectRange) << "no range: the standard 5";
  EXPECT_NEAR(near.initPos.x, 3, 1e-3f);
  EXPECT_NEAR(near.initPos.z, 12, 1e-3f);
  EXPECT_NEAR(near.initRot.y, 90, 1e-3f);
  EXPECT_TRUE(near.agent->isActiveAndEnabled());
}

TEST_F(CrowdTest, IdleLoopPicksIdlesUntilArmed) {
  auto& ai = Member("Man3", {0, 0, 10}, AIType::ByStander);
  std::set<int> picked;
  for (int i = 0; i < 40; ++i) {
    Seconds(1);
    const float idx = ai.thisAnim->GetFloat(AICharacterControl::kIdleAnimIndex);
    // The index is stored as a float parameter but has to be a whole number, since it selects one
    // idle.
    EXPECT_EQ(idx, std::floor(idx));
    EXPECT_GE(idx, 1);
    EXPECT_LE(idx, 9);
    picked.insert(static_cast<int>(idx));
  }
  // Forty seconds hold at least six picks even at the longest wait, so asking for three different
  // ones leaves room for random repeats.
  EXPECT_GE(picked.size(), 3u) << "a new idle every 3 to 6 seconds";
}

TEST_F(CrowdTest, ByStanderNeverLeavesIdleWhateverThePlayerDoes) {
  auto& player = MakePlayer({0, 0, 0});
  auto& ai = Member("Man1", {0, 0, 6}, AIType::ByStander);
  Arm(ai, player);
  // Longer than the one second arming delay, so a follower would be armed by now. The player then
  // stands 1.2 away, well inside the range of 5.
  Seconds(1.5f);
  player.transform().SetPosition({0, 0, 4.8f});
  Seconds(3);
  EXPECT_FALSE(ai.waitForTargetInRange);
  EXPECT_FALSE(ai.isChaseTarget);
  EXPECT_FALSE(ai.isWarningParticlePlayed);
  EXPECT_TRUE(ai.mainBody->isKinematic());
  EXPECT_NEAR(Flat(ai.transform().position(), {0, 0, 6}), 0, 0.05f);
}

TEST_F(CrowdTest, FollowerIsArmedOneSecondAfterThePickUp) {
  auto& player = MakePlayer({0, 0, 0});
  auto& ai = Member("Man1", {0, 0, 20}, AIType::Follower);
  Arm(ai, player);
  // No frame has run since the routine was started, so the target has to be set before the
  // routine's first wait.
  EXPECT_EQ(ai.target.get(), &player.transform()) << "the target is set at once";
  Seconds(0.9f);
  EXPECT_FALSE(ai.waitForTargetInRange);
  // Together with the 0.9 seconds before, this makes 1.1, so the two checks enclose the one second
  // delay from both sides.
  Seconds(0.2f);
  EXPECT_TRUE(ai.waitForTargetInRange);
  EXPECT_FALSE(ai.mainBody->isKinematic());
  EXPECT_FALSE(ai.isChaseTarget) << "still out of range";
}

TEST_F(CrowdTest, WarningFiresOnceAtRangePlusTwoAndOnlyForArmedMembers) {
  auto& player = MakePlayer({0, 0, 0});
  auto& armed = Member("Man1", {0, 0, 20}, AIType::Follower);
  auto& unarmed = Member("Man2", {0, 0, -20}, AIType::Follower);
  Arm(armed, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 13.5f});  // 6.5 away: within 7, outside 5
  engine.Frame();
  EXPECT_TRUE(armed.isWarningParticlePlayed);
  EXPECT_TRUE(armed.warningParticle->isPlaying());
  EXPECT_FALSE(armed.isChaseTarget);

  // Stopped and cleared by hand, so that a playing effect later can only come from a second
  // warning. The player then goes back out to 20 away, which makes the next approach a real new
  // entry into the warning range.
  armed.warningParticle->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  player.transform().SetPosition({0, 0, 0});
  Seconds(0.5f);
  player.transform().SetPosition({0, 0, 13.5f});
  Seconds(0.5f);
  EXPECT_FALSE(armed.warningParticle->isPlaying()) << "once per level";

  // This is 6 from the unarmed member, inside its warning distance of 7, so only the missing
  // arming keeps it quiet.
  player.transform().SetPosition({0, 0, -14});
  Seconds(0.5f);
  EXPECT_FALSE(unarmed.isWarningParticlePlayed) << "never armed";
}

TEST_F(CrowdTest, DetectionStartsTheChaseTowardThePlayer) {
  auto& player = MakePlayer({0, 0, 0});
  auto& ai = Member("Man1", {0, 0, 20}, AIType::Follower);
  Arm(ai, player);
  Seconds(1.2f);
  // The distance is now 4.5, just inside the detection range of 5.
  player.transform().SetPosition({0, 0, 15.5f});
  engine.Frame();
  EXPECT_TRUE(ai.isChaseTarget);
  EXPECT_FALSE(ai.waitForTargetInRange);
  // Twelve away is outside the detection range again. The chase must go on regardless, because the
  // range only decides when it starts.
  player.transform().SetPosition({0, 0, 8});
  const float before = Flat(ai.transform().position(), player.transform().position());
  Seconds(1);
  EXPECT_LT(Flat(ai.transform().position(), player.transform().position()), before - 1.5f) << "runs at the player";
}

TEST_F(CrowdTest, ChasersShoutMaleOrPoliceCallsUntilTheyDive) {
  eng::GameObject& audioGo = eng::GameObject::Create("AudioManager");
  audioGo.AddComponent<eng::AudioSource>();
  auto& audio = audioGo.AddComponent<game::AudioManager>();
  // Each list holds a single clip, so the clip's name tells which list was used. The clips last
  // half a second, which leaves silence between two shouts for the count below to see.
  audio.maleDistress = {eng::AudioClip::Silent("Male", 0.5f)};
  audio.copDistress = {eng::AudioClip::Silent("Cop", 0.5f)};
  auto& player = MakePlayer({0, 0, 0});
  auto& man = Member("Man1", {-2, 0, 30}, AIType::Follower);
  auto& cop = Member("Police", {2, 0, 30}, AIType::Follower);
  Arm(man, player);
  Arm(cop, player);
  Seconds(1.2f);
  // Both members are about 3.6 from this point, so one frame is enough to start both chases.
  player.transform().SetPosition({0, 0, 27});
  engine.Frame();
  ASSERT_TRUE(man.isChaseTarget && cop.isChaseTarget);
  EXPECT_EQ(man.thisAudioSource->clip()->name(), "Male");
  EXPECT_EQ(cop.thisAudioSource->clip()->name(), "Cop");
  EXPECT_TRUE(cop.thisAudioSource->isPlaying());

  // Again every 3 to 6 seconds while chasing (the player keeps away).
  int shouts = 0;
  // The shout made on detection is still playing, so starting with true keeps it out of the count.
  // Thirteen seconds then hold two shouts at the longest wait (6 and 12) and four at the shortest
  // (3, 6, 9 and 12).
  bool was = true;
  for (int i = 0; i < 60 * 13; ++i) {
    // Moved ahead again before each frame, so the officer keeps chasing but does not get close
    // enough to dive, which would end the shouting.
    player.transform().SetPosition(cop.transform().position() + eng::Vector3{0, 0, -6});
    engine.Frame();
    const bool now = cop.thisAudioSource->isPlaying();
    if (now && !was) ++shouts;
    was = now;
  }
  EXPECT_GE(shouts, 2);
  EXPECT_LE(shouts, 4);

  player.transform().SetPosition(cop.transform().position() + eng::Vector3{0, 0, -0.9f});
  ASSERT_TRUE(Until([&] { return cop.isAttacked; }, 2));
  EXPECT_FALSE(cop.thisAudioSource->isPlaying()) << "the dive silences it";
}

TEST_F(CrowdTest, ChaseSpeedFollowsTheRemainingPath) {
  auto& player = MakePlayer({0, 0, 0});
  struct Case {
    float distance, want;
  };
  // 2.0 lies in the band that leaves the speed as it was (7 here).
  for (Case c : {Case{10, 3.5f}, Case{4, 2.5f}, Case{2, 7.f}, Case{1.2f, 1.15f}}) {
    auto& ai = Member("Man1", {6, 0, 20}, AIType::Follower);
    // The chase is set up directly, without arming or detection, so that a single frame is enough
    // to see the speed chosen for this distance.
    ai.target = eng::Ref<eng::Transform>(player.transform());
    ai.isChaseTarget = true;
    // No distance band in the table sets 7, so finding it afterwards means the speed was not
    // touched.
    ai.agent->SetSpeed(7);
    player.transform().SetPosition({6, 0, 20 - c.distance});
    engine.Frame();
    EXPECT_FLOAT_EQ(ai.agent->speed(), c.want) << "path " << c.distance;
    // The next member is placed on the same spot, so this one has to be out of the way.
    ai.gameObject().SetActive(false);
  }
}

TEST_F(CrowdTest, DiveCatchesAPlayerInFrontAndLiesAsARagdoll) {
  eng::LogCapture log;
  auto& player = MakePlayer({0, 0, 8});
  auto& ai = Member("Man1", {0, 0, 12}, AIType::Follower);
  Arm(ai, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 10.5f});  // detected, then within the stopping distance
  // The attacked flag marks the start of the dive. From here the agent no longer steers the
  // member, and the collider has its diving radius.
  ASSERT_TRUE(Until([&] { return ai.isAttacked; }, 3)) << "dives";
  EXPECT_TRUE(ai.isCrashed);
  EXPECT_FALSE(ai.isChaseTarget);
  EXPECT_TRUE(ai.thisDetectTrigger->isAttacked);
  EXPECT_FALSE(ai.agent->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(ai.mainCollider->radius(), AICharacterControl::kDivingRadius);

  // The animator is switched off when the ragdoll takes over, so the tests use this as the sign
  // that a dive has landed.
  ASSERT_TRUE(Until([&] { return !ai.thisAnim->enabled(); }, 2)) << "the slide ends";
  EXPECT_TRUE(player.isCrashed) << "the player stood where the dive went";
  EXPECT_TRUE(log.Contains("Player")) << "the attacking member logs what entered it, by its name alone";
  EXPECT_TRUE(ai.thisDetectTrigger->isPlayerDetected);
  EXPECT_TRUE(AllLimbs(ai, true));
  EXPECT_FALSE(ai.mainCollider->enabled());
  EXPECT_TRUE(ai.mainBody->isKinematic());
  EXPECT_LT(ai.mainCollider->height(), AICharacterControl::kStandingHeight);

  // Longer than the roughly three seconds after which a member that missed gets up, so still lying
  // here shows that a catch prevents it.
  Seconds(4);
  EXPECT_TRUE(ai.isCrashed) << "the player is down: the member stays down until a continue";
  EXPECT_FALSE(ai.isChaseTarget);
}

TEST_F(CrowdTest, DiveCatchesAPlayerAlreadyWithinReach) {
  auto& player = MakePlayer({0, 0, 8});
  // Only 0.7 from the player. A dive that reacted just to someone entering its reach would miss a
  // player who is there from the start.
  auto& ai = Member("Man2", {0, 0, 8.7f}, AIType::Follower);
  engine.Frame();
  ai.target = eng::Ref<eng::Transform>(player.transform());
  ai.isChaseTarget = true;
  ASSERT_TRUE(Until([&] { return ai.isAttacked; }, 1));
  EXPECT_TRUE(Until([&] { return player.isCrashed; }, 1)) << "inside the reach when the dive begins";
}

TEST_F(CrowdTest, MissedDiveGetsUpAboutThreeSecondsLaterAndChasesAgain) {
  auto& player = MakePlayer({0, 0, 8});
  auto& ai = Member("Man1", {0, 0, 12}, AIType::Follower);
  Arm(ai, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 10.5f});
  ASSERT_TRUE(Until([&] { return ai.isAttacked; }, 3));
  // Moved after the dive has begun but before it lands, so the member completes the whole slide
  // without a catch.
  player.transform().SetPosition({0, 0, 0});  // sidesteps far away
  ASSERT_TRUE(Until([&] { return !ai.thisAnim->enabled(); }, 2));
  EXPECT_FALSE(player.isCrashed);
  const float landed = eng::Time::time();
  ASSERT_TRUE(Until([&] { return ai.isChaseTarget; }, 5)) << "gets up";
  // The time runs from the landing, not from the start of the dive. The get-up leads straight back
  // into the chase, without waiting for detection, although the player is now beyond the range of
  // 5.
  EXPECT_NEAR(eng::Time::time() - landed, 3.05f, 0.15f);
  EXPECT_FALSE(ai.isAttacked);
  EXPECT_FALSE(ai.isCrashed);
  EXPECT_FALSE(ai.thisDetectTrigger->isAttacked);
  EXPECT_FALSE(ai.thisDetectTrigger->isPlayerDetected);
  EXPECT_TRUE(ai.thisAnim->enabled());
  EXPECT_TRUE(ai.mainCollider->enabled());
  EXPECT_FLOAT_EQ(ai.mainCollider->height(), AICharacterControl::kStandingHeight);
  EXPECT_FLOAT_EQ(ai.mainCollider->radius(), AICharacterControl::kStandingRadius);
  EXPECT_FALSE(ai.mainBody->isKinematic());
  EXPECT_TRUE(AllLimbs(ai, false)) << "standing up reverses the fall, limbs included";
  const float before = Flat(ai.transform().position(), player.transform().position());
  Seconds(1);
  EXPECT_LT(Flat(ai.transform().position(), player.transform().position()), before - 1.5f) << "chases again";
}

TEST_F(CrowdTest, ContinueRevivesOnlyTheMembersLyingDown) {
  auto& player = MakePlayer({0, 0, 8});
  auto& diver = Member("Man1", {0, 0, 12}, AIType::Follower);
  // More than 20 from the player throughout, so it stays armed and waiting while the other one
  // dives.
  auto& waiting = Member("Man2", {20, 0, 20}, AIType::Follower);
  Arm(diver, player);
  Arm(waiting, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 10.5f});
  ASSERT_TRUE(Until([&] { return player.isCrashed && !diver.thisAnim->enabled(); }, 4));

  // Both members get the same call, as the reaction depends on each one's own state. The one lying
  // down would otherwise stay there, because the player was caught.
  diver.OnRewardVideo();
  waiting.OnRewardVideo();
  EXPECT_TRUE(Until([&] { return diver.isChaseTarget; }, 1));
  // The member starts running as soon as it is back, so a small drift from its place is allowed.
  EXPECT_NEAR(Flat(diver.transform().position(), {0, 0, 12}), 0, 0.3f) << "back at its place";
  EXPECT_FALSE(diver.isCrashed);
  EXPECT_TRUE(AllLimbs(diver, false));
  EXPECT_TRUE(waiting.waitForTargetInRange) << "an armed member is not affected";
  EXPECT_FALSE(waiting.isChaseTarget);
}

TEST_F(CrowdTest, AContinueCancelsTheGetUpTheEarlierDiveHadScheduled) {
  auto& player = MakePlayer({0, 0, 8});
  auto& ai = Member("Man1", {0, 0, 12}, AIType::Follower);
  engine.Frame();
  ai.target = eng::Ref<eng::Transform>(player.transform());
  ai.isChaseTarget = true;
  auto diveAndMiss = [&] {
    // A continue puts the member back at z 12, only 1.2 from this spot, so the second dive follows
    // soon after the first.
    player.transform().SetPosition({0, 0, 10.8f});
    EXPECT_TRUE(Until([&] { return ai.isAttacked; }, 3));
    player.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Until([&] { return !ai.thisAnim->enabled(); }, 2));
  };
  diveAndMiss();
  const float firstLanding = eng::Time::time();
  ai.OnRewardVideo();
  ASSERT_TRUE(Until([&] { return ai.isChaseTarget; }, 1));
  diveAndMiss();
  const float secondLanding = eng::Time::time();
  // The first get-up would be due about 3.05 seconds after the first landing. A gap below 2.5
  // makes sure the member is already lying from its second dive at that moment.
  ASSERT_LT(secondLanding - firstLanding, 2.5f);
  // Runs to 3.3 seconds after the first landing, past the latest moment the first get-up could
  // come (3.05 plus the 0.15 tolerance).
  Seconds(firstLanding + 3.3f - eng::Time::time());
  EXPECT_TRUE(ai.isCrashed) << "the first dive's get-up must not lift the second dive's member";
  EXPECT_TRUE(Until([&] { return !ai.isCrashed; }, 1.5f)) << "its own get-up comes";
  EXPECT_FALSE(player.isCrashed);
}

TEST_F(CrowdTest, TwoDiversCrashThePlayerOnce) {
  auto& player = MakePlayer({0, 0, 8});
  auto& a = Member("Man1", {-0.6f, 0, 9.3f}, AIType::Follower, 180);
  auto& b = Member("Man2", {0.6f, 0, 9.3f}, AIType::Follower, 180);
  eng::LogCapture log;
  for (auto* ai : {&a, &b}) {
    ai->target = eng::Ref<eng::Transform>(player.transform());
    ai->isChaseTarget = true;
  }
  ASSERT_TRUE(Until([&] { return a.isAttacked && b.isAttacked; }, 2)) << "both dive";
  // Gives both slides time to reach the player, so that a second crash would have been logged by
  // now.
  Seconds(1);
  EXPECT_TRUE(player.isCrashed);
  EXPECT_EQ(log.Count("On Crash"), 1);
}

TEST_F(CrowdTest, AfterTheEscapeChasersCelebrateNearThePlayerAndArmedOnesWait) {
  auto& player = MakePlayer({0, 0, 0});
  auto& chaser = Member("Man1", {0, 0, 9}, AIType::Follower);
  auto& armed = Member("Man2", {25, 0, 25}, AIType::Follower);
  Arm(chaser, player);
  Arm(armed, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 5});
  engine.Frame();
  ASSERT_TRUE(chaser.isChaseTarget);
  // Thirteen from where the chaser started, so it still has a way to run when the escape is
  // announced.
  player.transform().SetPosition({0, 0, -4});
  // Read before the escape, which adds a distance between 0.5 and 2 to it.
  const float baseStop = chaser.agent->stoppingDistance();
  chaser.OnPlayerEscape();
  armed.OnPlayerEscape();
  EXPECT_TRUE(chaser.isPlayerEscaped);
  EXPECT_GE(chaser.agent->stoppingDistance(), baseStop + 0.5f);
  EXPECT_LE(chaser.agent->stoppingDistance(), baseStop + 2.f);
  const float stop = chaser.agent->stoppingDistance();

  ASSERT_TRUE(Until([&] { return !chaser.isChaseTarget; }, 8)) << "reaches the player";
  EXPECT_FALSE(chaser.isAttacked) << "celebrates, does not dive";
  EXPECT_FALSE(player.isCrashed);
  EXPECT_LE(Flat(chaser.transform().position(), player.transform().position()), stop + 0.6f);
  // The agent and the obstacle trade places when the member stops to celebrate: one is on while
  // the other is off.
  EXPECT_TRUE(chaser.navObstacle->isActiveAndEnabled());
  EXPECT_FALSE(chaser.agent->isActiveAndEnabled());
  EXPECT_TRUE(chaser.mainBody->isKinematic());
  Seconds(7);
  const float win = chaser.thisAnim->GetFloat(AICharacterControl::kWinAnimIndex);
  EXPECT_GE(win, 1);
  EXPECT_LE(win, 8);
  EXPECT_TRUE(armed.waitForTargetInRange);
  EXPECT_FALSE(armed.isChaseTarget);
}

TEST_F(CrowdTest, ResetAiRestoresAMemberAndReturnsItToItsPool) {
  eng::GameObject& poolGo = eng::GameObject::Create("Pools");
  // The pool's name, prefab and count are filled in between BeginBuild and EndBuild, before the
  // first copy is requested.
  engine.BeginBuild();
  auto& pool = poolGo.AddComponent<game::TemplatePool>();
  pool._poolName = "Man1";
  pool._prefab = eng::Ref<eng::Transform>(Template("Man1").transform());
  pool._initialCount = 1;
  engine.EndBuild();
  auto& player = MakePlayer({0, 0, 0});

  eng::Transform* copy = pool.GetInstance({0, 0, 9});
  ASSERT_NE(copy, nullptr);
  auto& ai = *copy->gameObject().GetComponent<AICharacterControl>();
  // The copy has to know its pool, because ResetAi takes no argument and still returns the member
  // to it.
  EXPECT_EQ(ai._pool.get(), &pool);
  ai.thisType = AIType::Follower;
  engine.Frame();
  ai.InitChar();
  // Both values are read after InitChar and before the chase and the escape change them, so they
  // are what a reset must bring back.
  const float baseStop = ai.agent->stoppingDistance();
  const float baseSpeed = ai.agent->speed();
  Arm(ai, player);
  Seconds(1.2f);
  player.transform().SetPosition({0, 0, 5});
  engine.Frame();
  ai.OnPlayerEscape();
  player.transform().SetPosition({0, 0, 0});
  ASSERT_TRUE(Until([&] { return ai.navObstacle->isActiveAndEnabled(); }, 8)) << "celebrates";

  ai.ResetAi();
  EXPECT_FALSE(copy->gameObject().activeSelf()) << "back in the pool";
  // The pool was made with one copy, so a single free entry means that this member is back and was
  // not added twice.
  EXPECT_EQ(pool.FreeCount(), 1u);
  EXPECT_FALSE(ai.isPlayerEscaped || ai.isAttacked || ai.isCrashed || ai.isChaseTarget || ai.isWarningParticlePlayed ||
               ai.waitForTargetInRange);
  EXPECT_FLOAT_EQ(ai.agent->stoppingDistance(), baseStop) << "a fresh member next time";
  EXPECT_FLOAT_EQ(ai.agent->speed(), baseSpeed);
  EXPECT_FALSE(ai.navObstacle->enabled());
  EXPECT_FALSE(ai.agent->enabled());
  EXPECT_TRUE(ai.mainBody->isKinematic());
  EXPECT_TRUE(AllLimbs(ai, false));

  // Drawn again it idles like a new one.
  ASSERT_EQ(pool.GetInstance({3, 0, 9}), copy);
  // A reused copy goes through the same steps as a new one, a frame and then InitChar. It isn't
  // armed this time, so a chase or waiting flag here could only be left over from its earlier use.
  engine.Frame();
  ai.InitChar();
  Seconds(1);
  EXPECT_FALSE(ai.isChaseTarget);
  EXPECT_FALSE(ai.waitForTargetInRange);
}

TEST_F(CrowdTest, ArmingRoutineEndsQuietlyWhenTheMemberDies) {
  auto& player = MakePlayer({0, 0, 0});
  auto& ai = Member("Man1", {0, 0, 5}, AIType::Follower);
  Arm(ai, player);
  // The routine runs on the host, not on the member, so it outlives the member and resumes after
  // its one second wait. The two seconds below take it past that point.
  eng::DestroyImmediate(&ai.gameObject());
  Seconds(2);  // must not touch the freed member
  SUCCEED();
}

TEST(CrowdDiveSpeed, BadTemplateValuesAreMadeSafe) {
  eng::Log::SetEcho(false);
  struct Case {
    float requested, step, want;
    bool warns;
  };
  const float nan = std::nanf("");
  // The highest speed is 0.09 divided by the step: 4.5 at 0.02, but 18 at 0.005, so 10 passes
  // there unchanged. Exactly 4.5 is allowed without a warning. Zero, negative and NaN requests all
  // become 1 and do warn.
  for (Case c :
       {Case{1, 0.02f, 1, false}, Case{4.5f, 0.02f, 4.5f, false}, Case{10, 0.02f, 4.5f, true},
        Case{10, 0.005f, 10, false}, Case{0, 0.02f, 1, true}, Case{-3, 0.02f, 1, true}, Case{nan, 0.02f, 1, true}}) {
    eng::LogCapture log;
    const float got = AICharacterControl::SafeDiveSpeed(c.requested, c.step, "Man1");
    EXPECT_NEAR(got, c.want, 1e-4f) << c.requested << " at " << c.step;
    // Checked apart from the wanted speed, as this product is the limit that matters; the small
    // slack is for float rounding.
    EXPECT_LE(got * c.step, AICharacterControl::kMaxDiveStep + 1e-6f);
    EXPECT_EQ(!log.Records().empty(), c.warns) << c.requested;
  }
  eng::Log::SetEcho(true);
}

TEST_F(CrowdTest, ATooFastTemplateStillEndsItsDive) {
  // Set on the template itself, so the copy made below inherits it. Unlimited, 500 would move the
  // member 10 units in one 0.02 second step.
  Template("Fan").GetComponent<AICharacterControl>()->diveSpeed = 500;
  auto& player = MakePlayer({0, 0, 8});
  // Opened before the member is made, because the warning comes while it is being started and
  // initialised.
  eng::LogCapture log;
  auto& ai = Member("Fan", {0, 0, 9.5f}, AIType::Follower);
  EXPECT_TRUE(log.ContainsSubstring("diveSpeed"));
  EXPECT_LE(ai.diveSpeed * 0.02f, AICharacterControl::kMaxDiveStep + 1e-6f);
  ai.target = eng::Ref<eng::Transform>(player.transform());
  ai.isChaseTarget = true;
  ASSERT_TRUE(Until([&] { return ai.isAttacked; }, 1));
  EXPECT_TRUE(Until([&] { return !ai.thisAnim->enabled(); }, 2)) << "the slide ends";
}

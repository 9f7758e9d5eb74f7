/*
 * Plays the player's run through its stages: the grab, the lift, the carry, a crash or an escape,
 * the continue offer and the reset. The fixture routes the player's hooks and events into
 * counters, so the tests can check both his own state and what he told the rest of the game, and
 * how often. Some tests steer him with the stick into real contacts; others call OnCrash, OnEscape
 * or OnTriggerEnter directly to fix the exact moment. The outcome comes two seconds after a crash
 * or escape, which is why many tests wait 2.1 seconds.
 */
#include "game/characters/PlayerControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "eng/physics/CapsuleCollider.h"
#include "game/flow/MainDirector.h"
#include "game/screens/TutorialManager.h"
#include "tests/game/characters/PlayerControlScene.h"

namespace player_test {
namespace {

// Counts what the player hands to the rest of the game.
struct Observer {
  // Picks and escapes arrive through the event broker, the other counts through the player's hooks
  // and the girl's distress callback.
  int picks = 0, escapes = 0, distBars = 0, offers = 0, nextTutorials = 0, currTutorials = 0, fades = 0;
  std::vector<float> distances;
  std::vector<int> cries;
  void OnPick() { ++picks; }
  void OnEscape() { ++escapes; }
};

class PlayerControlTest : public PlayerScene {
 protected:
  // The base SetUp has to run first, because it clears the broker and the hooks and would wipe out
  // these subscriptions.
  void SetUp() override {
    PlayerScene::SetUp();
    game::EventBroker::Act_PickGirl.Subscribe(game::GameEvent::Bind(&seen, &Observer::OnPick));
    game::EventBroker::Act_PlayerEscape.Subscribe(game::GameEvent::Bind(&seen, &Observer::OnEscape));
    auto& h = game::PlayerControl::hooks;
    h.showDistBar = [this] { ++seen.distBars; };
    h.updateDist = [this](float d) { seen.distances.push_back(d); };
    h.showRewardVideoScreen = [this] { ++seen.offers; };
    h.setNextTutorials = [this] { ++seen.nextTutorials; };
    h.setCurrTutorials = [this] { ++seen.currTutorials; };
    h.fadeOutBg = [this] { ++seen.fades; };
    // Records which cry was asked for and hands back a silent clip, so the caller still gets a
    // clip to play.
    game::GirlCharacter::femaleDistressClip = [this](int i) {
      seen.cries.push_back(i);
      return eng::AudioClip::Silent("cry", 1);
    };
  }

  game::ThirdPersonUserControl& Control(game::PlayerControl& p) {
    return *p.gameObject().GetComponent<game::ThirdPersonUserControl>();
  }
  static eng::Collider& GrabVolume(game::GirlCharacter& g) { return *g.gameObject().GetComponent<eng::Collider>(); }

  // Walks the player into a girl standing 1.5 ahead and waits for the lift to end.
  game::GirlCharacter& GrabAndLift(game::PlayerControl& p) {
    // "Ahead" is +z in the world and not his own facing, so this works for a player who stands
    // with yaw 0.
    game::GirlCharacter& girl = MakeGirl(p.transform().position() + eng::Vector3{0, 0, 1.5f});
    Stick(0, 1);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. On a failure the helper therefore carries on, and later checks may fail as
    // well.
    EXPECT_TRUE(Until([&] { return p.isPickedUp; }, 3)) << "the player reaches her";
    // The stick is centred so that he does not run off when the end of the lift gives control
    // back.
    Stick(0, 0);
    EXPECT_TRUE(Until([&] { return p.isLiftComplete(); }, 3)) << "the lift ends";
    Seconds(0.3f);  // her tween onto the shoulder
    return girl;
  }

  // A solid crash-layer box across the path at `z`.
  eng::GameObject& Obstacle(float z) {
    // Centred at height 1 and 2 high, the box stands on the ground. It spans x from -3 to 3, and
    // its near face is half a unit before `z`: at 6 he meets it at 5.5.
    eng::GameObject& box = eng::GameObject::Create("Truck");
    box.SetLayer(game::PlayerControl::kCrashLayer);
    box.transform().SetPosition({0, 1, z});
    box.AddComponent<eng::BoxCollider>().SetSize({6, 2, 1});
    return box;
  }

  // Upright means that the limbs are passive (trigger colliders, kinematic bodies) while the main
  // body, main collider and animator are at work. Fallen demands the reverse of every part. A
  // half-switched player satisfies neither, so the tests ask for the state they expect and not for
  // the absence of the other.
  static bool Standing(const game::PlayerControl& p) {
    for (const auto& c : p.radgollColldiers)
      if (!c->isTrigger()) return false;
    for (const auto& b : p.radgollBody)
      if (!b->isKinematic()) return false;
    return !p.mainBody->isKinematic() && p.thisAnim->enabled() && p.mainCollider->enabled();
  }
  static bool Fallen(const game::PlayerControl& p) {
    for (const auto& c : p.radgollColldiers)
      if (c->isTrigger()) return false;
    for (const auto& b : p.radgollBody)
      if (b->isKinematic()) return false;
    return p.mainBody->isKinematic() && !p.thisAnim->enabled() && !p.mainCollider->enabled();
  }

  // The hooks refer to this member. The base TearDown removes them before it is destroyed.
  Observer seen;
  eng::LogCapture log;
};

TEST_F(PlayerControlTest, WaitsInactiveUntilTheLevelInitialisesHim) {
  // Instantiated by hand, since MakePlayer would already have called InitPlayer and hidden the
  // waiting state.
  eng::GameObject& go = eng::Instantiate(content::MakePlayerTemplate(engine));
  auto* p = go.GetComponent<game::PlayerControl>();
  EXPECT_FALSE(go.activeSelf()) << "deactivated on creation";
  EXPECT_FALSE(Control(*p).isEnabled);
  p->InitPlayer();
  EXPECT_TRUE(go.activeInHierarchy());
  EXPECT_TRUE(Control(*p).isEnabled);
  EXPECT_FALSE(Control(*p).isCharPickedUp) << "walking range until the pick-up";
  EXPECT_TRUE(Standing(*p));
}

TEST_F(PlayerControlTest, GrabLiftsHerOntoHisShoulderAndSetsTheChaseGoing) {
  // The helicopter is placed before the grab, so the distance reported at the grab has an end
  // point.
  MakeHeli({0, content::kHelicopterHoverHeight, 30});
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = MakeGirl({0, 0, 1.5f});
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isPickedUp; }, 3));
  // The contact step.
  EXPECT_FALSE(Control(p).isEnabled) << "no running while lifting";
  EXPECT_EQ(p.currGirlChar.get(), &girl);
  EXPECT_FALSE(girl.isInIdle);
  EXPECT_FALSE(girl.notifGo->activeSelf());
  EXPECT_EQ(seen.picks, 0) << "the chase waits for the end of the lift";
  EXPECT_TRUE(Until([&] { return p.thisAnim->GetCurrentAnimatorStateInfo(0).IsName("Lift"); }, 0.3f))
      << "\"LiftGirl\" fired";
  EXPECT_EQ(seen.fades, 1) << "the music fades for the lift";
  ASSERT_FALSE(seen.distances.empty());
  EXPECT_NEAR(seen.distances.front(), 0, 0.02f) << "nothing of the way done at the grab";

  // Both turn to face each other, slightly offset for the lift.
  const eng::Vector3 toGirl = (girl.transform().position() - p.transform().position()).Normalized();
  // The bounds are cosines: above 0.95 is within about 18 degrees of facing her, and below -0.9
  // she is within about 26 degrees of facing him. That leaves room for the offset.
  EXPECT_GT(eng::Vector3::Dot(p.transform().forward(), toGirl), 0.95f);
  EXPECT_LT(eng::Vector3::Dot(girl.transform().forward(), toGirl), -0.9f);

  Stick(0, 0);
  ASSERT_TRUE(Until([&] { return p.isLiftTriggered(); }, 2));
  EXPECT_EQ(seen.cries, std::vector<int>{0}) << "her first cry is always clip 0";
  EXPECT_TRUE(girl.isKidnapped);
  ASSERT_TRUE(Until([&] { return p.isLiftComplete(); }, 2));
  EXPECT_EQ(girl.transform().parent(), p.girlPickupPos.get());
  EXPECT_FLOAT_EQ(p.thisAnim->GetLayerWeight(game::PlayerControl::kCarryLayer), 1.f);
  EXPECT_TRUE(Control(p).isEnabled);
  EXPECT_TRUE(Control(p).isCharPickedUp) << "full range: he runs now";
  EXPECT_EQ(seen.distBars, 1);
  EXPECT_EQ(seen.picks, 1);
  Seconds(0.25f);
  EXPECT_LT(girl.transform().localPosition().Magnitude(), 1e-4f) << "tweened onto the anchor";
  EXPECT_LT(eng::Quaternion::Angle(girl.transform().localRotation(), eng::Quaternion::Euler(0, 180, 0)), 0.01f);

  // Touching her again while carrying her does nothing.
  p.OnTriggerEnter(GrabVolume(girl));
  // Two seconds give a wrongly started second lift time to show itself in the counters, the
  // controls or her parent.
  Seconds(2);
  EXPECT_EQ(seen.picks, 1);
  EXPECT_TRUE(Control(p).isEnabled);
  EXPECT_EQ(girl.transform().parent(), p.girlPickupPos.get());
}

TEST_F(PlayerControlTest, ACrashLayerGirlVolumeGrabsAndCrashesInOneStep) {
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = MakeGirl({0, 0, 5});
  girl.gameObject().SetLayer(game::PlayerControl::kCrashLayer);
  // No frame runs between this call and the checks, so both flags must come from this one contact.
  p.OnTriggerEnter(GrabVolume(girl));
  EXPECT_TRUE(p.isPickedUp);
  EXPECT_TRUE(p.isCrashed);
  EXPECT_EQ(log.Count("On Crash"), 1);
}

TEST_F(PlayerControlTest, DistanceRunsFromZeroAtTheGrabToOneAtTheHelicopter) {
  MakeHeli({0, content::kHelicopterHoverHeight, 20});
  game::PlayerControl& p = MakePlayer();
  GrabAndLift(p);
  EXPECT_NEAR(p.copterPos.y, p.transform().position().y, 0.01f) << "the helicopter point is at his height";
  EXPECT_NEAR(p.totalEscDist, 20 - p.transform().position().z, 0.3f) << "he slides a little after the grab";
  struct Case {
    float z;
    float expected;
  };
  // Progress is the part of the way covered since the grab. With a total of 19 he grabbed at z =
  // 1: there it is 0, at 10.5 it is 0.5, at 20 it is 1, and at -18, a full length behind the grab,
  // it is -1.
  const float grabZ = 20 - p.totalEscDist;
  for (Case c : {Case{grabZ, 0}, Case{20, 1}, Case{20 - p.totalEscDist / 2, 0.5f}, Case{grabZ - p.totalEscDist, -1}}) {
    // Taking x and y from the helicopter point leaves z as the only difference. Update is then
    // called directly, so exactly one report follows and no physics shifts him first.
    p.transform().SetPosition({p.copterPos.x, p.copterPos.y, c.z});
    seen.distances.clear();
    p.Update();
    ASSERT_EQ(seen.distances.size(), 1u);
    EXPECT_NEAR(seen.distances[0], c.expected, 1e-3f) << "at z " << c.z << " (not clamped)";
  }
}

TEST_F(PlayerControlTest, CrashDropsBothAsRagdollsAndOffersTheContinueTwoSecondsLater) {
  Obstacle(6);
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = GrabAndLift(p);
  // Read while she hangs on his shoulder, so this is the parent she had before the lift and not
  // the anchor.
  eng::Transform* girlHome = girl.initParent.get();
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isCrashed; }, 5)) << "runs into the truck";
  EXPECT_EQ(log.Count("On Crash"), 1);
  EXPECT_TRUE(Fallen(p));
  EXPECT_FALSE(Control(p).isEnabled);
  EXPECT_EQ(girl.transform().parent(), girlHome) << "she drops where he fell";
  EXPECT_FALSE(girl.isKidnapped);
  EXPECT_FALSE(girl.thisAnim->enabled());
  EXPECT_EQ(seen.offers, 0);

  // The two waits bracket the delay: nothing has come after 1.9 seconds, and the offer is there
  // after 2.1.
  Seconds(1.9f);
  EXPECT_EQ(seen.offers, 0) << "the outcome waits two seconds";
  Seconds(0.2f);
  EXPECT_EQ(log.Count(" On Game Over "), 1);
  EXPECT_EQ(seen.offers, 1);
  EXPECT_TRUE(p.isRewardVideoShown);
  EXPECT_FALSE(p.reportedOutcome().has_value()) << "the run waits for the offer's answer";

  // Declined (a timeout or a video closed unpaid): lost, reported once however often it comes.
  p.OnGameOver();
  p.OnGameOver();
  EXPECT_EQ(p.reportedOutcome(), std::optional<bool>(false));
  EXPECT_EQ(seen.offers, 1);
}

TEST_F(PlayerControlTest, ASecondCrashWhileDownChangesNothing) {
  game::PlayerControl& p = MakePlayer();
  p.OnCrash();
  // By the end of the next wait, 2.2 seconds have passed since the first crash but only 1.2 since
  // the second. One outcome by then shows that the second crash did not restart the delay, and the
  // 3 seconds after that would reveal an extra one.
  Seconds(1);
  p.OnCrash();  // a second chaser's dive
  Seconds(1.2f);
  EXPECT_EQ(log.Count("On Crash"), 1);
  EXPECT_EQ(log.Count(" On Game Over "), 1) << "one outcome, two seconds after the first crash";
  EXPECT_EQ(seen.offers, 1);
  Seconds(3);
  EXPECT_EQ(log.Count(" On Game Over "), 1);
  EXPECT_FALSE(p.reportedOutcome().has_value()) << "the offer stays open";
}

TEST_F(PlayerControlTest, ContinueRevivesHimCarryingAndASecondCrashEndsTheLevelLost) {
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = GrabAndLift(p);
  // Taken before the crash as the reference for the revival. The check that the spine has since
  // moved keeps the later comparison from passing on limbs that never went limp.
  const eng::Vector3 spineRest = p.playerMidSpine->localPosition();
  p.OnCrash();
  Seconds(2.1f);
  ASSERT_EQ(seen.offers, 1);
  ASSERT_GT((p.playerMidSpine->localPosition() - spineRest).Magnitude(), 0.05f) << "he lies limp";

  p.OnRewardVideo();
  EXPECT_FALSE(p.isCrashed);
  EXPECT_TRUE(p.isPickedUp);
  EXPECT_TRUE(Standing(p));
  EXPECT_LT((p.playerMidSpine->localPosition() - spineRest).Magnitude(), 1e-4f) << "limbs back in the rest pose";
  EXPECT_TRUE(Control(p).isEnabled);
  EXPECT_TRUE(Control(p).isCharPickedUp);
  EXPECT_EQ(girl.transform().parent(), p.girlPickupPos.get());
  const eng::Vector3 local = girl.transform().localPosition();
  // The revival seats her at a fixed offset from the anchor, unlike the lift, which tweens her to
  // zero.
  EXPECT_NEAR(local.x, -0.1f, 1e-4f);
  EXPECT_NEAR(local.y, 0, 1e-4f);
  EXPECT_NEAR(local.z, -0.521f, 1e-4f);
  EXPECT_TRUE(girl.thisAnim->enabled());
  EXPECT_TRUE(girl.isKidnapped);

  Stick(0, 1);
  Seconds(1);
  EXPECT_GT(p.transform().position().z, 2.f) << "runs on";
  // The single offer is spent, so this crash has nothing to wait for and its outcome is reported
  // as lost straight after the delay.
  p.OnCrash();
  Seconds(2.1f);
  EXPECT_EQ(seen.offers, 1) << "one offer per level";
  EXPECT_EQ(p.reportedOutcome(), std::optional<bool>(false));
}

TEST_F(PlayerControlTest, ContinueBeforeTheGrabRevivesHimFreeToGrabHer) {
  game::PlayerControl& p = MakePlayer();
  p.OnCrash();
  Seconds(2.1f);
  ASSERT_EQ(seen.offers, 1);
  p.OnRewardVideo();
  EXPECT_FALSE(p.isPickedUp) << "nobody on his shoulder, no distance to report";
  EXPECT_TRUE(Control(p).isEnabled);
  EXPECT_FALSE(Control(p).isCharPickedUp) << "still the walking range";
  // Cleared so that only reports made after the revival count. Without a girl there must be none.
  seen.distances.clear();
  Seconds(0.5f);
  EXPECT_TRUE(seen.distances.empty());

  GrabAndLift(p);
  EXPECT_TRUE(p.isLiftComplete());
  EXPECT_EQ(seen.picks, 1);
}

TEST_F(PlayerControlTest, ContinueAfterACrashMidLiftFinishesTheLift) {
  auto& tut = eng::GameObject::Create("Tutorial").AddComponent<game::TutorialManager>();
  // This flag is global; the ResetToDefaults in the next test's SetUp clears it.
  game::GlobalClass::isTutorialActive = true;
  tut.currState = 3;
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = MakeGirl({0, 0, 1.5f});
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isPickedUp; }, 3));
  Stick(0, 0);
  // Long enough to be inside the lift and too short to finish it, so the crash falls between the
  // grab and the pick-up event.
  Seconds(0.2f);
  p.OnCrash();
  Seconds(2.1f);
  p.OnRewardVideo();
  EXPECT_TRUE(p.isLiftComplete());
  EXPECT_EQ(seen.picks, 1) << "the chase starts with the revived carry";
  EXPECT_EQ(seen.distBars, 1);
  EXPECT_EQ(seen.currTutorials, 1) << "the pick-up completes at the continue: tutorial step 3 is shown";
  EXPECT_TRUE(p.thisAnim->GetCurrentAnimatorStateInfo(0).IsName(game::PlayerControl::kLocomotionState));
  EXPECT_TRUE(Control(p).isCharPickedUp);
  // The wait outlasts the interrupted lift. Events still pending from it would raise the counts to
  // 2 or move her off the anchor.
  Seconds(3);
  EXPECT_EQ(seen.picks, 1) << "the lift's late events change nothing";
  EXPECT_EQ(seen.currTutorials, 1);
  EXPECT_EQ(girl.transform().parent(), p.girlPickupPos.get());
}

TEST_F(PlayerControlTest, FallingOffTheCourseEndsTheRunAndTheContinuePutsHimBack) {
  ground->transform().SetPosition({0, -0.5f, -35});  // the ground ends at z = 5
  game::PlayerControl& p = MakePlayer();
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isCrashed; }, 8)) << "no endless fall";
  EXPECT_TRUE(p.isFallCrash());
  EXPECT_LT(p.transform().position().y, p.fallCrashHeight);
  EXPECT_EQ(log.Count("On Crash"), 1);
  // Centred before the continue, or he would run straight over the edge again once revived.
  Stick(0, 0);
  Seconds(2.1f);
  ASSERT_EQ(seen.offers, 1);
  p.OnRewardVideo();
  EXPECT_NEAR(p.transform().position().y, 0, 0.05f) << "back on the course";
  // The edge is at z = 5, with half a unit of allowance. The height is checked again a second
  // later, because a spot beyond the edge would look right at first and then let him fall.
  EXPECT_LT(p.transform().position().z, 5.5f);
  Seconds(1);
  EXPECT_FALSE(p.isCrashed);
  EXPECT_NEAR(p.transform().position().y, 0, 0.05f);
}

TEST_F(PlayerControlTest, EscapeWinsEvenAfterAnEarlierContinue) {
  game::EscapeHelicopter& heli = MakeHeli({0, content::kHelicopterHoverHeight, 30});
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& girl = GrabAndLift(p);
  p.OnCrash();
  Seconds(2.1f);
  p.OnRewardVideo();
  // Confirms that the offer has been used, the condition under which a crash would end the level
  // lost. The escape has to win regardless.
  ASSERT_TRUE(p.isRewardVideoShown);

  p.OnEscape(heli.transform());
  EXPECT_EQ(seen.escapes, 1);
  EXPECT_FALSE(Control(p).isEnabled);
  EXPECT_EQ(p.thisAnim->GetFloat("Forward"), 0.f);
  EXPECT_TRUE(p.mainBody->isKinematic());
  EXPECT_FALSE(girl.isKidnapped);
  p.OnCrash();  // a truck reaching him at the helicopter
  EXPECT_FALSE(p.isCrashed) << "the escape stands";
  Seconds(2.1f);
  EXPECT_EQ(p.reportedOutcome(), std::optional<bool>(true));
  EXPECT_EQ(seen.offers, 1);
}

TEST_F(PlayerControlTest, WithoutAnOfferToMakeTheCrashEndsTheLevel) {
  // The fixture has already filled this hook, so it is emptied here. With nobody to show an offer,
  // no answer can come, and the outcome is reported at once after the delay.
  game::PlayerControl::hooks.showRewardVideoScreen = nullptr;
  game::PlayerControl& p = MakePlayer();
  p.OnCrash();
  Seconds(2.1f);
  EXPECT_EQ(p.reportedOutcome(), std::optional<bool>(false));
}

TEST_F(PlayerControlTest, TheTutorialFollowsTheGrabAndTheLift) {
  auto& tut = eng::GameObject::Create("Tutorial").AddComponent<game::TutorialManager>();
  game::GlobalClass::isTutorialActive = true;
  tut.currState = 2;
  game::PlayerControl& p = MakePlayer();
  MakeGirl({0, 0, 1.5f});
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isPickedUp; }, 3));
  engine.Frame();
  EXPECT_EQ(seen.nextTutorials, 1) << "state 2 advances at the grab";
  // The hook only counts calls and does not move the tutorial on, so the test sets the next state
  // by hand.
  tut.currState = 3;
  Stick(0, 0);
  ASSERT_TRUE(Until([&] { return p.isLiftComplete(); }, 3));
  EXPECT_EQ(seen.currTutorials, 1) << "state 3 shows its step at the end of the lift";
  p.OnCrash();
  Seconds(2.1f);
  // The state is still 3 here. The end of the lift showed its step without advancing; the outcome
  // is what advances it.
  EXPECT_EQ(seen.nextTutorials, 2) << "and advances at the outcome";
}

TEST_F(PlayerControlTest, ResetMakesAFreshPlayerForTheNextLevel) {
  game::PlayerControl& p = MakePlayer();
  GrabAndLift(p);
  p.OnCrash();
  Seconds(2.1f);
  p.OnCrash();
  p.ResetPlayer();
  EXPECT_FALSE(p.isPickedUp);
  EXPECT_FALSE(p.isCrashed);
  EXPECT_FALSE(p.isRewardVideoShown) << "the next level offers its own continue";
  EXPECT_FLOAT_EQ(p.thisAnim->GetLayerWeight(game::PlayerControl::kCarryLayer), 0.f);
  EXPECT_TRUE(Standing(p));
  EXPECT_FALSE(Control(p).isCharPickedUp);
  EXPECT_FALSE(Control(p).isEnabled) << "off until the next InitPlayer";
  // Counted after the reset, so earlier outcomes do not matter. The 3 seconds are longer than the
  // two-second delay, and an outcome still pending would show up.
  const int overs = log.Count(" On Game Over ");
  Seconds(3);
  EXPECT_EQ(log.Count(" On Game Over "), overs) << "no outcome left over from the last level";
}

TEST_F(PlayerControlTest, HairVariantsAndDiveTarget) {
  game::PlayerControl& p = MakePlayer();
  struct Case {
    int hair, expected;
  };
  // The order matters: -1 and 99 follow a visible variant, so they show that an invalid index
  // hides it, and the final 1 shows that a valid index works again afterwards.
  for (Case c : {Case{0, 0}, Case{2, 2}, Case{-1, -1}, Case{99, -1}, Case{1, 1}}) {
    p.SetHair(c.hair);
    EXPECT_EQ(p.GetIndexForHair(), c.expected) << "SetHair(" << c.hair << ")";
    int shown = 0;
    // Counting the active variants catches an old one left on beside the new one, which the index
    // alone might not reveal.
    for (const auto& h : p.hairGo) shown += h->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.expected < 0 ? 0 : 1);
  }
  EXPECT_EQ(p.GetDiveTarget(), p.playerMidSpine->position());
  EXPECT_GT(p.GetDiveTarget().y, 1.f) << "chasers dive at his middle";
}

}  // namespace
}  // namespace player_test

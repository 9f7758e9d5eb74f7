// Crashes in the real game: a runner who walks into a cone, the continue offer two seconds later
// (once), a granted continue that revives him, her and the chasers lying on the road, a second
// crash that ends the level without a second offer, and a continue after a cone that stands him
// up clear of it.
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"
#include "eng/settings/StoredSettings.h"
#include "game/progress/LocalDataManager.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

using CrashScenario = ScenarioGame;

// Frames between a crash and the outcome it schedules (two seconds of game time), give or take
// the frame in which the delayed call falls due.
constexpr int kOutcomeFrames = 2 * kFps;
constexpr int kFrameSlack = 2;

TEST_F(CrashScenario, WalkingIntoAConeCrashesHimAndOffersTheContinueOnceTwoSecondsLater) {
  ASSERT_TRUE(PlayLevel(1));
  ASSERT_TRUE(GrabHer());
  game::GirlCharacter* girl = Girl();
  ASSERT_TRUE(girl->isKidnapped) << "she protests while carried";

  // Straight into the nearest crash prop (the level's first cone), nobody chasing yet.
  std::vector<game::TrackProps*> props = CrashProps(Player()->transform().position());
  ASSERT_FALSE(props.empty());
  game::TrackProps* cone = props.front();
  EXPECT_EQ(cone->propId, "Cone");
  ASSERT_TRUE(Follow(
      {cone->transform().position()}, [] { return Player()->isCrashed; }, Seconds(6)))
      << "he reaches the cone";
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0].by, "obstacle");
  EXPECT_LT(FlatDistance(Player()->transform().position(), cone->transform().position()), 1.f) << "at the cone";

  // Down: limp, no control, and she is dropped where he fell.
  game::PlayerControl* p = Player();
  EXPECT_FALSE(p->thisControl->isEnabled);
  EXPECT_TRUE(p->mainBody->isKinematic());
  EXPECT_FALSE(p->mainCollider->enabled());
  EXPECT_FALSE(girl->isKidnapped);
  EXPECT_EQ(girl->transform().parent(), girl->initParent.get()) << "she dropped off his shoulder";
  EXPECT_EQ(log->Count("On Crash"), 1);
  EXPECT_EQ(LevelFails(), 1) << "the failure is reported at the crash";
  EXPECT_TRUE(offers.empty());

  ASSERT_TRUE(Until([] { return OfferShown(); }, kOutcomeFrames + kFrameSlack + 1)) << "the offer comes";
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_NEAR(offers[0] - crashes[0].frame, kOutcomeFrames, kFrameSlack) << "two seconds after the crash";
  EXPECT_EQ(log->Count(" On Game Over "), 1);
  EXPECT_FALSE(Shown(Over())) << "the level is not over while the offer stands";

  // Nobody takes it: it runs out, and the level is lost, with no second offer.
  ASSERT_TRUE(Until([] { return GameOverShown(false); }, Seconds(8))) << "the offer runs out: lost";
  Frames(Seconds(3));
  EXPECT_EQ(offers.size(), 1u) << "one offer";
  EXPECT_EQ(p->reportedOutcome(), std::optional<bool>(false));
  EXPECT_EQ(LevelFails(), 1);
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 0) << "a loss keeps the level";
}

TEST_F(CrashScenario, AGrantedContinueRevivesHimHerAndTheDiversThenASecondCrashLosesWithoutAnOffer) {
  ASSERT_TRUE(PlayLevel(2));
  ASSERT_TRUE(GrabHer());
  ASSERT_TRUE(DrawAChaser()) << "a follower gives chase";
  // He stands still and lets the chaser catch him.
  ASSERT_TRUE(Until([] { return Player()->isCrashed; }, Seconds(6))) << "caught standing";
  ASSERT_EQ(crashes.size(), 1u);
  game::AICharacterControl* diver = FirstDiver();
  ASSERT_TRUE(diver);
  EXPECT_EQ(crashes[0].by, diver->gameObject().name()) << "the diver's reach caught him";
  const eng::Vector3 diverPlace = diver->initPos;

  // The diver lands, and stays down past its three seconds: the runner is down too.
  ASSERT_TRUE(Until([&] { return !diver->mainCollider->enabled(); }, Seconds(2))) << "the diver lies";
  const int landed = frame;
  ASSERT_TRUE(Until([] { return OfferShown(); }, Seconds(3)));
  Frames(landed + Seconds(3.5f) - frame);
  ASSERT_TRUE(OfferShown()) << "the offer still stands";
  EXPECT_TRUE(diver->isCrashed) << "a diver that landed on a crashed runner stays down";
  EXPECT_FALSE(diver->isChaseTarget);

  // What else stands where: members that never dived are left as they are by the continue.
  std::vector<std::pair<game::AICharacterControl*, bool>> armedBefore;
  for (game::AICharacterControl* ai : Crowd())
    if (ai != diver) armedBefore.emplace_back(ai, ai->waitForTargetInRange);
  const eng::Vector3 fellAt = Player()->transform().position();

  ASSERT_TRUE(Click("Reward")) << "the offer's Reward button takes the tap";
  ASSERT_TRUE(Until([] { return !Player()->isCrashed; }, Seconds(2))) << "the video pays out";
  game::PlayerControl* p = Player();
  const int revived = frame;

  // He stands up where he fell, carrying her, with the full stick.
  EXPECT_LT(FlatDistance(p->transform().position(), fellAt), 0.3f);
  EXPECT_TRUE(p->isPickedUp);
  EXPECT_TRUE(p->thisControl->isEnabled);
  EXPECT_TRUE(p->thisControl->isCharPickedUp);
  EXPECT_FALSE(p->mainBody->isKinematic());
  EXPECT_TRUE(p->mainCollider->enabled());
  EXPECT_TRUE(p->thisAnim->enabled());
  for (const auto& limb : p->radgollBody) EXPECT_TRUE(limb->isKinematic()) << "his limbs follow him again";

  // She is back on his shoulder and protesting.
  game::GirlCharacter* girl = Girl();
  EXPECT_EQ(girl->transform().parent(), p->girlPickupPos.get());
  EXPECT_NEAR((girl->transform().localPosition() - eng::Vector3{-0.1f, 0, -0.521f}).Magnitude(), 0, 1e-3f);
  EXPECT_TRUE(girl->thisAnim->enabled());
  EXPECT_TRUE(girl->isKidnapped);
  for (const auto& limb : girl->radgollBody) EXPECT_TRUE(limb->isKinematic());

  // The diver is back at its place and chases at once; the others are as they were.
  ASSERT_TRUE(Until([&] { return diver->isChaseTarget || diver->isAttacked; }, 10)) << "the diver gets up";
  EXPECT_LT(frame - revived, 6) << "within the frames of getting up, not three seconds";
  EXPECT_LT(FlatDistance(diver->transform().position(), diverPlace), 0.5f) << "back at its place in the level";
  EXPECT_TRUE(diver->mainCollider->enabled());
  for (auto [ai, armed] : armedBefore) {
    EXPECT_EQ(ai->waitForTargetInRange, armed) << ai->gameObject().name();
    EXPECT_FALSE(ai->isCrashed) << ai->gameObject().name();
  }

  // He stands still again: caught again, and two seconds later the level is lost, no offer.
  ASSERT_TRUE(Until([] { return Player()->isCrashed; }, Seconds(8))) << "caught a second time";
  ASSERT_EQ(crashes.size(), 2u);
  EXPECT_EQ(log->Count("On Crash"), 2);
  EXPECT_EQ(LevelFails(), 2) << "each crash reports the failure";
  ASSERT_TRUE(Until([] { return GameOverShown(false); }, kOutcomeFrames + kFrameSlack + 1)) << "lost";
  EXPECT_NEAR(frame - crashes[1].frame, kOutcomeFrames, kFrameSlack) << "two seconds after the second crash";
  Frames(Seconds(1));
  EXPECT_EQ(offers.size(), 1u) << "no second offer";
  EXPECT_EQ(log->Count("Ads: rewarded video opened"), 1) << "one video for the one continue";
  EXPECT_EQ(p->reportedOutcome(), std::optional<bool>(false));
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1) << "a loss keeps the level";
  EXPECT_LT(bystanderMove, 1e-3f) << "bystanders stand where the level put them";
  EXPECT_EQ(bystanderLeftIdle, "");
}

TEST_F(CrashScenario, AContinueAfterRunningIntoAConeStandsHimClearOfItStillFreeToGrabHer) {
  ASSERT_TRUE(PlayLevel(1));
  game::TrackProps* cone = CrashProps(Player()->transform().position()).front();
  ASSERT_TRUE(Follow(
      {cone->transform().position()}, [] { return Player()->isCrashed; }, Seconds(12)))
      << "he runs into the cone before reaching her";
  ASSERT_FALSE(Player()->isPickedUp);
  ASSERT_TRUE(Until([] { return OfferShown(); }, kOutcomeFrames + kFrameSlack + 1));
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return !Player()->isCrashed; }, Seconds(2))) << "the video pays out";

  // Up, a step back from the cone: his collider coming back must not meet it again.
  Frames(Seconds(2));
  game::PlayerControl* p = Player();
  EXPECT_FALSE(p->isCrashed) << "standing up is not a second crash";
  EXPECT_EQ(crashes.size(), 1u);
  EXPECT_EQ(log->Count("On Crash"), 1);
  EXPECT_GT(FlatDistance(p->transform().position(), cone->transform().position()), 1.f) << "clear of the cone";
  // Nobody on his shoulder: still the walking range, and no distance bar.
  EXPECT_FALSE(p->isPickedUp);
  EXPECT_TRUE(p->thisControl->isEnabled);
  EXPECT_FALSE(p->thisControl->isCharPickedUp);
  EXPECT_FALSE(Play()->distBarBase->activeInHierarchy());

  // He still has to grab her, and then the chase is on as in any run.
  ASSERT_TRUE(GrabHer()) << "he walks to her and lifts her";
  EXPECT_TRUE(Play()->distBarBase->activeInHierarchy());
  EXPECT_TRUE(p->thisControl->isCharPickedUp);
  Frames(Seconds(1.1f));
  for (game::AICharacterControl* ai : Crowd(game::AIType::Follower)) EXPECT_TRUE(ai->waitForTargetInRange) << "armed";
  EXPECT_EQ(offers.size(), 1u);
}

}  // namespace
}  // namespace scenarios

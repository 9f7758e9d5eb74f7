// Moving obstacles: arming by the player's own collider only, the truck's drive-in, the lift-back
// truck's tipping, the crane's drop, and the reset that arms them again after a pool return.
#include "game/props/DynamicPropBase.h"

#include <gtest/gtest.h>

#include "eng/audio/AudioSource.h"
#include "eng/particles/ParticleSystem.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackProps.h"
#include "game/props/CraneProp.h"
#include "game/props/LiftBackTruckProp.h"
#include "game/props/TruckProp.h"
#include "tests/game/characters/AICharacterControlScene.h"

namespace {

// Builds a fresh set of templates for each test, so a test may alter a template without affecting
// the others.
class PropTest : public chase_test::ChaseScene {
 protected:
  void SetUp() override {
    ChaseScene::SetUp();
    obstacleTemplates = content::MakeObstacleTemplates(engine);
  }
  // Copies the template with this name and poses it before running a frame, so the prop's first
  // update already sees its final place. An unknown id records a failure and returns the first
  // template, since a reference cannot be empty.
  eng::GameObject& Prop(std::string_view id, eng::Vector3 at = {}, float yaw = 0) {
    for (eng::GameObject* t : obstacleTemplates)
      if (t->name() == id) {
        eng::GameObject& go = eng::Instantiate(*t);
        go.transform().SetPosition(at);
        go.transform().SetLocalEulerAngles({0, yaw, 0});
        engine.Frame();
        return go;
      }
    ADD_FAILURE() << "no prop " << id;
    return *obstacleTemplates.front();
  }
  // A walk along the course (local +z of an unturned prop at the origin) from z0 to z1.
  void Walk(eng::Transform& who, float z0, float z1, float seconds) {
    // The walk takes small steps, so a collider enters the triggers as it would in play instead of
    // jumping past them: from -12 to -5.5 in 0.5 s is 30 frames of about 0.22 units. Both end
    // points are visited. The time must cover at least one frame, because the count is a divisor.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i <= frames; ++i) {
      who.SetPosition({0, 0, z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(frames)});
      engine.Frame();
    }
  }
  std::vector<eng::GameObject*> obstacleTemplates;
};

// Someone who can enter triggers but is not the player. The centre at half the height puts the
// feet at the object's origin, and the kinematic body lets the test move it without physics
// pushing back.
eng::GameObject& Bystander(eng::Vector3 at) {
  eng::GameObject& go = eng::GameObject::Create("Crowd");
  go.transform().SetPosition(at);
  auto& capsule = go.AddComponent<eng::CapsuleCollider>();
  capsule.SetHeight(1.6f);
  capsule.SetCenter({0, 0.8f, 0});
  go.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  return go;
}

}  // namespace

// The order of the templates matters here: the first four are the moving props and the rest are
// static. Layer 6 is what the player crashes into, so static props are on it, while moving ones
// keep their root off it because their triggers must let him pass.
TEST_F(PropTest, EveryTemplateIsAPropWithItsIdAndMovingOnesHaveTriggers) {
  ASSERT_EQ(obstacleTemplates.size(), 4 + std::size(content::kStaticPropIds));
  for (size_t i = 0; i < obstacleTemplates.size(); ++i) {
    const auto* props = obstacleTemplates[i]->GetComponent<game::TrackProps>();
    ASSERT_NE(props, nullptr) << obstacleTemplates[i]->name();
    EXPECT_EQ(props->propId, obstacleTemplates[i]->name());
    const auto* dynamic = obstacleTemplates[i]->GetComponent<game::DynamicPropBase>();
    EXPECT_EQ(props->isDynamicProp, i < 4) << props->propId;
    EXPECT_EQ(dynamic != nullptr, i < 4) << props->propId;
    if (dynamic) {
      EXPECT_FALSE(dynamic->thisTriggers.empty()) << props->propId;
      for (const auto& t : dynamic->thisTriggers) EXPECT_TRUE(t->isTrigger()) << props->propId;
      EXPECT_NE(obstacleTemplates[i]->layer(), 6) << "triggers must not crash the player: " << props->propId;
    } else {
      EXPECT_EQ(obstacleTemplates[i]->layer(), 6) << props->propId;
    }
  }
}

// The same walk is made twice, first by a bystander and then by the player. The bystander's entry
// must leave the triggers on, otherwise the player could no longer set the prop off.
TEST_F(PropTest, OthersWarnButOnlyThePlayersOwnColliderSetsItOff) {
  eng::GameObject& go = Prop(content::kCranePropId);
  auto& crane = *go.GetComponent<game::CraneProp>();
  eng::GameObject& crowd = Bystander({0, 0, -12});
  Walk(crowd.transform(), -12, -5.5f, 0.5f);
  EXPECT_TRUE(crane.warningParticle->isPlaying()) << "anyone entering plays the warning";
  EXPECT_FALSE(crane.isPropActivated);
  // Out of the way, so that what follows can be put down to the player alone.
  crowd.SetActive(false);

  auto& player = MakePlayer({0, 0, -12});
  Walk(player.transform(), -12, -5.5f, 0.5f);
  EXPECT_TRUE(crane.isPropActivated);
  // Activation switches the triggers off, which is what keeps a prop from being set off twice.
  for (const auto& t : crane.thisTriggers) EXPECT_FALSE(t->enabled());
  EXPECT_FALSE(crane.ropeGo->activeSelf());
}

// The truck's moving part starts kParkDistance along its local x and drives to initPos, its place
// on the course. The engine sound stops on arrival, so the test uses it as the sign that the drive
// is over.
TEST_F(PropTest, TruckWaitsAsideDrivesInOnceAndEndsExactlyInItsPlace) {
  eng::GameObject& go = Prop(content::kTruckPropId);
  auto& truck = *go.GetComponent<game::TruckProp>();
  EXPECT_NEAR(truck.moveTarget->localPosition().x, game::TruckProp::kParkDistance, 1e-4f);
  EXPECT_FALSE(truck.thisAudio->isPlaying());

  truck.ActivateProp();
  Seconds(0.3f);
  EXPECT_TRUE(truck.thisAudio->isPlaying()) << "the engine sounds while it drives";
  const float x = truck.moveTarget->localPosition().x;
  // After 0.3 s it must be on its way, more than 2 units in but not yet there.
  EXPECT_LT(x, game::TruckProp::kParkDistance - 2);
  EXPECT_GT(x, 0.f);
  ASSERT_TRUE(Until([&] { return !truck.thisAudio->isPlaying(); }, 3));
  // Compared without a tolerance: the drive has to finish on initPos itself, not merely near it.
  EXPECT_EQ(truck.moveTarget->localPosition().x, truck.initPos.x);
  EXPECT_EQ(truck.moveTarget->localPosition().z, truck.initPos.z);

  // A second contact: the triggers are off, nothing moves again.
  auto& player = MakePlayer({0, 0, -12});
  Walk(player.transform(), -12, -6, 0.3f);
  EXPECT_FALSE(truck.thisAudio->isPlaying());
  EXPECT_EQ(truck.moveTarget->localPosition().x, truck.initPos.x);
}

// The parking offset belongs to the prop's local space. Applied in world space it would leave the
// truck at x = 5 + kParkDistance instead.
TEST_F(PropTest, ATurnedTruckStillComesFromItsSide) {
  eng::GameObject& go = Prop(content::kTruckPropId, {5, 0, 5}, 90);
  auto& truck = *go.GetComponent<game::TruckProp>();
  const eng::Vector3 parked = truck.moveTarget->position();
  // Turned 90 degrees the course runs along world +x, so the side is world -z.
  EXPECT_NEAR(parked.x, 5, 1e-3f);
  EXPECT_NEAR(parked.z, 5 - game::TruckProp::kParkDistance, 1e-3f);
}

TEST_F(PropTest, TruckWithABadSpeedStillArrives) {
  // The speed is spoiled on the template before copying, so the instance has it from its first
  // frame. The log capture also starts before the copy is made, because the warning comes during
  // its setup.
  for (eng::GameObject* t : obstacleTemplates)
    if (t->name() == content::kTruckPropId) t->GetComponent<game::TruckProp>()->moveSpeed = 0;
  eng::LogCapture log;
  auto& truck = *Prop(content::kTruckPropId).GetComponent<game::TruckProp>();
  EXPECT_TRUE(log.ContainsSubstring("moveSpeed"));
  truck.ActivateProp();
  // A speed of 0 taken literally would never bring the truck in, so arriving within 4 s shows that
  // another speed is used.
  EXPECT_TRUE(Until([&] { return !truck.thisAudio->isPlaying(); }, 4));
}

TEST_F(PropTest, LiftBackCarrierTipsToExactlyMinus45In30StepsAndSpillsItsLoad) {
  eng::GameObject& go = Prop(content::kLiftBackTruckPropId);
  auto& lift = *go.GetComponent<game::LiftBackTruckProp>();
  ASSERT_EQ(lift.childBodies.size(), 6u);
  // Taken before activation, since the load is released as soon as the prop is set off.
  const eng::Vector3 loadStart = lift.childBodies[0]->transform().position();

  lift.ActivateProp();
  for (const auto& b : lift.childBodies) EXPECT_FALSE(b->isKinematic());
  // Tipping is counted in fixed steps of 0.02 s, not in frames. Thirty steps take 0.6 s, an
  // average of 1.5 degrees each; the tolerance allows for one step more or less.
  const double start = engine.time().fixedTime;
  const eng::Quaternion tipped = eng::Quaternion::Euler(0, 0, -45);
  ASSERT_TRUE(Until([&] { return eng::Quaternion::Angle(lift.carrierTransform->localRotation(), tipped) < 1e-3f; }, 2));
  EXPECT_NEAR((engine.time().fixedTime - start) / 0.02, 30, 1.01);
  // Two more seconds would expose a carrier that keeps turning past its end angle, and they give
  // the load time to slide.
  Seconds(2);
  EXPECT_LT(eng::Quaternion::Angle(lift.carrierTransform->localRotation(), tipped), 1e-3f) << "stays at -45";
  EXPECT_GT(eng::Vector3::Distance(lift.childBodies[0]->transform().position(), loadStart), 0.5f) << "the load moved";
}

TEST_F(PropTest, CraneDropsItsPipes) {
  eng::GameObject& go = Prop(content::kCranePropId);
  auto& crane = *go.GetComponent<game::CraneProp>();
  // The height is read while the pipes still hang, to have something to measure the fall against.
  const float hung = crane.pipeBody[0]->transform().position().y;
  crane.ActivateProp();
  EXPECT_FALSE(crane.ropeGo->activeSelf());
  Seconds(2);
  EXPECT_LT(crane.pipeBody[0]->transform().position().y, hung - 4) << "on the ground";
}

// Takes each moving prop through a whole pool cycle: handed out, set off, reset, handed out again
// and set off once more. Whatever activation changes must be undone by the reset, or the second
// use starts half spent.
TEST_F(PropTest, APropBackFromItsPoolIsArmedWithItsPartsInPlace) {
  for (std::string_view id : {content::kTruckPropId, content::kLiftBackTruckPropId, content::kCranePropId}) {
    eng::GameObject* tpl = nullptr;
    for (eng::GameObject* t : obstacleTemplates)
      if (t->name() == id) tpl = t;
    ASSERT_NE(tpl, nullptr);
    eng::GameObject& poolGo = eng::GameObject::Create("Pool");
    engine.BeginBuild();
    auto& pool = poolGo.AddComponent<game::TemplatePool>();
    pool._poolName = std::string(id);
    pool._prefab = eng::Ref<eng::Transform>(tpl->transform());
    // With one instance in the pool, the second request should hand back the same object, so the
    // references taken below stay meaningful.
    pool._initialCount = 1;
    engine.EndBuild();

    eng::Transform* copy = pool.GetInstance({0, 0, 0});
    // The prop settles into its waiting pose in this frame; recording earlier could miss it.
    engine.Frame();
    auto& prop = *copy->gameObject().GetComponent<game::DynamicPropBase>();
    std::vector<std::pair<eng::Transform*, eng::Vector3>> parts;
    // Inactive children are included, so parts that are hidden at this point are recorded too.
    for (auto* body : copy->gameObject().GetComponentsInChildren<eng::Rigidbody>(true))
      parts.emplace_back(&body->transform(), body->transform().localPosition());
    const eng::Vector3 truckParked =
        id == content::kTruckPropId ? static_cast<game::TruckProp&>(prop).moveTarget->localPosition() : eng::Vector3{};

    prop.ActivateProp();
    Seconds(2);
    // The reset goes through TrackProps, which also returns the object to its pool and deactivates
    // it.
    copy->gameObject().GetComponent<game::TrackProps>()->ResetProp();
    EXPECT_FALSE(copy->gameObject().activeSelf()) << id << " back in its pool";

    ASSERT_EQ(pool.GetInstance({0, 0, 0}), copy) << id;
    // No frame has run since the object was handed out, so the prop must be armed by now, not on
    // some later update.
    EXPECT_FALSE(prop.isPropActivated) << id;
    for (const auto& t : prop.thisTriggers) EXPECT_TRUE(t->enabled()) << id;
    for (auto& [t, local] : parts) {
      EXPECT_LT(eng::Vector3::Distance(t->localPosition(), local), 1e-3f) << id << " " << t->gameObject().name();
      EXPECT_TRUE(t->gameObject().GetComponent<eng::Rigidbody>()->isKinematic()) << id;
    }
    if (id == content::kTruckPropId) {
      // The truck must be back at its parking spot, not at initPos where its drive ended.
      EXPECT_LT(eng::Vector3::Distance(static_cast<game::TruckProp&>(prop).moveTarget->localPosition(), truckParked),
                1e-4f);
    }
    if (id == content::kLiftBackTruckPropId) {
      EXPECT_LT(eng::Quaternion::Angle(static_cast<game::LiftBackTruckProp&>(prop).carrierTransform->localRotation(),
                                       eng::Quaternion::Identity()),
                1e-3f);
    }
    if (id == content::kCranePropId) {
      EXPECT_TRUE(static_cast<game::CraneProp&>(prop).ropeGo->activeSelf());
    }

    // And it works again.
    auto& player = MakePlayer({0, 0, -12});
    Walk(player.transform(), -12, -5.5f, 0.5f);
    EXPECT_TRUE(prop.isPropActivated) << id << " set off again";
    // The next prop is placed at the same origin, so this player and this copy must not take part
    // in its pass.
    player.gameObject().SetActive(false);
    copy->gameObject().SetActive(false);
  }
}

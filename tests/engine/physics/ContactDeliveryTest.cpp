// Contact steps delivered to components: once per entry, to the collider's object and its
// body's object, and safe against handlers that switch things off or destroy them.
#include "tests/engine/physics/PhysicsComponentsFixture.h"

namespace physics_test {
namespace {

using ContactDeliveryTest = PhysicsComponentsFixture;

// A hello: a crate falls on the ground; both learn of it once, the crate's object follows it.
TEST_F(ContactDeliveryTest, FallingCrateLandsOnceAndItsObjectFollows) {
  GameObject& ground = Ground();
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  GameObject& crate = BodyObject("Crate", {0, 3, 0});
  crate.AddComponent<BoxCollider>();
  ContactLog& crateLog = crate.AddComponent<ContactLog>();
  Steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "the object is where its body rests";
  EXPECT_EQ(crateLog.Count("CollisionEnter:Ground"), 1);
  EXPECT_EQ(groundLog.Count("CollisionEnter:Crate"), 1);
  // Part of the 150 steps goes into the fall, so the bound asks only for a long run of stay
  // reports, not for one per step.
  EXPECT_GT(crateLog.Count("CollisionStay:Ground"), 50);
  EXPECT_EQ(crateLog.Count("CollisionExit:Ground"), 0);

  // Each side gets its own view of the contact: it names the other object, and the normal points
  // towards the receiver. It is therefore up for the crate and down for the ground.
  const Collision& landing = crateLog.collisions.front();
  EXPECT_EQ(landing.gameObject, &ground);
  EXPECT_EQ(landing.rigidbody, nullptr) << "the ground is static";
  EXPECT_GT(landing.normal.y, 0.9f) << "from the ground towards the crate";
  // The crate drops 2.5 before it touches, which at a gravity of 9.81 means a speed of about 7.
  // The bound also shows that the velocity is the one from before the contact stopped the crate.
  EXPECT_LT(landing.relativeVelocity.y, -3) << "the crate came down";
  const Collision& seenByGround = groundLog.collisions.front();
  EXPECT_EQ(seenByGround.gameObject, &crate);
  EXPECT_EQ(seenByGround.rigidbody, crate.GetComponent<Rigidbody>());
  EXPECT_LT(seenByGround.normal.y, -0.9f);
}

// Walks through the zone twice and checks that each pass gives one enter and one exit, however
// many steps the overlap lasts.
TEST_F(ContactDeliveryTest, TriggerEntryOnceAndAgainAfterLeavingAndReEntering) {
  GameObject& zone = GameObject::Create("Zone");
  zone.AddComponent<BoxCollider>().SetIsTrigger(true);
  ContactLog& zoneLog = zone.AddComponent<ContactLog>();
  // A kinematic walker moved by its transform, as animation or navigation would move it.
  GameObject& walker = BodyObject("Walker", {5, 0, 0}, true);
  walker.AddComponent<CapsuleCollider>().SetRadius(0.3f);
  ContactLog& walkerLog = walker.AddComponent<ContactLog>();

  for (int entry = 0; entry < 2; ++entry) {
    // Small moves with a step after each, so the walker is seen inside the zone for several steps
    // instead of jumping over it.
    for (float x = 5; x > -5; x -= 0.1f) {
      walker.transform().SetPosition({x, 0, 0});
      Steps(1);
    }
    // Set straight from the far side back to the start. The counts below also show that this jump
    // across the zone is not taken as another entry.
    walker.transform().SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:Walker"), entry + 1) << "one enter per entry";
    EXPECT_EQ(zoneLog.Count("TriggerExit:Walker"), entry + 1);
    EXPECT_EQ(walkerLog.Count("TriggerEnter:Zone"), entry + 1) << "the other side hears it too";
  }
}

TEST_F(ContactDeliveryTest, ChildColliderReportsToItsObjectAndToItsBodysObject) {
  Ground();
  GameObject& chaser = BodyObject("Chaser", {0, 1, 0});
  // Keeps the body upright. If the capsule tipped over, the sensor hanging 1 in front of it would
  // swing away from its place.
  chaser.GetComponent<Rigidbody>()->SetFreezeRotation(AxisLock::All());
  chaser.AddComponent<CapsuleCollider>();
  ContactLog& rootLog = chaser.AddComponent<ContactLog>();
  GameObject& detect = GameObject::Create("Detect", chaser.transform());
  // The sensor's centre is at z = 1 in the world, since the chaser stands at z = 0.
  detect.transform().SetLocalPosition({0, 0, 1});
  SphereCollider& sensor = detect.AddComponent<SphereCollider>();
  sensor.SetIsTrigger(true);
  ContactLog& detectLog = detect.AddComponent<ContactLog>();
  EXPECT_EQ(sensor.attachedRigidbody(), chaser.GetComponent<Rigidbody>()) << "the parent's body gathers it";

  // Starts 2 away from the sensor's centre, out of reach, so the first check proves that the later
  // enter comes from the move.
  GameObject& player = BodyObject("Player", {0, 1, 3}, true);
  player.AddComponent<SphereCollider>();
  Steps(2);
  EXPECT_EQ(detectLog.Count("TriggerEnter:Player"), 0);
  // Now 0.5 from the sensor's centre but still 1.5 from the chaser's own axis, so it is the sensor
  // that is touched and not the capsule.
  player.transform().SetPosition({0, 1, 1.5f});
  Steps(2);
  EXPECT_EQ(detectLog.Count("TriggerEnter:Player"), 1) << "the trigger's own object";
  // Exactly one: the body's object hears of the child's contact once, although both it and the
  // child have a listener.
  EXPECT_EQ(rootLog.Count("TriggerEnter:Player"), 1) << "and the object of the body it belongs to";
}

// Two triggers report each other even though neither is solid. Only the limb has a body, a
// kinematic one; the other side is a bare collider.
TEST_F(ContactDeliveryTest, TwoTriggerVolumesMeet) {
  // The grab: one of the player's trigger limbs touches the carried character's trigger.
  GameObject& limb = BodyObject("Hand", {0, 1, 0}, true);
  limb.AddComponent<SphereCollider>().SetIsTrigger(true);
  ContactLog& limbLog = limb.AddComponent<ContactLog>();
  GameObject& girl = GameObject::Create("Girl");
  // The centres are 0.8 apart, close enough for the two default spheres to overlap from the first
  // step.
  girl.transform().SetPosition({0.8f, 1, 0});
  girl.AddComponent<SphereCollider>().SetIsTrigger(true);
  ContactLog& girlLog = girl.AddComponent<ContactLog>();
  Steps(2);
  EXPECT_EQ(limbLog.Count("TriggerEnter:Girl"), 1);
  EXPECT_EQ(girlLog.Count("TriggerEnter:Hand"), 1);
}

// Switches a collider off from inside the delivery of its own contact. That step must still reach
// the remaining listeners, and the contact must then end as an ordinary exit.
TEST_F(ContactDeliveryTest, HandlerSwitchingItsColliderOffStopsNothingElse) {
  GameObject& heli = GameObject::Create("Heli");
  BoxCollider& approach = heli.AddComponent<BoxCollider>();
  approach.SetIsTrigger(true);
  ContactLog& first = heli.AddComponent<ContactLog>();
  // A second listener on the same object, served after the first, so it shows whether the delivery
  // goes on once the collider is off.
  ContactLog& second = heli.AddComponent<ContactLog>();
  first.onContact = [&](const std::string& kind, Collider&) {
    if (kind == "TriggerEnter") approach.SetEnabled(false);  // the approach zone is used once
  };
  GameObject& player = BodyObject("Player", {0, 0, 0}, true);
  player.AddComponent<SphereCollider>();
  ContactLog& playerLog = player.AddComponent<ContactLog>();
  Steps(1);
  EXPECT_EQ(first.Count("TriggerEnter:Player"), 1);
  EXPECT_EQ(second.Count("TriggerEnter:Player"), 1) << "the rest of the object still hears this contact";
  EXPECT_EQ(playerLog.Count("TriggerEnter:Heli"), 1);
  Steps(3);
  EXPECT_EQ(playerLog.Count("TriggerExit:Heli"), 1) << "switching off ends the contact";
  // The collider went off during the enter, so the contact goes straight from enter to exit
  // without a stay in between.
  EXPECT_EQ(playerLog.Count("TriggerStay:Heli"), 0);
  // The player has not moved, so the new enter can come only from the collider being switched on
  // again.
  approach.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(playerLog.Count("TriggerEnter:Heli"), 2) << "switched on again: a new entry";
}

// One handler removes objects in three ways while contacts with several crates are being delivered
// in the same step. The delivery must skip what no longer exists and still reach everything else.
TEST_F(ContactDeliveryTest, HandlersDestroyingAndDeactivatingObjectsBreakNoDelivery) {
  Ground();
  GameObject& zone = GameObject::Create("Zone");
  zone.transform().SetPosition({0, 1, 0});
  // Ten wide and two high around y = 1, so it spans x -5..5 and y 0..2 and holds all four crates
  // from the first step.
  zone.AddComponent<BoxCollider>().SetSize({10, 2, 10});
  zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
  ContactLog& zoneLog = zone.AddComponent<ContactLog>();
  // Listens on the same object after zoneLog, so it sees what is left of each contact once the
  // handler above has acted.
  ContactLog& zoneLater = zone.AddComponent<ContactLog>();

  // Entries 0 and 2 dangle once their crates are destroyed. Only entry 1, which is merely
  // deactivated, is used again below.
  std::vector<GameObject*> crates;
  for (int i = 0; i < 4; ++i) {
    // Places the crates at x = -3, -1, 1 and 3, apart from one another and resting on the ground.
    GameObject& crate = BodyObject("Crate" + std::to_string(i), {i * 2.f - 3, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    // Gives each crate a listener of its own, so the delivery also has receivers that disappear
    // while it is under way.
    crate.AddComponent<ContactLog>();
    crates.push_back(&crate);
  }
  // Crate 0 is destroyed at once, crate 1 deactivated, crate 2 marked for the end of the frame,
  // crate 3 left alone; every handler runs inside the same step's delivery.
  zoneLog.onContact = [&](const std::string& kind, Collider& other) {
    // Acts on entry only; the stay and exit reports of later steps pass through without touching
    // the crates.
    if (kind != "TriggerEnter") return;
    GameObject& go = other.gameObject();
    // After DestroyImmediate the reference go is dead, so the other cases hang on else and nothing
    // may read go below this chain.
    if (go.name() == "Crate0") DestroyImmediate(&go);
    else if (go.name() == "Crate1") go.SetActive(false);
    else if (go.name() == "Crate2") Destroy(&go);
  };
  Steps(1);
  EXPECT_EQ(zoneLog.Count("TriggerEnter:Crate3"), 1);
  EXPECT_EQ(zoneLater.Count("TriggerEnter:Crate3"), 1);
  EXPECT_EQ(zoneLater.Count("TriggerEnter:Crate0"), 0) << "its collider died before this component's turn";
  EXPECT_EQ(zoneLater.Count("TriggerEnter:Crate1"), 1) << "a switched-off collider is still the one that touched";
  Steps(3);
  EXPECT_EQ(zoneLog.Count("TriggerExit:Crate1"), 1) << "deactivating ends the contact";
  EXPECT_EQ(zoneLog.Count("TriggerExit:Crate0"), 0) << "a destroyed collider has nothing to name";
  EXPECT_GT(zoneLog.Count("TriggerStay:Crate3"), 0);
  // Its zone contact ended with the exit above, so coming back inside the zone counts as a second
  // entry.
  crates[1]->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneLog.Count("TriggerEnter:Crate1"), 2);
}

// Checks that an ignored pair of layers makes no contact, and that changing an object's layer
// later takes effect on the collider it already has.
TEST_F(ContactDeliveryTest, IgnoredLayersPassThroughEachOther) {
  GameObject& ground = Ground(6);
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(6, 7);
  // Asked with the layers swapped, since ignoring a pair holds in both orders.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 6));
  GameObject& player = BodyObject("Player", {0, 1, 0});
  player.SetLayer(7);
  player.AddComponent<SphereCollider>();
  Steps(30);
  // A sphere resting on the ground would have its centre at 0.5, so a centre below -0.5 means that
  // it has passed the surface completely.
  EXPECT_LT(player.transform().position().y, -0.5f) << "fell through the ground";
  EXPECT_EQ(groundLog.Count("CollisionEnter:Player"), 0);

  // The object's layer is the colliders' layer, also when it changes later.
  player.SetLayer(0);
  player.GetComponent<Rigidbody>()->MovePosition({0, 1, 0});
  // Clears the speed gained while falling, so the second drop starts from rest at the new
  // position.
  player.GetComponent<Rigidbody>()->SetVelocity({});
  Steps(60);
  EXPECT_NEAR(player.transform().position().y, 0.5f, 0.02f);
  // The total is one, so this landing is the first contact the ground has heard of; the fall
  // through it left no trace.
  EXPECT_EQ(groundLog.Count("CollisionEnter:Player"), 1);
}

}  // namespace
}  // namespace physics_test

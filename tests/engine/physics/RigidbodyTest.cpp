// Rigidbody and collider components over the world: kinematic and simulated, switched on and
// off with their objects, resized, copied from templates, and ray casts through the facade.
#include "tests/engine/physics/PhysicsComponentsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsComponentsFixture;

// Checks that bodies, colliders and game objects stay in agreement while the test changes them
// from outside. Most of the cases follow one pattern: build objects, run fixed steps, then compare
// the transform with the body or cast a ray through Physics. Steps of 0.02 s underlie the expected
// numbers, so 20 steps are 0.4 s. Where a check follows a change with no step between, the change
// has to reach the world at once. This first case passes control between object and body three
// times over.
TEST_F(RigidbodyTest, KinematicFollowsItsObjectSimulatedDrivesItAndBackAgain) {
  Ground();
  GameObject& box = BodyObject("Box", {0, 2, 0}, true);
  box.AddComponent<BoxCollider>();
  Rigidbody& body = *box.GetComponent<Rigidbody>();
  for (int round = 0; round < 3; ++round) {
    box.transform().SetPosition({1, 2, 0});
    Steps(10);
    EXPECT_NEAR(body.position().x, 1, 1e-4f) << "kinematic: the body follows the object, round " << round;
    EXPECT_NEAR(body.position().y, 2, 1e-4f);
    body.SetIsKinematic(false);
    // 80 steps are 1.6 s, and the fall of 1.5 from y = 2 takes about 0.55 s, which leaves time to
    // settle. The unit box then rests with its centre at 0.5.
    Steps(80);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "simulated: the object follows the body";
    body.SetIsKinematic(true);
    Steps(5);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "kinematic again, it stays";
  }

  // Moving a simulated body's object from outside teleports the body.
  body.SetIsKinematic(false);
  // The next step must take this position over instead of writing the body's old one back. A
  // single step from rest falls only about 9.81 * 0.02 * 0.02 = 0.004, so the height stays above
  // 2.9.
  box.transform().SetPosition({10, 3, 0});
  Steps(1);
  EXPECT_NEAR(body.position().x, 10, 1e-4f);
  EXPECT_GT(body.position().y, 2.9f);
}

// A child with its own body has a world pose of its own. If it were also carried by the parent's
// transform, the parent's motion would be added to it. The two spheres are 2 apart and never
// touch.
TEST_F(RigidbodyTest, NestedSimulatedBodiesEachMoveOnlyByTheirOwnMotion) {
  GameObject& parent = BodyObject("Parent", {0, 5, 0});
  parent.AddComponent<SphereCollider>().SetRadius(0.2f);
  GameObject& child = GameObject::Create("Child", parent.transform());
  child.transform().SetLocalPosition({2, 0, 0});
  child.AddComponent<Rigidbody>().SetVelocity({1, 0, 0});
  child.AddComponent<SphereCollider>().SetRadius(0.2f);
  parent.GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(20);
  EXPECT_NEAR(parent.transform().position().y, 5, 1e-4f) << "the weightless parent floats";
  // Free fall over 0.4 s covers 0.785. Integrating in steps of 0.02 s can differ from the exact
  // formula by about 0.04, hence the tolerance of 0.05.
  EXPECT_NEAR(child.transform().position().y, 5 - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f) << "the child falls freely";
  EXPECT_NEAR(child.transform().position().x, 2.4f, 1e-3f);

  parent.GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
  const float childY = child.transform().position().y;
  child.GetComponent<Rigidbody>()->SetUseGravity(false);
  child.GetComponent<Rigidbody>()->SetVelocity({});
  // The parent rises by about 0.2 in these 0.2 s, far more than the 0.001 the child is allowed.
  Steps(10);
  EXPECT_NEAR(child.transform().position().y, childY, 1e-3f) << "a moving parent does not carry a body along";
}

TEST_F(RigidbodyTest, RestingBodyFarFromTheOriginFallsAsleepWithItsChildColliders) {
  // Rebuilding a body every step (for a child pose that only seemed to change) would keep it
  // awake for ever.
  GameObject& yard = Ground();
  // At this distance neighbouring float values lie about 0.00003 apart at 480 and 0.00006 at 733.
  // A child pose worked out from world positions therefore comes back slightly different even when
  // nothing moved.
  yard.transform().SetPosition({480, -0.5f, -733});
  GameObject& cart = BodyObject("Cart", {480.3f, 0.5f, -733.7f});
  cart.transform().SetRotation(Quaternion::Euler(0, 37, 0));
  cart.AddComponent<BoxCollider>();
  GameObject& wheel = GameObject::Create("Wheel", cart.transform());
  wheel.transform().SetLocalPosition({0.7f, -0.2f, 0.3f});
  // Turned to lie flat, the wheel reaches down to 0.5 - 0.2 - 0.2 = 0.1, so the cart rests on its
  // box and the wheel is just a further collider of the same body.
  wheel.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  wheel.AddComponent<CapsuleCollider>().SetRadius(0.2f);
  wheel.GetComponent<CapsuleCollider>()->SetHeight(0.5f);
  Steps(250);
  EXPECT_TRUE(cart.GetComponent<Rigidbody>()->IsSleeping());
}

// The ray casts follow SetActive with no step between, so the collider has to leave and re-enter
// the world inside the call. The object is moved while it is inactive, and the new body must start
// from that place rather than from where the old one was.
TEST_F(RigidbodyTest, DeactivatedObjectLeavesTheWorldAndReturnsWhereItWasPut) {
  Ground();
  GameObject& crate = BodyObject("Crate", {0, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  Steps(5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &crate);
  crate.SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Ground") << "gone with its object";
  crate.transform().SetPosition({4, 0.5f, 0});  // a pool placing it again
  crate.SetActive(true);
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &crate) << "back, where it was put";
  Steps(20);
  EXPECT_NEAR(crate.transform().position().x, 4, 1e-3f);
}

TEST_F(RigidbodyTest, CapsuleResizedAtRunTime) {
  Ground();
  GameObject& diver = BodyObject("Diver", {0, 0, 0});
  diver.GetComponent<Rigidbody>()->SetFreezeRotation(AxisLock::All());
  CapsuleCollider& capsule = diver.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  // With the centre at half the height the lower end is at the object's origin, so the top of the
  // standing capsule is at 1.6.
  capsule.SetCenter({0, 0.8f, 0});
  Steps(20);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.6f, 0.02f);

  // The dive: radius down to 0.05, then the height shrinks step by step.
  capsule.SetRadius(0.05f);
  for (int step = 0; step < 16; ++step) {
    // Sixteen steps of 0.1 take 1.6 down to nothing, and the clamp holds a last step that rounding
    // carries below zero at exactly 0.
    capsule.SetHeight(std::clamp(capsule.height() - 0.1f, 0.f, 2.f));
    Steps(1);
  }
  EXPECT_EQ(capsule.height(), 0.f);
  Steps(30);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &capsule);
  // The centre stays 0.8 above the origin, so the top would be at 0.85 even before any fall. The
  // ray still finds the collider although its height is 0.
  EXPECT_LT(hit.point.y, 0.9f) << "the shrunk capsule settled around its centre";

  capsule.SetRadius(0.3f);
  // If the small shape came to rest with its centre at 0.05, the origin is at -0.75 and the full
  // capsule reappears partly below the ground. The 40 steps give the solver time to push it out.
  capsule.SetHeight(1.6f);
  Steps(40);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.6f, 0.05f) << "restored, the character stands on the ground again";
}

TEST_F(RigidbodyTest, GroundProbeWithALayerMaskAndTheHitObjectRule) {
  GameObject& ground = Ground(0);
  GameObject& player = BodyObject("Player", {0, 0, 0});
  player.SetLayer(7);
  player.GetComponent<Rigidbody>()->SetFreezeRotation(AxisLock::All());
  CapsuleCollider& capsule = player.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  capsule.SetCenter({0, 0.8f, 0});
  GameObject& hat = GameObject::Create("Hat", player.transform());
  hat.SetLayer(7);
  hat.transform().SetLocalPosition({0, 1.8f, 0});
  hat.AddComponent<SphereCollider>().SetRadius(0.2f);
  Steps(10);

  const Vector3 origin = player.transform().position() + Vector3{0, 0.1f, 0};
  RaycastHit hit;
  // The ray starts 0.1 above the feet and reaches 0.05 below them. The player's capsule surrounds
  // the start and is not reported, even though no mask excludes it.
  ASSERT_TRUE(Physics::Raycast(origin, {0, -1, 0}, hit, 0.1f + 0.05f)) << "probe from inside the own capsule";
  EXPECT_EQ(hit.gameObject, &ground);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // ~1u clears only bit 0, the ground's layer. Layer 7 is still included, so this also shows that
  // the surrounding capsule does not count as a hit.
  EXPECT_FALSE(Physics::Raycast(origin, {0, -1, 0}, 0.15f, ~1u)) << "ground layer masked out";

  // A child collider without its own body: the hit names the body's object.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, hat.GetComponent<SphereCollider>());
  EXPECT_EQ(hit.gameObject, &player);
  EXPECT_EQ(hit.rigidbody, player.GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, ~(1u << 7)));
  EXPECT_EQ(hit.gameObject, &ground) << "the player's layer masked out";
}

// Covers a copy's whole life: the template has no body, each copy gets ids of its own with the
// template's mass and radius, and destroying a copy takes its body out of the world.
TEST_F(RigidbodyTest, TemplateCopiesGetTheirOwnBodies) {
  GameObject& prefab = GameObject::Create("Barrel", &engine.scenes().TemplateScene());
  prefab.AddComponent<Rigidbody>().SetMass(3);
  prefab.AddComponent<SphereCollider>().SetRadius(0.4f);
  EXPECT_FALSE(prefab.GetComponent<Rigidbody>()->bodyId()) << "templates never wake";
  Ground();
  GameObject& a = Instantiate(prefab, Vector3{0, 2, 0}, Quaternion{});
  GameObject& b = Instantiate(prefab, Vector3{3, 2, 0}, Quaternion{});
  Rigidbody* ra = a.GetComponent<Rigidbody>();
  Rigidbody* rb = b.GetComponent<Rigidbody>();
  ASSERT_TRUE(ra->bodyId() && rb->bodyId());
  EXPECT_NE(ra->bodyId(), rb->bodyId());
  EXPECT_EQ(rb->mass(), 3);
  EXPECT_NE(a.GetComponent<SphereCollider>()->colliderId(), b.GetComponent<SphereCollider>()->colliderId());
  Steps(60);
  // Resting at 0.4 shows that the radius was copied along with the collider.
  EXPECT_NEAR(a.transform().position().y, 0.4f, 0.02f);
  EXPECT_NEAR(b.transform().position().x, 3, 1e-3f);
  const size_t before = PhysicsSystem::Get().world().BodyCount();
  DestroyImmediate(&a);
  // Counted right after DestroyImmediate with no step between, so the body may not linger until
  // the next frame.
  EXPECT_EQ(PhysicsSystem::Get().world().BodyCount(), before - 1) << "the body goes with its object";
}

TEST_F(RigidbodyTest, AddingABodyLaterGathersTheCollidersAndRemovingItLeavesThemStatic) {
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 3, 0});
  BoxCollider& box = crate.AddComponent<BoxCollider>();
  Steps(5);
  EXPECT_NEAR(crate.transform().position().y, 3, 1e-5f) << "static without a body";
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  // Holds before any step has run: adding the body takes over the collider that was already there.
  EXPECT_EQ(box.attachedRigidbody(), &body);
  Steps(10);
  // Ten steps are 0.2 s, a fall of roughly 0.2 from y = 3.
  EXPECT_LT(crate.transform().position().y, 2.9f) << "falls with one";
  Destroy(&body);
  Steps(2);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  const float y = crate.transform().position().y;
  Steps(5);
  // An exact comparison, since a static object's transform must not be written at all.
  EXPECT_EQ(crate.transform().position().y, y) << "static again where it was";
}

// The body a collider belongs to follows every change that can move it to another: a body
// added, switched off or on, or destroyed on the way up, and the collider moved under another
// parent, also through a chain deeper than the collider remembers.
TEST_F(RigidbodyTest, ColliderFollowsTheNearestBodyThroughEveryChangeAbove) {
  // Both bodies of this case are kinematic, and so are those added later, so nothing falls while
  // the steps run and only the hierarchy changes.
  GameObject& crate = BodyObject("Crate", {0, 5, 0}, true);
  GameObject& arm = GameObject::Create("Arm", crate.transform());
  GameObject& hand = GameObject::Create("Hand", arm.transform());
  BoxCollider& box = hand.AddComponent<BoxCollider>();
  GameObject& other = BodyObject("Other", {10, 5, 0}, true);
  GameObject* deep = &other;
  // Makes Link0 to Link7 below the other body. The variable deep ends at Link7, eight parents away
  // from that body.
  for (int i = 0; i < 8; ++i) deep = &GameObject::Create("Link" + std::to_string(i), deep->transform());
  Rigidbody* crateBody = crate.GetComponent<Rigidbody>();
  Rigidbody* otherBody = other.GetComponent<Rigidbody>();
  Rigidbody* armBody = nullptr;
  Rigidbody* linkBody = nullptr;

  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<Rigidbody*()> expected;
  };
  // The rows build on one another: each change acts on what the earlier ones left, so they cannot
  // be reordered or run alone. The functions capture by reference because armBody and linkBody are
  // still null here and are set only when their row runs.
  const std::vector<Change> changes = {
      {"at first", [] {}, [&] { return crateBody; }},
      {"a body added between",
       [&] {
         armBody = &arm.AddComponent<Rigidbody>();
         armBody->SetIsKinematic(true);
       },
       [&] { return armBody; }},
      {"that body switched off", [&] { armBody->SetEnabled(false); }, [&] { return crateBody; }},
      {"the top body switched off too", [&] { crateBody->SetEnabled(false); }, [] { return nullptr; }},
      {"the top body on again", [&] { crateBody->SetEnabled(true); }, [&] { return crateBody; }},
      {"the arm's object off and on",
       [&] {
         // The arm's own body is still switched off at this point, so waking the object must not
         // bring it back as the owner.
         arm.SetActive(false);
         arm.SetActive(true);
       },
       [&] { return crateBody; }},
      {"moved under a chain deeper than remembered", [&] { hand.transform().SetParent(&deep->transform()); },
       [&] { return otherBody; }},
      {"a body added near the bottom of it",
       [&] {
         // Link7's parent is Link6, so the new body is closer to the hand than the one at the top
         // of the chain.
         linkBody = &deep->transform().parent()->gameObject().AddComponent<Rigidbody>();
         linkBody->SetIsKinematic(true);
       },
       [&] { return linkBody; }},
      {"that body destroyed", [&] { Destroy(linkBody); }, [&] { return otherBody; }},
      {"the chain's top body destroyed", [&] { Destroy(otherBody); }, [] { return nullptr; }},
      {"back under the arm", [&] { hand.transform().SetParent(&arm.transform()); }, [&] { return crateBody; }},
      {"the arm's body on again", [&] { armBody->SetEnabled(true); }, [&] { return armBody; }},
      {"the hand made a root", [&] { hand.transform().SetParent(nullptr); }, [] { return nullptr; }},
      {"a body on the hand itself", [&] { hand.AddComponent<Rigidbody>().SetIsKinematic(true); },
       [&] { return hand.GetComponent<Rigidbody>(); }},
  };
  for (const Change& c : changes) {
    c.make();
    Steps(2);  // a destroyed body goes at the end of the frame, after that frame's step
    // Asked only after the change, as some rows create the very body they expect. Both the
    // collider's search and the world's record are then compared with it, so one cannot lag behind
    // the other.
    Rigidbody* want = c.expected();
    EXPECT_EQ(box.FindBody(), want) << c.what;
    EXPECT_EQ(box.attachedRigidbody(), want) << c.what << ": the world record";
  }
}

}  // namespace
}  // namespace physics_test

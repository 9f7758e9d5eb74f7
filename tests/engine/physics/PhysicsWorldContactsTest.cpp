// Contact events of the raw world: once per entry, trigger pairs of every kind, changes made
// while the events of a step are being handled.
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace physics_test {
namespace {

using ContactsTest = PhysicsWorldFixture;

// Checks the contact events that PhysicsWorld reports after a step: which pairs meet, as trigger
// or collision, and when a contact enters, stays and exits. The tests place shapes with the
// fixture's builders, step the world and count events by kind and pair, in either order of the two
// colliders. ContactEvents() holds the events of the last step, so CountNow() looks at one step
// and Record() gathers several. Changes made between steps, such as moving, disabling or
// destroying, show up as events of the next step.
TEST_F(ContactsTest, TriggerEntryIsReportedOnceAndAgainAfterLeavingAndReEntering) {
  ColliderDef zone;
  zone.halfExtents = {1, 1, 1};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);  // static, at the origin
  BodyId mover = Body({5, 0, 0}, /*kinematic=*/true);
  ColliderId probe = Sphere(mover, 0.3f);

  EXPECT_EQ(Count(Record(3), ContactKind::TriggerEnter, trigger, probe), 0) << "far away: no contact";

  world.MoveKinematic(mover, {0, 0, 0}, {});
  // The first of the ten steps enters and the other nine stay, so a step never reports both for
  // this pair.
  std::vector<ContactEvent> inside = Record(10);
  EXPECT_EQ(Count(inside, ContactKind::TriggerEnter, trigger, probe), 1) << "one enter per entry";
  EXPECT_EQ(Count(inside, ContactKind::TriggerStay, trigger, probe), 9) << "a stay for each further step";
  EXPECT_EQ(Count(inside, ContactKind::CollisionEnter, trigger, probe), 0) << "a trigger contact is no collision";

  world.MoveKinematic(mover, {5, 0, 0}, {});
  std::vector<ContactEvent> outside = Record(5);
  EXPECT_EQ(Count(outside, ContactKind::TriggerExit, trigger, probe), 1);
  EXPECT_EQ(Count(outside, ContactKind::TriggerStay, trigger, probe), 0);

  world.MoveKinematic(mover, {0.5f, 0, 0}, {});
  EXPECT_EQ(Count(Record(3), ContactKind::TriggerEnter, trigger, probe), 1) << "re-entering enters again";
}

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in beside the fixture's own and make the class ambiguous.
class FallingShapeTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ShapeType> {};

TEST_P(FallingShapeTest, CollidesOnceAndRestsWithStays) {
  ColliderId ground = Ground();
  BodyDef def;
  // The lowest point starts 1.5 above the ground. Under earth gravity the shape lands after about
  // 0.55 s at roughly 5.4 units a second, well past the 3 demanded below, and the 150 steps (3 s)
  // leave plenty of time at rest to reveal flicker.
  def.position = {0, 2, 0};
  def.freezeRotation = AxisLock::All();  // a capsule stands like a character
  BodyId body = world.CreateBody(def);
  ColliderDef shape;
  shape.shape = GetParam();
  shape.body = body;
  shape.height = 1;  // capsule: 0.5 radius, 1 tall, so every shape reaches 0.5 below its centre
  ColliderId collider = world.CreateCollider(shape);
  std::vector<ContactEvent> events = Record(150);
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, collider), 1) << "no flicker while resting";
  EXPECT_EQ(Count(events, ContactKind::CollisionExit, ground, collider), 0);
  EXPECT_EQ(CountNow(ContactKind::CollisionStay, ground, collider), 1);
  EXPECT_NEAR(world.GetBodyPosition(body).y, 0.5f, 0.02f) << "rests on the ground";

  for (const ContactEvent& e : events) {
    if (e.kind != ContactKind::CollisionEnter) continue;
    // Which collider comes first in an event is not fixed, so the sign turns the values to the
    // body's side. If the body is B, the normal points from it down to the ground, y = -1, and -1
    // * -1 gives the same upward 1 as when the body is A.
    const float sign = e.colliderA == collider ? 1.f : -1.f;  // normal points from B to A
    EXPECT_GT(e.normal.y * sign, 0.9f) << "normal points up at the body";
    EXPECT_LT(e.relativeVelocity.y * sign, -3.f) << "the body approached downwards";
    EXPECT_NEAR(e.point.y, 0, 0.05f);
    EXPECT_EQ(e.colliderA == collider ? e.bodyA : e.bodyB, body);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallingShapeTest,
                         ::testing::Values(ShapeType::Box, ShapeType::Sphere, ShapeType::Capsule));

// One row of the table below: two overlapping shapes and the event they should cause. The name
// appears in failure messages and also becomes part of the test's name, so rows need names that
// still differ once punctuation is replaced.
struct PairCase {
  const char* name;
  int kindA;  // 0 static, 1 kinematic body, 2 simulated body
  bool triggerA;
  int kindB;
  bool triggerB;
  // Minus one can stand for "nothing" only as long as no ContactKind has a negative value.
  int expect;  // -1 nothing, else the ContactKind of the first event
};

// GoogleTest builds a new fixture for each row, so every pair meets in its own world and no
// contact is left over from the row before.
class PairKindsTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKindsTest, ReportsWhatTheBodiesAllow) {
  const PairCase& c = GetParam();
  // Without gravity the simulated bodies stay where they are put, so only the kinds of the pair
  // decide the result.
  world.SetGravity({0, 0, 0});
  // Kind 0 makes a collider without a body, placed by its local position. The other kinds get a
  // body at that point, kinematic for 1 and simulated for 2, with the sphere at its centre.
  auto make = [&](int kind, bool trigger, Vector3 at) {
    if (kind == 0) {
      ColliderDef d;
      d.shape = ShapeType::Sphere;
      d.isTrigger = trigger;
      d.localPosition = at;
      return world.CreateCollider(d);
    }
    return Sphere(Body(at, kind == 1), 0.5f, trigger);
  };
  ColliderId a = make(c.kindA, c.triggerA, {0, 0, 0});
  // Spheres of radius 0.5 whose centres are 0.6 apart overlap by 0.4, so a row that expects
  // nothing is silent because of its kinds and not because of a gap.
  ColliderId b = make(c.kindB, c.triggerB, {0.6f, 0, 0});
  world.Step(kDt);
  const auto& events = world.ContactEvents();
  if (c.expect < 0) {
    EXPECT_TRUE(events.empty()) << c.name;
  } else {
    // Exactly one event also rules out a pair of two triggers being reported once from each side.
    // The assertion stops the test before events[0] is read from an empty list.
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].kind, static_cast<ContactKind>(c.expect)) << c.name;
    EXPECT_TRUE(Involves(events[0], a, b)) << c.name;
  }
}

constexpr int kTrig = static_cast<int>(ContactKind::TriggerEnter);
constexpr int kColl = static_cast<int>(ContactKind::CollisionEnter);

// In these rows a trigger on either side gives TriggerEnter once at least one of the two has a
// body, kinematic or simulated. Two solids collide only if one of them is simulated. Two static
// colliders report nothing, trigger or not.
INSTANTIATE_TEST_SUITE_P(Pairs, PairKindsTest,
                         ::testing::Values(PairCase{"static trigger, kinematic solid", 0, true, 1, false, kTrig},
                                           PairCase{"static trigger, kinematic trigger", 0, true, 1, true, kTrig},
                                           PairCase{"kinematic trigger, kinematic trigger", 1, true, 1, true, kTrig},
                                           PairCase{"kinematic solid, kinematic trigger", 1, false, 1, true, kTrig},
                                           PairCase{"static solid, simulated trigger", 0, false, 2, true, kTrig},
                                           PairCase{"simulated solid, simulated solid", 2, false, 2, false, kColl},
                                           PairCase{"static solid, simulated solid", 0, false, 2, false, kColl},
                                           PairCase{"kinematic solid, simulated solid", 1, false, 2, false, kColl},
                                           PairCase{"static trigger, static solid", 0, true, 0, false, -1},
                                           PairCase{"static trigger, static trigger", 0, true, 0, true, -1},
                                           PairCase{"kinematic solid, static solid", 1, false, 0, false, -1},
                                           PairCase{"kinematic solid, kinematic solid", 1, false, 1, false, -1}),
                         [](const ::testing::TestParamInfo<PairCase>& param) {
                           // GoogleTest wants names made of letters, digits and underscores, so
                           // "static trigger, static solid" becomes
                           // "static_trigger__static_solid".
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(ContactsTest, AHairlineGapIsNoContact) {
  ColliderDef wall;
  wall.halfExtents = {0.5f, 0.5f, 0.5f};
  ColliderId solid = world.CreateCollider(wall);
  // The wall ends at x = 0.5 and the capsule begins at 1.015 - 0.5 = 0.515, which leaves a gap of
  // 0.015. At 0.999 the two overlap by 0.001, so the limit between contact and none must lie
  // within these few millimetres.
  BodyId mover = Body({1.015f, 0, 0}, true);
  ColliderId trigger = Capsule(mover, 0.5f, 2, /*trigger=*/true);
  EXPECT_EQ(Count(Record(3), ContactKind::TriggerEnter, trigger, solid), 0) << "1.5 cm apart";
  world.MoveKinematic(mover, {0.999f, 0, 0}, {});
  EXPECT_EQ(Count(Record(3), ContactKind::TriggerEnter, trigger, solid), 1) << "touching";
  // Bullet keeps the old points of a pair drawing apart for a while; the gap ends the contact.
  world.MoveKinematic(mover, {1.015f, 0, 0}, {});
  EXPECT_EQ(Count(Record(3), ContactKind::TriggerExit, trigger, solid), 1) << "1.5 cm apart again";
}

TEST_F(ContactsTest, TriggersDoNotPush) {
  ColliderId ground = Ground();
  ColliderDef zone;
  zone.halfExtents = {2, 0.25f, 2};
  // The zone spans y from 1.25 to 1.75, so the ball touches it while its centre falls from 2 to 1.
  // That is far more than it covers in one step, so it cannot skip the zone, and enter and exit
  // come in different steps.
  zone.localPosition = {0, 1.5f, 0};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);
  BodyId ball = Body({0, 3, 0});
  ColliderId sphere = Sphere(ball, 0.25f);
  std::vector<ContactEvent> events = Record(100);
  EXPECT_EQ(Count(events, ContactKind::TriggerEnter, trigger, sphere), 1);
  EXPECT_EQ(Count(events, ContactKind::TriggerExit, trigger, sphere), 1) << "fell through and out";
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, sphere), 1);
  // The centre rests one radius above the ground, so the zone neither held the ball up nor kept it
  // from landing.
  EXPECT_NEAR(world.GetBodyPosition(ball).y, 0.25f, 0.02f);
}

TEST_F(ContactsTest, CompoundBodyReportsTheChildColliderThatTouches) {
  world.SetGravity({0, 0, 0});
  ColliderDef zone;
  zone.halfExtents = {0.5f, 0.5f, 0.5f};
  zone.localPosition = {2, 0, 0};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);
  BodyId body = Body({0, 0, 0}, true);
  // Both spheres belong to one body, but only the right one, at x = 2, lies in the zone. The event
  // must name that child and not merely the body.
  ColliderId left = Sphere(body, 0.3f, false, 0, {-2, 0, 0});
  ColliderId right = Sphere(body, 0.3f, false, 0, {2, 0, 0});
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::TriggerEnter, trigger, right), 1);
  EXPECT_EQ(CountNow(ContactKind::TriggerEnter, trigger, left), 0);

  // Two compounds meeting child to child.
  world.SetGravity({0, -1, 0});
  // The near box is centred at 4.2 - 1.5 = 2.7 and starts at x = 2.2, inside both the right
  // sphere, which ends at 2.3, and the zone, which ends at 2.5. The far box starts at 4.7 and
  // touches neither.
  BodyId other = Body({4.2f, 0, 0});
  ColliderId far = Box(other, {0.5f, 0.5f, 0.5f}, false, 0, {1, 0, 0});
  ColliderId near = Box(other, {0.5f, 0.5f, 0.5f}, false, 0, {-1.5f, 0, 0});
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::CollisionEnter, right, near), 1);
  EXPECT_EQ(CountNow(ContactKind::CollisionEnter, right, far), 0);
  EXPECT_EQ(CountNow(ContactKind::TriggerEnter, trigger, near), 1);
}

TEST_F(ContactsTest, ChangesMadeWhileHandlingEventsAreSafeAndEndTheContacts) {
  ColliderId ground = Ground();
  ColliderDef zone;
  zone.halfExtents = {3, 3, 3};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);
  BodyId a = Body({0, 0.5f, 0});
  ColliderId sa = Sphere(a, 0.5f);
  // The spheres are 1.5 apart with radii of 0.5, so they do not touch each other and the events
  // concern only the zone and the ground.
  BodyId b = Body({1.5f, 0.5f, 0});
  ColliderId sb = Sphere(b, 0.5f);
  world.Step(kDt);
  ASSERT_EQ(CountNow(ContactKind::TriggerEnter, trigger, sa), 1);
  ASSERT_EQ(CountNow(ContactKind::TriggerEnter, trigger, sb), 1);

  // Handle this step's events the way the component layer does, changing things as we go.
  for (const ContactEvent& e : world.ContactEvents()) {
    // The loop walks the world's own list, so none of these calls may add or remove events in it;
    // the exits wait for the next step.
    if (Involves(e, trigger, sa)) world.SetColliderEnabled(sa, false);
    // Destroying the body takes its collider with it. Depending on the order of the events, sb may
    // already be gone here, or be gone when the next line asks to destroy it, so both calls must
    // accept ids that are no longer valid.
    if (Involves(e, trigger, sb)) world.DestroyBody(b);
    if (Involves(e, ground, sb)) world.DestroyCollider(sb);
    // Lookups through ids that died meanwhile answer "absent".
    (void)world.GetColliderDef(e.colliderA);
    (void)world.GetBodyPosition(e.bodyB);
  }
  EXPECT_FALSE(world.IsValid(b));
  EXPECT_FALSE(world.IsValid(sb));

  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::TriggerExit, trigger, sa), 1) << "disabling ends the contact";
  EXPECT_EQ(CountNow(ContactKind::CollisionExit, ground, sa), 1);
  EXPECT_EQ(CountNow(ContactKind::TriggerExit, trigger, sb), 1) << "destroying ends it too";
  for (const ContactEvent& e : world.ContactEvents()) {
    // The exit still carries the id of the destroyed collider so that the pair can be recognised,
    // but a lookup through it finds nothing. A handler has to expect that.
    if (Involves(e, trigger, sb)) {
      EXPECT_FALSE(world.GetColliderDef(sb).has_value());
    }
  }

  world.Step(kDt);
  EXPECT_TRUE(world.ContactEvents().empty()) << "each exit is reported once";

  // Body a has been falling for two steps without its collider, but only a little, and the zone
  // reaches 3 units down, so the sphere is still inside when it returns.
  world.SetColliderEnabled(sa, true);
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::TriggerEnter, trigger, sa), 1) << "re-enabled: a new entry";
}

TEST_F(ContactsTest, DisablingAndEnablingBetweenStepsStartsANewContact) {
  ColliderDef zone;
  zone.halfExtents = {1, 1, 1};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);
  ColliderId probe = Sphere(Body({0, 0, 0}, true), 0.3f);
  world.Step(kDt);
  // No step runs while the trigger is off, so comparing its state from step to step would show no
  // change. The world must remember the switch itself and report both the exit and the new enter
  // in the following step.
  world.SetColliderEnabled(trigger, false);
  world.SetColliderEnabled(trigger, true);
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::TriggerExit, trigger, probe), 1);
  EXPECT_EQ(CountNow(ContactKind::TriggerEnter, trigger, probe), 1);
}

TEST_F(ContactsTest, SwitchingTriggerToSolidChangesTheKindOfContact) {
  ColliderId ground = Ground();
  // The sphere reaches 0.05 below the ground's top, so the pair overlaps from the first step and
  // nothing has to move for the kind of contact to change.
  BodyId limb = Body({0, 0.2f, 0}, true);
  ColliderId shape = Sphere(limb, 0.25f, /*trigger=*/true);
  world.Step(kDt);
  ASSERT_EQ(CountNow(ContactKind::TriggerEnter, ground, shape), 1);
  world.SetTrigger(shape, false);
  // The body must become simulated too, because a kinematic solid reports nothing against static
  // ground. The old contact then ends and the new one begins in the same step.
  world.SetKinematic(limb, false);
  world.Step(kDt);
  EXPECT_EQ(CountNow(ContactKind::TriggerExit, ground, shape), 1);
  EXPECT_EQ(CountNow(ContactKind::CollisionEnter, ground, shape), 1);
}

// A trigger carried by a kinematic body goes wherever the body is moved: one that was solid
// when the body was made, and again after it was solid in between.
TEST_F(ContactsTest, TriggerOnAKinematicBodyGoesWhereTheBodyIsMoved) {
  ColliderId ground = Ground();
  BodyId carrier = Body({0, 5, 0}, true);
  ColliderId shape = Sphere(carrier, 0.25f);
  // This step lets the world see the shape as solid before the first round. The step that closes
  // each round does the same for the next one.
  world.Step(kDt);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    world.SetTrigger(shape, true);
    world.Step(kDt);
    EXPECT_EQ(CountNow(ContactKind::TriggerEnter, ground, shape), 0) << "high above the ground";
    // At y = 0.1 the sphere's lowest point is at -0.15, inside the ground. The move also changes
    // x, so the trigger has to follow the body sideways as well as down.
    world.MoveKinematic(carrier, {3, 0.1f, 0}, {});
    world.Step(kDt);
    EXPECT_EQ(CountNow(ContactKind::TriggerEnter, ground, shape), 1) << "carried down onto it";
    world.MoveKinematic(carrier, {3, 5, 0}, {});
    world.Step(kDt);
    EXPECT_EQ(CountNow(ContactKind::TriggerExit, ground, shape), 1) << "and up again";
    world.SetTrigger(shape, false);
    world.Step(kDt);
  }
}

TEST_F(ContactsTest, LayerMatrixDecidesWhatMeets) {
  ColliderId ground = Ground(7);
  BodyId ball = Body({0, 1, 0});
  ColliderId sphere = Sphere(ball, 0.5f, false, 6);
  world.SetLayerCollision(6, 7, false);
  EXPECT_FALSE(world.GetLayerCollision(7, 6)) << "the matrix is symmetric";
  EXPECT_TRUE(world.GetLayerCollision(6, 6));
  // Forty steps are 0.8 s, enough to fall about 3 units, so a ball that passes through ends far
  // below -0.5, while one that lands would stay at 0.5.
  std::vector<ContactEvent> events = Record(40);
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, sphere), 0);
  EXPECT_LT(world.GetBodyPosition(ball).y, -0.5f) << "fell through the ground";

  world.SetBodyPose(ball, {0, 1, 0}, {});
  // Clears the speed gained in the fall, so the second drop starts from rest like the first.
  world.SetLinearVelocity(ball, {});
  world.SetLayerCollision(6, 7, true);
  events = Record(60);
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, sphere), 1);
  EXPECT_NEAR(world.GetBodyPosition(ball).y, 0.5f, 0.02f);

  // One body, children on two layers: only the child whose layer meets the ground stands on it.
  world.SetLayerCollision(5, 7, false);
  BodyId two = Body({5, 1, 0});
  // The body will stand on one box that sits to the side of its centre and would tip over if it
  // could turn.
  world.SetFreezeRotation(two, AxisLock::All());
  ColliderId kept = Box(two, {0.25f, 0.25f, 0.25f}, false, 6, {-0.5f, 0, 0});
  // This box hangs 0.5 lower than the other and would land first if its layer met the ground. When
  // the kept box rests with its centre at y = 0.25, this one is sunk in the slab at -0.25 and
  // still must report nothing.
  ColliderId ghosted = Box(two, {0.25f, 0.25f, 0.25f}, false, 5, {0.5f, -0.5f, 0});
  events = Record(60);
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, ghosted), 0);
  EXPECT_EQ(Count(events, ContactKind::CollisionEnter, ground, kept), 1);
}

}  // namespace
}  // namespace physics_test

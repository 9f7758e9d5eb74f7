// Ray casts of the raw world: the ground probe of a walking character, masks, triggers, long rays.
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace physics_test {
namespace {

using QueriesTest = PhysicsWorldFixture;

constexpr int kGroundLayer = 0;
// A layer is a bit position in the ray's mask: layer 0 is bit 1u << 0, layer 7 is bit 1u << 7.
constexpr int kPlayerLayer = 7;

TEST_F(QueriesTest, GroundProbeFromInsideTheCharacterSeesTheGroundAndHonoursTheMask) {
  ColliderId ground = Ground(kGroundLayer);
  BodyDef def;
  // With rotation locked the capsule cannot tip over during the run, so the feet stay straight
  // below its centre.
  def.freezeRotation = AxisLock::All();
  BodyId character = world.CreateBody(def);
  Capsule(character, 0.3f, 1.6f, false, kPlayerLayer, {0, 0.8f, 0});
  Run(20);

  // The probe starts 0.1 above the feet, inside the character's own capsule.
  const Vector3 origin = world.GetBodyPosition(character) + Vector3{0, 0.1f, 0};
  auto hit = world.Raycast(origin, {0, -1, 0}, 0.2f);
  ASSERT_TRUE(hit.has_value()) << "the own capsule does not block the probe";
  EXPECT_EQ(hit->collider, ground);
  // The ground collider was made without a body, so a hit on it carries an empty body id.
  EXPECT_FALSE(hit->body);
  EXPECT_NEAR(hit->distance, 0.1f, 0.02f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

  // Inverting the bit clears only layer 0. The character's layer 7 is still in the mask, so this
  // also shows that the own capsule is not reported in place of the ground.
  EXPECT_FALSE(world.Raycast(origin, {0, -1, 0}, 0.2f, ~(1u << kGroundLayer)).has_value())
      << "the mask leaves the ground out";
  EXPECT_FALSE(world.Raycast(origin, {0, -1, 0}, 0.05f).has_value()) << "too short to reach";

  // Walked off an edge: the probe finds nothing.
  world.SetBodyPose(character, {100, 0.5f, 0}, {});
  EXPECT_FALSE(world.Raycast(world.GetBodyPosition(character) + Vector3{0, 0.1f, 0}, {0, -1, 0}, 0.2f).has_value());
}

TEST_F(QueriesTest, RaysStartingInsideAColliderPassThroughIt) {
  ColliderId ground = Ground();
  BodyId body = Body({0, 1, 0}, true);
  // All three shapes are centred on the body at y = 1, exactly where the first ray starts.
  const ColliderId inside[] = {Box(body, {0.5f, 0.5f, 0.5f}), Sphere(body, 0.5f), Capsule(body, 0.3f, 1.2f)};
  for (ColliderId shape : inside) {
    // One shape is enabled at a time, so each cast can meet only that shape and the ground.
    for (ColliderId other : inside) world.SetColliderEnabled(other, other == shape);
    auto hit = world.Raycast({0, 1, 0}, {0, -1, 0}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground) << "shape kind " << static_cast<int>(world.GetColliderDef(shape)->shape);
    // From y = 3 the ray passes the shape before the ground, so the nearest hit must now be the
    // shape.
    hit = world.Raycast({0, 3, 0}, {0, -1, 0}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, shape) << "from outside it is hit";
  }
}

// From y = 10 downwards the ray meets the trigger's top at 6, the crate's top at 2 + 0.5 = 2.5 and
// then the ground.
TEST_F(QueriesTest, HitsNameTheBodyAndTriggersAreSkippedUnlessAsked) {
  ColliderId ground = Ground();
  ColliderDef zone;
  zone.halfExtents = {1, 1, 1};
  zone.localPosition = {0, 5, 0};
  zone.isTrigger = true;
  ColliderId trigger = world.CreateCollider(zone);
  BodyId crate = Body({0, 2, 0}, true);
  ColliderId box = Box(crate, {0.5f, 0.5f, 0.5f});

  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box) << "the trigger is passed by default";
  EXPECT_EQ(hit->body, crate);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);

  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100, kAllLayers, /*hitTriggers=*/true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, trigger);

  std::vector<RayResult> all = world.RaycastAll({0, 10, 0}, {0, -1, 0}, 100, kAllLayers, true);
  // The list is expected nearest first, and with triggers asked for it holds all three colliders.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, trigger);
  EXPECT_EQ(all[1].collider, box);
  EXPECT_EQ(all[2].collider, ground);

  // No step runs before the next cast, so the switch has to reach the ray query at once.
  world.SetColliderEnabled(box, false);
  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ground) << "disabled colliders are not hit";
}

TEST_F(QueriesTest, UnlimitedRayIsStillPrecise) {
  ColliderDef wall;
  wall.halfExtents = {5, 5, 0.5f};
  wall.localPosition = {0, 0, 12.5f};
  ColliderId id = world.CreateCollider(wall);
  // The length is 2^31, of which a hit at 12 is a fraction of about 5.6e-9. The wall's near face
  // is at 12.5 - 0.5 = 12 and has to come out within a thousandth all the same.
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 2147483648.f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, id);
  EXPECT_NEAR(hit->distance, 12, 1e-3f);
  EXPECT_NEAR(hit->point.z, 12, 1e-3f);
}

TEST_F(QueriesTest, MovedBodiesAreHitWhereTheyAreNow) {
  Ground();
  BodyId ball = Body({0, 5, 0});
  ColliderId sphere = Sphere(ball, 0.5f);
  Run(30);
  const float y = world.GetBodyPosition(ball).y;
  // Makes sure the ball really fell, or a hit at its starting place would pass too.
  ASSERT_LT(y, 4);
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, sphere);
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);

  // A static collider moved between steps is found at its new place at once.
  ColliderDef d;
  d.shape = ShapeType::Sphere;
  d.radius = 0.5f;
  d.localPosition = {10, 1, 0};
  ColliderId marker = world.CreateCollider(d);
  // The marker moves 10 units sideways with no step in between; the ray at x = 20 would otherwise
  // meet nothing of it.
  world.SetColliderPose(marker, {20, 1, 0}, {});
  hit = world.Raycast({20, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, marker);
}

}  // namespace
}  // namespace physics_test

/*
 * Checks the CPU builders that turn particles and blob shadows into ParticleVertex triangles. The
 * particle tests run on a live engine: a system emits a burst, one frame passes, and the systems
 * go with a camera view to BuildParticleQuads. The blob tests need no engine and hand feet
 * positions and plain ground boxes to BuildBlobShadows. Both builders return how many shapes they
 * made and write six vertices for each into the caller's vector.
 */
#include <gtest/gtest.h>

#include "render/ParticleQuads.h"
#include "tests/engine/particles/ParticleFixture.h"

namespace {

using namespace eng;

struct ParticleQuads : particle_test::ParticleFixture {
  ParticleView view{{0, 0, -10}, {1, 0, 0}, {0, 1, 0}};
  // A system that has emitted `count` particles of `size` and stands still.
  ParticleSystem& Burst(Vector3 at, int count, float size = 2) {
    ParticleSystem& ps = Make();
    ps.transform().SetPosition(at);
    ps.main().startSize = size;
    // With no speed the particle stays where the system stands, so vertex positions can be
    // compared with `at`.
    ps.main().startSpeed = 0;
    ps.shape().type = ParticleShapeType::Point;
    ps.emission().bursts = {ParticleBurst{0, count, 1, 0.01f}};
    ps.Play();
    // Particles appear as frames pass, so one must run before there is something to build. It also
    // advances the systems made by earlier calls.
    engine.Frame();
    return ps;
  }
};

TEST_F(ParticleQuads, FaceTheCameraAtTheirSizeFurthestFirst) {
  ParticleSystem& near = Burst({0, 0, 0}, 1);
  ParticleSystem& far = Burst({5, 0, 20}, 1);
  std::vector<ParticleVertex> out;
  // The near system is handed over first, so finding the far one in front proves a sort rather
  // than the input order.
  ASSERT_EQ(BuildParticleQuads({&near, &far}, view, out), 2);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_NEAR(out[0].position.z, 20, 1e-4f) << "the far particle is drawn first";
  // Corners lie a half size along the camera's right and up, in the plane facing it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // Vertices 6 to 11 are the second quad, the near particle's.
  for (size_t i = 6; i < 12; ++i) {
    EXPECT_NEAR(out[i].position.z, 0, 1e-4f);
    minX = std::min(minX, out[i].position.x), maxX = std::max(maxX, out[i].position.x);
    minY = std::min(minY, out[i].position.y), maxY = std::max(maxY, out[i].position.y);
  }
  EXPECT_NEAR(maxX - minX, 2, 1e-4f);
  EXPECT_NEAR(maxY - minY, 2, 1e-4f);
  // Clockwise as the camera sees it (x right, y up): the engine's front-face rule.
  const Vector3 a = out[6].position, b = out[7].position, c = out[8].position;
  // For corners (-1,-1), (-1,1), (1,1) the z of the cross product is 0*2 - 2*2 = -4: clockwise
  // turns come out negative.
  EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0) << "the front faces the camera at -z";
}

TEST_F(ParticleQuads, SkipsHiddenSystemsAndFadesAtTheEndOfLife) {
  ParticleSystem& off = Burst({0, 0, 0}, 3);
  off.renderer().enabled = false;
  ParticleSystem& masked = Burst({0, 0, 0}, 3);
  masked.gameObject().SetLayer(5);
  // Clears bit 5 alone, so the other layers stay visible: of 3 + 3 + 4 particles the last 4
  // remain.
  view.cullingMask = ~(1u << 5);
  ParticleSystem& shown = Burst({0, 0, 0}, 4);
  std::vector<ParticleVertex> out;
  EXPECT_EQ(BuildParticleQuads({&off, &masked, &shown}, view, out), 4);

  EXPECT_FLOAT_EQ(ParticleFade(10, 10), 1);
  EXPECT_FLOAT_EQ(ParticleFade(2, 10), 1);
  // The first argument is the life left. These values fit a ramp over the last fifth of life: 1 of
  // 10 left is halfway down it.
  EXPECT_FLOAT_EQ(ParticleFade(1, 10), 0.5f);
  EXPECT_FLOAT_EQ(ParticleFade(0, 10), 0);
}

}  // namespace

namespace {

using namespace eng;

// Where the blob of one source lands: the disc's height and opacity, or none.
struct BlobCase {
  const char* name;
  Vector3 feet;
  bool drawn;
  float y = 0;      // the disc's height
  float alpha = 0;  // its opacity at full strength
};

TEST(BlobShadows, LieOnTheHighestGroundUnderTheFeetAndFadeWithHeight) {
  // A road slab with its top at 0, and a kerb along its edge with its top at 0.2.
  const std::vector<Bounds> ground = {Bounds{{-5, -1, 0}, {5, 0, 100}}, Bounds{{4, 0, 0}, {5, 0.2f, 100}}};
  const float lift = 0.02f;
  const std::vector<BlobCase> cases = {
      {"standing on the road", {0, 0, 10}, true, lift, kBlobDarkness},
      {"feet a little sunk into the road", {0, -0.1f, 10}, true, lift, kBlobDarkness},
      {"on the kerb: the higher top", {4.5f, 0.2f, 10}, true, 0.2f + lift, kBlobDarkness},
      {"beside the kerb, level with the road", {3.5f, 0, 10}, true, lift, kBlobDarkness},
      {"a metre up: half as dark", {0, 1, 10}, true, lift, kBlobDarkness * 0.5f},
      {"carried above the kerb's top and the road's", {4.5f, 1.2f, 10}, true, 0.2f + lift, kBlobDarkness * 0.5f},
      {"high up: no blob", {0, kBlobFadeHeight + 0.5f, 10}, false},
      {"past the road's end", {0, 0, 101}, false},
      {"below the road (fallen off)", {0, -2, 10}, false},
  };
  for (const BlobCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ParticleVertex> out;
    const int n = BuildBlobShadows({{c.feet, 0.5f}}, ground, 1.f, out);
    // Feet at 1.2 over the kerb's top at 0.2 are 1 up, hence half as dark; measured from the road
    // they would be 1.2 up.
    ASSERT_EQ(n, c.drawn ? 1 : 0);
    ASSERT_EQ(out.size(), c.drawn ? 6u : 0u);
    if (!c.drawn) continue;
    Bounds disc = Bounds::Empty();
    for (const ParticleVertex& v : out) {
      EXPECT_NEAR(v.position.y, c.y, 1e-5f) << "flat on the ground";
      EXPECT_NEAR(v.color.a, c.alpha, 1e-5f);
      EXPECT_EQ(v.color.r + v.color.g + v.color.b, 0.f) << "a shadow is dark";
      disc.Encapsulate(v.position);
    }
    EXPECT_NEAR(disc.center().x, c.feet.x, 1e-5f) << "centred under the feet";
    EXPECT_NEAR(disc.center().z, c.feet.z, 1e-5f);
    EXPECT_NEAR(disc.size().x, 1.f, 1e-5f) << "as wide as asked (radius 0.5)";
  }
}

TEST(BlobShadows, StrengthScalesTheDarknessAndNoGroundMeansNoBlob) {
  const std::vector<Bounds> road = {Bounds{{-5, -1, 0}, {5, 0, 100}}};
  std::vector<ParticleVertex> out;
  ASSERT_EQ(BuildBlobShadows({{{0, 0, 5}, 0.4f}, {{1, 0, 6}, 0.4f}}, road, 0.5f, out), 2);
  for (const ParticleVertex& v : out) EXPECT_NEAR(v.color.a, kBlobDarkness * 0.5f, 1e-5f);
  // Emptied so that the last check shows neither of the next two calls wrote a vertex.
  out.clear();
  EXPECT_EQ(BuildBlobShadows({{{0, 0, 5}, 0.4f}}, {}, 1.f, out), 0);
  EXPECT_EQ(BuildBlobShadows({{{0, 0, 5}, 0.4f}}, road, 0.f, out), 0) << "no strength, nothing to draw";
  EXPECT_TRUE(out.empty());
}

}  // namespace

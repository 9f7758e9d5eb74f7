#include <gtest/gtest.h>

#include "engine/render/ParticleQuads.h"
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
    ps.main().startSpeed = 0;
    ps.shape().type = ParticleShapeType::Point;
    ps.emission().bursts = {ParticleBurst{0, count, 1, 0.01f}};
    ps.Play();
    engine.Frame();
    return ps;
  }
};

TEST_F(ParticleQuads, FaceTheCameraAtTheirSizeFurthestFirst) {
  ParticleSystem& near = Burst({0, 0, 0}, 1);
  ParticleSystem& far = Burst({5, 0, 20}, 1);
  std::vector<ParticleVertex> out;
  ASSERT_EQ(BuildParticleQuads({&near, &far}, view, out), 2);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_NEAR(out[0].position.z, 20, 1e-4f) << "the far particle is drawn first";
  // Corners lie a half size along the camera's right and up, in the plane facing it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (size_t i = 6; i < 12; ++i) {
    EXPECT_NEAR(out[i].position.z, 0, 1e-4f);
    minX = std::min(minX, out[i].position.x), maxX = std::max(maxX, out[i].position.x);
    minY = std::min(minY, out[i].position.y), maxY = std::max(maxY, out[i].position.y);
  }
  EXPECT_NEAR(maxX - minX, 2, 1e-4f);
  EXPECT_NEAR(maxY - minY, 2, 1e-4f);
  // Clockwise as the camera sees it (x right, y up): the engine's front-face rule.
  const Vector3 a = out[6].position, b = out[7].position, c = out[8].position;
  EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0) << "the front faces the camera at -z";
}

TEST_F(ParticleQuads, SkipsHiddenSystemsAndFadesAtTheEndOfLife) {
  ParticleSystem& off = Burst({0, 0, 0}, 3);
  off.renderer().enabled = false;
  ParticleSystem& masked = Burst({0, 0, 0}, 3);
  masked.gameObject().SetLayer(5);
  view.cullingMask = ~(1u << 5);
  ParticleSystem& shown = Burst({0, 0, 0}, 4);
  std::vector<ParticleVertex> out;
  EXPECT_EQ(BuildParticleQuads({&off, &masked, &shown}, view, out), 4);

  EXPECT_FLOAT_EQ(ParticleFade(10, 10), 1);
  EXPECT_FLOAT_EQ(ParticleFade(2, 10), 1);
  EXPECT_FLOAT_EQ(ParticleFade(1, 10), 0.5f);
  EXPECT_FLOAT_EQ(ParticleFade(0, 10), 0);
}

}  // namespace

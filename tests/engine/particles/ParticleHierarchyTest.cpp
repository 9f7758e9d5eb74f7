// Systems with child systems, the pooled effect's hand-out and return, and repeatable runs.
#include <gtest/gtest.h>

#include <vector>

#include "eng/core/GameObject.h"
#include "tests/engine/particles/ParticleFixture.h"

using namespace eng;
using particle_test::ParticleFixture;

namespace {

// Points at components owned by the fixture's scene, so it must not outlive the fixture.
struct Effect {
  ParticleSystem* root;
  ParticleSystem* child;
  ParticleSystem* grandchild;
};

// Burst counts 2, 3 and 4 tell the systems apart in a sum, and lifetimes of 0.2, 0.4 and 0.8 s
// make them die out from the root downwards.
Effect MakeEffect(ParticleFixture& f) {
  Effect e{};
  e.root = &f.Make("Hit");
  e.child = &f.Make("Sparks", &e.root->transform());
  e.grandchild = &f.Make("Smoke", &e.child->transform());
  e.root->emission().bursts = {{.time = 0, .count = 2}};
  e.child->emission().bursts = {{.time = 0, .count = 3}};
  e.grandchild->emission().bursts = {{.time = 0, .count = 4}};
  e.root->main().startLifetime = 0.2f;
  e.child->main().startLifetime = 0.4f;
  e.grandchild->main().startLifetime = 0.8f;
  for (ParticleSystem* ps : {e.root, e.child, e.grandchild}) {
    // A short run without looping lets each system finish by itself; a looping one would never
    // stop being alive.
    ps->main().duration = 0.1f;
    ps->main().looping = false;
  }
  return e;
}

}  // namespace

TEST_F(ParticleFixture, PlayStopAndClearReachTheChildSystems) {
  Effect e = MakeEffect(*this);
  EXPECT_EQ(e.root->Systems(true).size(), 3u) << "itself, child and grandchild";

  e.root->Play(false);
  EXPECT_TRUE(e.root->isPlaying());
  EXPECT_FALSE(e.child->isPlaying()) << "without children only the system itself";
  // The root is already playing here. The total of 2 + 3 + 4 = 9 after one frame shows that the
  // second call does not make its burst come twice.
  e.root->Play();
  EXPECT_TRUE(e.child->isPlaying());
  EXPECT_TRUE(e.grandchild->isPlaying());
  engine.Frame();
  EXPECT_EQ(e.root->particleCount() + e.child->particleCount() + e.grandchild->particleCount(), 9);

  // No frame runs between these calls, so the counts can change only through Clear.
  e.root->Clear(false);
  EXPECT_EQ(e.root->particleCount(), 0);
  EXPECT_EQ(e.child->particleCount(), 3);
  e.root->Clear();
  EXPECT_EQ(e.grandchild->particleCount(), 0);

  // Only one frame of the 0.1 s duration has passed, so a system that stops here was stopped by
  // the call and did not run out.
  e.root->Stop(false);
  EXPECT_FALSE(e.root->isPlaying());
  EXPECT_TRUE(e.child->isPlaying());
  e.root->Stop();
  EXPECT_FALSE(e.grandchild->isPlaying());
}

TEST_F(ParticleFixture, EffectIsAliveUntilItsLastChildParticleDies) {
  Effect e = MakeEffect(*this);
  e.root->Play();
  // The checks fall between the deaths: at 0.3 s the root's particles (0.2 s) are gone, at 0.5 s
  // the child's (0.4 s), and at 0.9 s the grandchild's (0.8 s).
  Seconds(0.3f);
  EXPECT_EQ(e.root->particleCount(), 0) << "the root's own particles are gone";
  EXPECT_FALSE(e.root->IsAlive(false));
  EXPECT_TRUE(e.root->IsAlive()) << "the children still show";
  Seconds(0.2f);
  EXPECT_EQ(e.child->particleCount(), 0);
  EXPECT_TRUE(e.root->IsAlive()) << "the grandchild's smoke lasts longest";
  Seconds(0.4f);
  EXPECT_FALSE(e.root->IsAlive());
  EXPECT_FALSE(e.grandchild->isPlaying());
}

TEST_F(ParticleFixture, InactiveChildDoesNotKeepTheEffectAlive) {
  Effect e = MakeEffect(*this);
  e.grandchild->gameObject().SetActive(false);
  e.root->Play();
  EXPECT_TRUE(e.grandchild->isPlaying()) << "Play reaches inactive children too";
  // Longer than the 0.8 s any particle here can live, so the active systems are certainly done.
  // The inactive grandchild's time has stood still, with its burst still ahead.
  Seconds(1);
  EXPECT_FALSE(e.root->IsAlive()) << "a child that cannot advance would keep it alive forever";
  EXPECT_TRUE(e.grandchild->IsAlive()) << "asked itself, it still has its emission to come";
}

// The pooled effect's cycle: handed out (renderer on, time 0, cleared, played with children),
// then given back (emission stopped, time 0, cleared, renderer off) once nothing is left.
TEST_F(ParticleFixture, PooledEffectHandOutAndReturnCycle) {
  Effect e = MakeEffect(*this);
  // Activation comes first, and time and particles are reset before Play, so each use starts from
  // the burst at time 0 whatever state the effect was left in.
  auto handOut = [&] {
    e.root->gameObject().SetActive(true);
    e.root->renderer().enabled = true;
    e.root->SetTime(0);
    e.root->Clear();
    e.root->Play();
  };
  auto giveBack = [&] {
    e.root->Stop(true);
    e.root->SetTime(0);
    e.root->Clear();
    e.root->renderer().enabled = false;
    e.root->gameObject().SetActive(false);
  };
  // The second round shows that a returned effect plays again at full length.
  for (int round = 0; round < 2; ++round) {
    handOut();
    EXPECT_TRUE(e.root->IsAlive()) << "alive as soon as it is handed out, before any particle, round " << round;
    int frames = 0;
    // The limit ends the loop if the effect never dies; the frame count below then fails instead
    // of the test hanging.
    while (e.root->IsAlive() && frames < 600) {
      engine.Frame();
      ++frames;
    }
    // 0.8 s at 60 frames a second is 48 frames, with one frame either way for rounding.
    EXPECT_NEAR(frames, 48, 1) << "the longest-lived particles last 0.8 s, round " << round;
    EXPECT_TRUE(e.root->renderer().enabled);
    giveBack();
    EXPECT_FALSE(e.root->IsAlive());
    EXPECT_FALSE(e.root->renderer().enabled);
  }
}

namespace {
// Uses an engine of its own, so nothing is carried over between runs. No seed is set on the
// system, which leaves the engine's seed to decide the ranges below. The particles are returned by
// value because the engine is destroyed on return.
std::vector<Particle> RunEffect(uint64_t seed, int frames) {
  Engine engine(EngineConfig{.seed = seed});
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.scenes().LoadScene("Empty");
  engine.Frame();
  ParticleSystem& ps = GameObject::Create("Fx").AddComponent<ParticleSystem>();
  ps.main().startLifetime = {1, 2};
  ps.main().startSpeed = {1, 4};
  ps.main().startSize = {0.1f, 0.3f};
  ps.shape().type = ParticleShapeType::Sphere;
  ps.emission().rateOverTime = 40;
  ps.emission().bursts = {{.time = 0, .count = 10}};
  ps.Play();
  engine.RunFrames(frames);
  return ps.particles();
}

// Compares exactly and in order, with no tolerance: a repeated run must give identical floats, not
// merely close ones.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].size != b[i].size ||
        a[i].remainingLifetime != b[i].remainingLifetime)
      return false;
  return true;
}
}  // namespace

TEST(ParticleDeterminism, SameSeedSameParticles) {
  // 45 frames are 0.75 s, less than the shortest lifetime of 1 s, so no particle has died yet.
  std::vector<Particle> a = RunEffect(7, 45), b = RunEffect(7, 45), c = RunEffect(8, 45);
  // Two empty lists would compare as the same, so this keeps the next check from passing on
  // nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(Same(a, b)) << "one seed, one run";
  EXPECT_FALSE(Same(a, c)) << "another seed, other particles";
}

TEST_F(ParticleFixture, FixedSeedRepeatsAndEffectsLeaveTheGameRandomAlone) {
  ParticleSystem& ps = Make();
  ps.main().randomSeed = 1234;
  ps.main().startSpeed = {1, 5};
  ps.shape().type = ParticleShapeType::Sphere;
  ps.emission().bursts = {{.time = 0, .count = 20}};

  // A copy of the generator's state taken before the effect plays. If emitting drew even one
  // number from the engine's generator, the two would be out of step at the comparison below.
  RandomGenerator expected = engine.random();
  ps.Play();
  engine.Frame();
  std::vector<Particle> first = ps.particles();
  EXPECT_EQ(engine.random().Next(), expected.Next()) << "emitting drew nothing from the game's random numbers";

  // Clearing is needed because these particles live for 10 s; the old 20 would otherwise still be
  // in the list beside the new ones.
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ps.Play();
  engine.Frame();
  EXPECT_TRUE(Same(first, ps.particles())) << "a fixed seed emits the same particles on every start";

  // Zero means no fixed seed.
  ps.main().randomSeed = 0;
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ps.Play();
  engine.Frame();
  EXPECT_FALSE(Same(first, ps.particles())) << "without one, each start draws a new seed";
}

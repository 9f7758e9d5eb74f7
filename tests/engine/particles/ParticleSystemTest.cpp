// One particle system: bursts, emission over time, the end of a cycle, stopping, clearing, time.
#include <gtest/gtest.h>

#include "eng/core/GameObject.h"
#include "tests/engine/particles/ParticleFixture.h"

using namespace eng;
using particle_test::kFrame;
using particle_test::ParticleFixture;

// Runs ParticleSystem through engine frames and checks its particle count, clock and play state.
// Each test takes a system from Make(), changes its settings and calls Play(), which by itself
// emits nothing; particles are born when frames run through Frame(), RunFrames() or Seconds(), or
// when Simulate() advances the system directly. Expected counts are rate times time plus the
// bursts that have fired, so they hold only while the particles outlive the measured span, except
// in the tests where dying is the point.
TEST_F(ParticleFixture, BurstEmitsItsCountWithStartValuesInRange) {
  ParticleSystem& ps = Make();
  ps.main().startLifetime = {2, 3};
  ps.main().startSize = {0.5f, 0.7f};
  ps.main().startColor = {Color(1, 0, 0), Color(0, 0, 1)};
  ps.emission().bursts = {{.time = 0, .count = 25}};
  EXPECT_FALSE(ps.isPlaying()) << "effects wait to be played";
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), 0) << "emission happens in the frame's animation phase";
  engine.Frame();
  ASSERT_EQ(ps.particleCount(), 25);
  for (const Particle& p : ps.particles()) {
    EXPECT_GE(p.startLifetime, 2.f);
    EXPECT_LE(p.startLifetime, 3.f);
    EXPECT_NEAR(p.remainingLifetime, p.startLifetime - kFrame, 1e-5f) << "born at the start of the frame";
    EXPECT_GE(p.size, 0.5f);
    EXPECT_LE(p.size, 0.7f);
    // A blend of the two ends is (1 - t, 0, t), so red and blue add up to 1 for any t, while two
    // channels picked independently would not.
    EXPECT_FLOAT_EQ(p.color.r + p.color.b, 1.f) << "between red and blue";
    EXPECT_NEAR(p.velocity.Magnitude(), 1.f, 1e-4f);
    EXPECT_GT(p.velocity.z, 0.f) << "the cone opens along forward";
  }
  // Half a second is well under the shortest lifetime of 2 s, so no death can hide a second burst.
  engine.RunFrames(30);
  EXPECT_EQ(ps.particleCount(), 25) << "a burst fires once per cycle";
}

TEST_F(ParticleFixture, EmissionOverTimeFollowsTheRate) {
  struct Case {
    float rate, seconds;
    int expected;
  };
  // The expected count is rate times seconds, such as 25 * 2 = 50. The tolerance of one allows for
  // a particle that falls due right at the last frame's edge.
  for (Case c : {Case{60, 0.5f, 30}, Case{10, 1.f, 10}, Case{25, 2.f, 50}, Case{0, 1.f, 0}}) {
    ParticleSystem& ps = Make();
    ps.emission().rateOverTime = c.rate;
    ps.Play();
    Seconds(c.seconds);
    EXPECT_NEAR(ps.particleCount(), c.expected, 1) << c.rate << " a second for " << c.seconds << " s";
    DestroyImmediate(&ps.gameObject());
  }
}

TEST_F(ParticleFixture, ParticlesSpreadOverTheFrameTheyAreBornIn) {
  ParticleSystem& ps = Make();
  // Ten births in 1/60 s lie 1/600 s apart, which at speed 6 is 0.01 units. The first is born at
  // 1/600 s and flies for the remaining 9/600 s, reaching 6 * 0.015 = 0.09. The point shape gives
  // them one common origin, so distance depends on age alone.
  ps.main().startSpeed = 6;
  ps.shape().type = ParticleShapeType::Point;
  ps.emission().rateOverTime = 600;  // ten a frame
  ps.Play();
  engine.Frame();
  ASSERT_EQ(ps.particleCount(), 10);
  for (int i = 0; i + 1 < 10; ++i)
    EXPECT_GT(ps.particles()[i].position.z, ps.particles()[i + 1].position.z) << "the older, the farther";
  EXPECT_NEAR(ps.particles()[0].position.z, 0.1f - 0.01f, 1e-4f) << "the first one was born a tenth into the frame";
}

TEST_F(ParticleFixture, CycleThatDoesNotLoopEndsAndStopsOnceItsParticlesDie) {
  ParticleSystem& ps = Make();
  ps.main().duration = 0.5f;
  ps.main().looping = false;
  ps.main().startLifetime = 0.25f;
  ps.emission().rateOverTime = 60;
  ps.Play();
  Seconds(0.5f);
  EXPECT_FALSE(ps.isEmitting()) << "the cycle is over";
  EXPECT_TRUE(ps.isPlaying()) << "its particles still live";
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_GT(ps.particleCount(), 0);
  const int count = ps.particleCount();
  // With 60 births a second and a life of 0.25 s, about one particle dies in a frame. Emission has
  // ended, so nothing replaces it and the count must fall.
  engine.Frame();
  EXPECT_LT(ps.particleCount(), count) << "no new ones";
  // The last particle is born by 0.5 s and dead by 0.75 s, and this wait ends one frame after
  // that. The death of the last particle is what ends playing and puts the clock back to 0.
  Seconds(0.25f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying()) << "stopped by itself";
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FLOAT_EQ(ps.time(), 0.f);

  ps.Play();
  engine.Frame();
  // At 60 a second one frame owes exactly one particle, so nothing is carried over from the
  // finished run.
  EXPECT_EQ(ps.particleCount(), 1) << "played again from the start";
}

TEST_F(ParticleFixture, LoopingCycleRepeatsItsBursts) {
  ParticleSystem& ps = Make();
  ps.main().duration = 0.5f;
  // The burst fires at 0.1 and 0.3 s of the cycle, and the next cycle repeats it at 0.6 and 0.8 s.
  // The checks at 0.2, 0.4 and 0.9 s fall between shots, so rounding to frames cannot change a
  // count. The clock counts within the cycle: 0.9 - 0.5 = 0.4.
  ps.emission().bursts = {{.time = 0.1f, .count = 4, .cycles = 2, .interval = 0.2f}};
  ps.Play();
  Seconds(0.2f);
  EXPECT_EQ(ps.particleCount(), 4) << "first cycle of the burst at 0.1 s";
  Seconds(0.2f);
  EXPECT_EQ(ps.particleCount(), 8) << "second cycle of the burst at 0.3 s";
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), 16) << "both again in the next cycle";
  EXPECT_NEAR(ps.time(), 0.4f, 1e-4f);
}

TEST_F(ParticleFixture, StopLeavesParticlesToDieAndClearRemovesThem) {
  ParticleSystem& ps = Make();
  ps.main().startLifetime = 0.5f;
  ps.emission().rateOverTime = 20;
  ps.emission().bursts = {{.time = 0, .count = 10}};
  ps.Play();
  Seconds(0.2f);
  const int count = ps.particleCount();
  // About 14 are expected: the burst's 10 and 0.2 s at 20 a second. More than 10 means that some
  // emitted over time outlive the burst in the check below.
  ASSERT_GT(count, 10);

  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), count) << "stopping emission keeps the live ones";
  EXPECT_TRUE(ps.IsAlive());
  Seconds(0.32f);  // 0.52 s since the start: past the burst's life, within the later ones'
  EXPECT_EQ(ps.particleCount(), count - 10) << "the burst died of age; none were added";
  Seconds(0.3f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  Seconds(0.2f);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isEmitting()) << "Clear leaves the system playing";
  Seconds(0.2f);
  EXPECT_GT(ps.particleCount(), 0);

  // Unlike the plain Stop() above, this one removes the live particles at once, without a frame in
  // between.
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, SettingTheTimeRearmsTheBursts) {
  ParticleSystem& ps = Make();
  ps.main().duration = 2;
  ps.emission().bursts = {{.time = 0, .count = 3}, {.time = 0.5f, .count = 5}};
  ps.Play();
  Seconds(0.6f);
  EXPECT_EQ(ps.particleCount(), 8);

  // Moving the clock does not touch live particles, so Clear() is needed for the next count to
  // show only what fires after the jump.
  ps.SetTime(0);
  ps.Clear();
  engine.Frame();
  EXPECT_EQ(ps.particleCount(), 3) << "time 0 fires the burst at 0 again";
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), 8);

  ps.Clear();
  // The clock runs from 0.3 to 0.8 s and passes only the burst at 0.5 s. The one at 0 lies behind
  // the new time, so the count is 5 and not 8.
  ps.SetTime(0.3f);
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), 5) << "bursts before the new time stay spent";
  ps.SetTime(99);
  EXPECT_FLOAT_EQ(ps.time(), 2.f) << "clamped to the cycle";
}

TEST_F(ParticleFixture, PauseHoldsAndSimulateFastForwards) {
  ParticleSystem& ps = Make();
  ps.emission().rateOverTime = 60;
  ps.Play();
  Seconds(0.25f);
  ps.Pause();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  const int count = ps.particleCount();
  const Vector3 where = ps.particles().front().position;
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), count);
  EXPECT_EQ(ps.particles().front().position, where) << "paused particles do not move";
  ps.Play();
  engine.Frame();
  EXPECT_EQ(ps.particleCount(), count + 1) << "Play resumes a paused system";

  // A restart drops the particles already there: 60 a second for 1 s gives 60, where going on from
  // the paused state would give about 76.
  ps.Simulate(1.f);
  EXPECT_NEAR(ps.particleCount(), 60, 1) << "restarted and run for a second";
  EXPECT_NEAR(ps.time(), 1.f, 1e-3f);
  EXPECT_TRUE(ps.isPaused()) << "left where the fast-forward ended";
  // The last argument turns the restart off, so half a second adds 30 to the 60 already there.
  ps.Simulate(0.5f, true, false);
  EXPECT_NEAR(ps.particleCount(), 90, 1) << "without restart it goes on";
}

TEST_F(ParticleFixture, MaxParticlesCapsEmission) {
  ParticleSystem& ps = Make();
  ps.main().maxParticles = 12;
  // The burst alone exceeds the limit and is cut to 12. Emission over time then finds no room, so
  // both sources obey the same cap.
  ps.emission().bursts = {{.time = 0, .count = 50}};
  ps.emission().rateOverTime = 100;
  ps.Play();
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleFixture, TimeScaleSlowsAndHoldsParticles) {
  ParticleSystem& ps = Make();
  ps.main().startLifetime = 1;
  ps.emission().bursts = {{.time = 0, .count = 5}};
  ps.Play();
  engine.Frame();
  Time::SetTimeScale(0);
  // Seconds() counts unscaled time, otherwise it could not get through 3 s while the game clock
  // stands still.
  Seconds(3);
  EXPECT_EQ(ps.particleCount(), 5) << "frozen game time freezes the effect";
  EXPECT_NEAR(ps.particles()[0].remainingLifetime, 1 - kFrame, 1e-5f);
  Time::SetTimeScale(0.5f);
  // One unscaled second at half speed ages the particle by 0.5 s, on top of the single frame it
  // lived before the freeze.
  Seconds(1);
  EXPECT_NEAR(ps.particles()[0].remainingLifetime, 0.5f - kFrame, 1e-4f);
}

TEST_F(ParticleFixture, GravityAndSimulationSpace) {
  ParticleSystem& local = Make("Local");
  ParticleSystem& world = Make("World");
  for (ParticleSystem* ps : {&local, &world}) {
    ps->shape().type = ParticleShapeType::Point;
    ps->main().startSpeed = 0;
    ps->main().gravityModifier = 1;
    ps->emission().bursts = {{.time = 0, .count = 1}};
    ps->transform().SetPosition({0, 10, 0});
    ps->Play();
  }
  // The space is switched after Play() but before the first frame, so the burst is already born in
  // world space.
  world.main().simulationSpace = ParticleSpace::World;
  Seconds(1);
  for (ParticleSystem* ps : {&local, &world}) {
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f) << "a second of falling";
    // Falling for 1 s covers 9.81 / 2 = 4.9 units. The tolerance of 0.1 leaves room for the error
    // of moving in frame-sized steps.
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, 10 - 4.9f, 0.1f);
  }
  // No frame runs between the moves and the checks, so WorldPosition() has to apply the emitter's
  // current transform when it is asked.
  local.transform().SetPosition({5, 10, 0});
  world.transform().SetPosition({5, 10, 0});
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5.f, 1e-4f) << "local particles follow the emitter";
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0.f, 1e-4f) << "world particles stay behind";
  EXPECT_NEAR(world.particles()[0].position.y, 10 - 4.9f, 0.1f) << "world particles are stored in world space";

  // Half a turn about z maps the local offset of about -4.9 in y to +4.9 in the world, so the
  // particle shows up near y = 14.9.
  local.transform().SetEulerAngles({0, 0, 180});
  engine.Frame();
  EXPECT_LT(local.particles()[0].velocity.y, 0) << "stored in local space...";
  EXPECT_GT(local.WorldPosition(local.particles()[0]).y, 10.f) << "...which is upside down now";
}

TEST_F(ParticleFixture, InactiveSystemsHoldTheirState) {
  ParticleSystem& ps = Make();
  ps.emission().rateOverTime = 60;
  ps.Play();
  Seconds(0.25f);
  const int count = ps.particleCount();
  ps.gameObject().SetActive(false);
  Seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), count);
  ps.gameObject().SetActive(true);
  // The system goes on without another Play(): 0.25 s at 60 a second adds 15. The half second
  // spent inactive adds nothing.
  Seconds(0.25f);
  EXPECT_NEAR(ps.particleCount(), count + 15, 1);

  // Set on the source only now, so it affects just the copy, which is playing as soon as
  // Instantiate() returns. Its particles would come with the next frame.
  ps.main().playOnAwake = true;
  GameObject& copy = Instantiate(ps.gameObject());
  ParticleSystem* c = copy.GetComponent<ParticleSystem>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->particleCount(), 0) << "a copy takes the settings, not the particles";
  EXPECT_TRUE(c->isPlaying()) << "play on awake";
  EXPECT_FLOAT_EQ(c->emission().rateOverTime, 60.f);
}

/*
 * Runs one particle emitter: its playback state, its emission and its particles.
 * ParticleSimulation calls Advance each frame, which first ages and moves the living particles,
 * then walks the emission cycle through Emit and Spawn. A system that does not loop stops emitting
 * at the end of its cycle but keeps playing until its last particle is gone. Random draws come
 * from a generator seeded at each start, so a fixed seed repeats the effect.
 */
#include "eng/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "eng/core/GameObject.h"
#include "particles/ParticleSimulation.h"

namespace eng {
namespace {
constexpr float kGravity = 9.81f;
// A cycle never lasts less, so a zero duration cannot spin the emission loop.
constexpr float kMinDuration = 0.001f;
// Simulate fast-forwards in steps no longer than a frame at 60 per second.
constexpr float kSimulateStep = 1.f / 60.f;
// The tangent taken in SampleShape grows without bound towards 90 degrees.
constexpr float kMaxConeAngle = 89.f;

Vector3 RandomDirection(RandomGenerator& rng) {
  for (;;) {
    Vector3 v{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)};
    float sq = v.SqrMagnitude();
    // Points outside the unit ball are redrawn, since keeping the cube's corners would favour the
    // diagonals. Points almost at the centre are redrawn too, as their length is too small to
    // divide by.
    if (sq > 1e-6f && sq <= 1.f) return v / std::sqrt(sq);
  }
}

// A start position and direction in the system's own space.
void SampleShape(const ParticleShapeSettings& shape, RandomGenerator& rng, Vector3& position, Vector3& direction) {
  const float radius = std::max(shape.radius, 0.f);
  switch (shape.type) {
    case ParticleShapeType::Point:
      position = {};
      direction = Vector3::Forward();
      return;
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere:
      direction = RandomDirection(rng);
      if (shape.type == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
      position = direction * (radius * rng.Value());
      return;
    case ParticleShapeType::Cone: {
      // Particles leave the disc tilted outward in proportion to how far out they start.
      Vector2 c = rng.InsideUnitCircle();
      // The angle holds at the rim: at 45 degrees the spread is 1, so a particle starting halfway
      // out leans about 27 degrees.
      float spread = std::tan(std::clamp(shape.angle, 0.f, kMaxConeAngle) * kDeg2Rad);
      position = {c.x * radius, c.y * radius, 0};
      direction = Vector3{c.x * spread, c.y * spread, 1}.Normalized();
      return;
    }
  }
}
}  // namespace

// Only the settings are copied; living particles, playback state and registration stay with the
// source.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), main_(o.main_), emission_(o.emission_), shape_(o.shape_), renderer_(o.renderer_) {}

ParticleSystem::~ParticleSystem() {
  // The simulation nulls this pointer when it goes first, so either side may be destroyed before
  // the other.
  if (simulation_) simulation_->Unregister(*this);
}

void ParticleSystem::OnEnable() {
  ParticleSimulation::Get().Register(*this);
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (simulation_) simulation_->Unregister(*this);
}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) s->StartOne();
}

void ParticleSystem::StartOne() {
  if (paused_) {
    paused_ = false;
    // A system paused in mid-play resumes where it was. One that was paused with only leftover
    // particles is not playing, so it goes on to a fresh start.
    if (playing_) return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  rateAccumulator_ = 0;
  // The start keeps time_, so a SetTime made while stopped chooses where the cycle begins; bursts
  // before that moment count as fired.
  RearmBursts();
  rng_.Seed(main_.randomSeed ? main_.randomSeed : ParticleSimulation::Get().NextSeed());
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren))
    if (s->playing_ || !s->particles_.empty()) s->paused_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* s : Systems(withChildren)) {
    s->playing_ = false;
    s->paused_ = false;
    s->emitting_ = false;
    s->time_ = 0;
    s->rateAccumulator_ = 0;
    // Without the clear, Advance goes on moving the remaining particles until they die.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Systems(withChildren)) s->particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  for (ParticleSystem* s : Systems(withChildren)) {
    if (restart) {
      s->particles_.clear();
      // StartOne returns early for a playing system, so the flag has to drop first.
      s->playing_ = false;
      s->paused_ = false;
      s->time_ = 0;
      s->StartOne();
    }
    // Advance does nothing while paused, so the pause is lifted for the fast-forward and set again
    // afterwards to hold the result. For 0.04 seconds the loop takes two steps of 1/60 and one of
    // about 0.0067.
    s->paused_ = false;
    for (float left = std::max(seconds, 0.f); left > 0; left -= kSimulateStep)
      s->Advance(std::min(left, kSimulateStep));
    s->paused_ = s->playing_ || !s->particles_.empty();
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* s : Systems(withChildren)) {
    // A disabled system is not advanced by the simulation, so its particles would never run out
    // and would keep this one alive.
    if (s != this && !s->isActiveAndEnabled() && isActiveAndEnabled()) continue;
    if (!s->particles_.empty() || s->isEmitting()) return true;
  }
  return false;
}

void ParticleSystem::SetTime(float seconds) {
  time_ = std::clamp(seconds, 0.f, std::max(main_.duration, kMinDuration));
  rateAccumulator_ = 0;
  RearmBursts();
  // Seeking a playing system whose cycle had ended lets it emit again.
  emitting_ = playing_;
}

void ParticleSystem::RearmBursts() {
  burstsFired_.assign(emission_.bursts.size(), 0);
  for (size_t i = 0; i < emission_.bursts.size(); ++i) {
    const ParticleBurst& b = emission_.bursts[i];
    // Only bursts strictly before time_ count as fired. With a first burst at 0, an interval of
    // 0.5 and time_ at 0.5, one is marked and the burst at 0.5 is still due.
    int& fired = burstsFired_[i];
    while (fired < b.cycles && b.time + static_cast<float>(fired) * b.interval < time_) ++fired;
  }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main_.simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

Vector3 ParticleSystem::Gravity() const {
  Vector3 g{0, -kGravity * main_.gravityModifier, 0};
  return main_.simulationSpace == ParticleSpace::World ? g : transform().InverseTransformDirection(g);
}

void ParticleSystem::Move(Particle& p, float dt, Vector3 gravity) const {
  p.velocity += gravity * dt;
  p.position += p.velocity * dt;
}

void ParticleSystem::Advance(float dt) {
  if (paused_ || dt <= 0) return;
  if (!playing_ && particles_.empty()) return;
  const Vector3 gravity = Gravity();

  // Living particles move before emission, because Spawn already moves new ones by their age; the
  // other order would move those twice.
  std::erase_if(particles_, [&](Particle& p) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) return true;
    Move(p, dt, gravity);
    return false;
  });

  const float duration = std::max(main_.duration, kMinDuration);
  float left = dt;
  while (playing_ && emitting_ && left > 0) {
    // A step ends at the cycle's end at the latest. With a duration of 1, time_ at 0.9 and a dt of
    // 0.25, the first step is 0.1 and a looping system spends the other 0.15 in the next cycle.
    float step = std::min(left, duration - time_);
    left -= step;
    Emit(time_, step, left, gravity);
    time_ += step;
    if (time_ >= duration) {
      if (main_.looping) {
        time_ = 0;
        RearmBursts();
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }

  if (playing_ && !emitting_ && particles_.empty()) {
    // A finished cycle with nothing left to see: the system stops by itself.
    playing_ = false;
    time_ = 0;
  }
}

// Emits what falls due in `step` seconds from a moment of the cycle. A particle due at moment t has
// lived (cycleTo - t) + laterAge by the end of this frame and is moved on that far at once, so the
// emission does not clump at frame boundaries. The rate works on the step itself: a difference of
// cycle moments loses precision as the cycle goes on.
void ParticleSystem::Emit(float cycleFrom, float step, float laterAge, Vector3 gravity) {
  const float cycleTo = cycleFrom + step;
  if (!emission_.enabled) return;
  if (burstsFired_.size() != emission_.bursts.size()) burstsFired_.resize(emission_.bursts.size(), 0);

  for (size_t i = 0; i < emission_.bursts.size(); ++i) {
    const ParticleBurst& b = emission_.bursts[i];
    int& fired = burstsFired_[i];
    while (fired < b.cycles) {
      float at = b.time + static_cast<float>(fired) * b.interval;
      // A burst due exactly at the step's end fires now, and its count keeps the next step from
      // firing it again.
      if (at > cycleTo) break;
      ++fired;
      for (int n = 0; n < b.count; ++n) Spawn(cycleTo - std::max(at, cycleFrom) + laterAge, gravity);
    }
  }

  const float rate = std::max(emission_.rateOverTime, 0.f);
  if (rate <= 0) return;
  rateAccumulator_ += rate * step;
  // The fraction left after each particle tells how long ago it was due. At 10 per second, a step
  // of 0.25 from an empty accumulator gives 2.5: two particles aged 0.15 and 0.05, with 0.5
  // carried over.
  while (rateAccumulator_ >= 1) {
    rateAccumulator_ -= 1;
    Spawn(rateAccumulator_ / rate + laterAge, gravity);
  }
}

void ParticleSystem::Spawn(float age, Vector3 gravity) {
  // Checked before any draw, so a full system uses up no random numbers.
  if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
  Particle p;
  p.startLifetime = std::max(main_.startLifetime.Draw(rng_), 0.f);
  const float speed = main_.startSpeed.Draw(rng_);
  p.size = std::max(main_.startSize.Draw(rng_), 0.f);
  p.color = main_.startColor.Draw(rng_);
  Vector3 position, direction;
  SampleShape(shape_, rng_, position, direction);
  if (main_.simulationSpace == ParticleSpace::World) {
    position = transform().TransformPoint(position);
    direction = transform().TransformDirection(direction);
  }
  p.position = position;
  p.velocity = direction * speed;
  p.remainingLifetime = p.startLifetime - age;
  // A lifetime shorter than the age means the particle was born and died within this frame.
  if (p.remainingLifetime <= 0) return;
  Move(p, age, gravity);
  particles_.push_back(p);
}

}  // namespace eng

#pragma once
// A particle emitter on a scene object. Its state is simulated here (emission, motion, ageing);
// drawing reads `particles()` and `renderer()`.
//
// States: stopped -> Play -> playing and emitting. A cycle lasts `duration`; a looping system
// starts the next cycle, one that does not loop stops emitting at the end of it and stops playing
// once its last particle died. Stop ends emission at once (and playing), leaving the live
// particles to finish their lives unless asked to clear them. IsAlive says whether anything is
// left to see or still to come.
//
// "With children" reaches every particle system on this object and its descendants, active or
// not. The particle simulation advances active, enabled systems in the animation phase with the
// scaled frame time.
#include <cstdint>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Random.h"
#include "eng/particles/ParticleTypes.h"

namespace eng {

class ParticleSimulation;

enum class ParticleStopBehavior {
  StopEmitting,          // live particles finish their lives
  StopEmittingAndClear,  // live particles vanish
};

class ParticleSystem final : public Component {
 public:
  ENG_COMPONENT(ParticleSystem)

  ParticleSystem() = default;
  // Copies the settings; the copy starts stopped and empty.
  ParticleSystem(const ParticleSystem& o);
  ~ParticleSystem() override;

  ParticleMainSettings& main() { return main_; }
  const ParticleMainSettings& main() const { return main_; }
  ParticleEmissionSettings& emission() { return emission_; }
  const ParticleEmissionSettings& emission() const { return emission_; }
  ParticleShapeSettings& shape() { return shape_; }
  const ParticleShapeSettings& shape() const { return shape_; }
  ParticleRendererSettings& renderer() { return renderer_; }
  const ParticleRendererSettings& renderer() const { return renderer_; }

  // Starts a stopped system from its current time (0 after Stop) or resumes a paused one;
  // a playing system goes on untouched.
  void Play(bool withChildren = true);
  // Holds particles and emission where they are.
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes the live particles; playing and emission go on.
  void Clear(bool withChildren = true);
  // Fast-forwards by `seconds` at once and leaves the system paused there; `restart` first
  // clears it and rewinds to the start of the cycle.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Live particles left, or emission still to come (here, or in the children as well). A child
  // that is inactive or disabled cannot advance, so it counts only while this system is such too.
  bool IsAlive(bool withChildren = true) const;

  // Seconds into the current cycle. Setting it re-arms the bursts after that point.
  float time() const { return time_; }
  void SetTime(float seconds);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world space, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;

  // This system and those below it, in hierarchy order, inactive ones included.
  std::vector<ParticleSystem*> Systems(bool withChildren) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;

  // One step of the simulation; the particle simulation calls it once a frame.
  void Advance(float dt);
  void StartOne();
  void Emit(float cycleFrom, float step, float laterAge, Vector3 gravity);
  void Spawn(float age, Vector3 gravity);
  void Move(Particle& p, float dt, Vector3 gravity) const;
  Vector3 Gravity() const;
  void RearmBursts();

  ParticleMainSettings main_;
  ParticleEmissionSettings emission_;
  ParticleShapeSettings shape_;
  ParticleRendererSettings renderer_;

  // Simulation state; copies start without it.
  ParticleSimulation* simulation_ = nullptr;  // while registered
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateAccumulator_ = 0;
  std::vector<int> burstsFired_;  // cycles of each burst fired in the current cycle
  std::vector<Particle> particles_;
  RandomGenerator rng_;
};

}  // namespace eng

#pragma once
// Advances the active, enabled particle systems once a frame in the animation phase, after the
// animators and tweens (so particles leave from where the animated emitters are this frame), with
// the scaled frame time: slowed or paused game time slows or holds the effects with it.
//
// Every start of a system without a fixed seed draws its seed from a stream of its own, seeded
// from the engine's seed: runs with one seed repeat exactly, and effects never shift the random
// numbers the game draws.
#include <cstdint>
#include <vector>

#include "eng/core/Engine.h"

namespace eng {

class ParticleSystem;

class ParticleSimulation final : public EngineSystem {
 public:
  // After the tweens (200), still in the animation phase.
  static constexpr int kOrder = 300;

  ParticleSimulation();
  ~ParticleSimulation() override;

  // The running engine's particle simulation, made on first use.
  static ParticleSimulation& Get();
  // Null when there is no engine or no particle system has woken yet.
  static ParticleSimulation* Find();

  void OnAnimate(float dt) override;
  int Order() const override { return kOrder; }

  uint64_t NextSeed();
  int systemCount() const { return static_cast<int>(systems_.size()); }

  // Bookkeeping of the components; each registers while it is active and enabled.
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

 private:
  std::vector<ParticleSystem*> systems_;
  RandomGenerator seeds_;
};

}  // namespace eng

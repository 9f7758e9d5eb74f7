#include "particles/ParticleSimulation.h"

#include <algorithm>

#include "eng/particles/ParticleSystem.h"

namespace eng {
namespace {
// Keeps the seed stream apart from the engine's own stream of the same seed.
constexpr uint64_t kSeedSalt = 0x9a27c3f1d45b6e08ull;
}  // namespace

ParticleSimulation::ParticleSimulation() : seeds_(Engine::Get().config().seed ^ kSeedSalt) {}

ParticleSimulation::~ParticleSimulation() {
  for (ParticleSystem* s : systems_) s->simulation_ = nullptr;
}

ParticleSimulation& ParticleSimulation::Get() { return Engine::Get().GetOrAddSystem<ParticleSimulation>(); }

ParticleSimulation* ParticleSimulation::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<ParticleSimulation>() : nullptr;
}

void ParticleSimulation::OnAnimate(float dt) {
  // Advancing runs no game code, so the list cannot change under the loop.
  for (ParticleSystem* s : systems_) s->Advance(dt);
}

uint64_t ParticleSimulation::NextSeed() { return seeds_.Next(); }

void ParticleSimulation::Register(ParticleSystem& system) {
  if (system.simulation_ == this) return;
  system.simulation_ = this;
  systems_.push_back(&system);
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
  std::erase(systems_, &system);
  system.simulation_ = nullptr;
}

}  // namespace eng

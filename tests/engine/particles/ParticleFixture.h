#pragma once
// An engine with an empty scene, and a particle system configured to be counted easily.
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/particles/ParticleSystem.h"
#include "particles/ParticleSimulation.h"

namespace particle_test {

constexpr float kFrame = 1.f / 60.f;

struct ParticleFixture : ::testing::Test {
  eng::Engine engine;
  explicit ParticleFixture(uint64_t seed = 1) : engine(eng::EngineConfig{.seed = seed}) {}

  void SetUp() override {
    engine.scenes().Register("Empty", [](eng::Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }

  // Long-lived particles, no emission over time, no bursts: each test adds what it counts.
  static void Quiet(eng::ParticleSystem& ps) {
    ps.main().startLifetime = 10;
    ps.main().startSpeed = 1;
    ps.emission().rateOverTime = 0;
  }
  eng::ParticleSystem& Make(const char* name = "Effect", eng::Transform* parent = nullptr) {
    eng::GameObject& go = parent ? eng::GameObject::Create(name, *parent) : eng::GameObject::Create(name);
    eng::ParticleSystem& ps = go.AddComponent<eng::ParticleSystem>();
    Quiet(ps);
    return ps;
  }
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s * 60 + 0.5f)); }
};

}  // namespace particle_test

// One physics step of the engine (transforms in, world step, poses out, contact delivery) with a
// thousand upright character capsules on a floor box.
#include <benchmark/benchmark.h>

#include <vector>

#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/PhysicsSystem.h"
#include "eng/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.5f;
// Every second capsule starts in the air; the highest land after about a second.
constexpr float kDropHeights[] = {0.f, 1.f, 0.f, 3.f, 0.f, 6.f};

struct CapsuleField {
  explicit CapsuleField(int count) {
    eng::Log::SetEcho(false);
    engine.scenes().Register("Field", [](eng::Scene&) {});
    engine.scenes().LoadScene("Field");
    engine.Frame();

    eng::GameObject& floor = eng::GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<eng::BoxCollider>().SetSize({120, 1, 120});

    int side = 1;
    while (side * side < count) ++side;
    const float half = 0.5f * kSpacing * static_cast<float>(side - 1);
    for (int i = 0; i < count; ++i) {
      eng::GameObject& go = eng::GameObject::Create("Capsule");
      const eng::Vector3 at{kSpacing * static_cast<float>(i % side) - half, kDropHeights[i % std::size(kDropHeights)],
                            kSpacing * static_cast<float>(i / side) - half};
      go.transform().SetPosition(at);
      auto& body = go.AddComponent<eng::Rigidbody>();
      body.SetMass(70);
      body.SetFreezeRotation(eng::AxisLock::All());  // a character stays upright
      auto& capsule = go.AddComponent<eng::CapsuleCollider>();
      capsule.SetRadius(0.3f);
      capsule.SetHeight(1.8f);
      capsule.SetCenter({0, 0.9f, 0});
      bodies.push_back(&body);
      starts.push_back(at);
    }
    physics = &eng::PhysicsSystem::Get();
  }

  // Back to the starting poses at rest: the drop begins again.
  void Reset() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->transform().SetPosition(starts[i]);
      bodies[i]->SetVelocity({});
    }
  }

  int Sleeping() const {
    int n = 0;
    for (const eng::Rigidbody* b : bodies) n += b->IsSleeping() ? 1 : 0;
    return n;
  }

  eng::Engine engine{eng::EngineConfig{}};
  eng::PhysicsSystem* physics = nullptr;
  std::vector<eng::Rigidbody*> bodies;
  std::vector<eng::Vector3> starts;
};

// Half the capsules drop from up to 6 m and land among the others, which stand on the floor;
// every 2 s of simulated time the field is put back, so the figure averages falls, landings and
// bodies standing in contact.
void BM_PhysicsStep_CapsulesFalling(benchmark::State& state) {
  CapsuleField field(static_cast<int>(state.range(0)));
  constexpr int kCycle = 100;  // steps of one drop
  int step = 0;
  for (auto _ : state) {
    if (step == kCycle) {
      state.PauseTiming();
      field.Reset();
      step = 0;
      state.ResumeTiming();
    }
    field.physics->OnPhysicsStep(kStep);
    ++step;
  }
  state.counters["bodies"] = static_cast<double>(field.bodies.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep_CapsulesFalling)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same field once everything has landed and stood still for 5 s (bodies may sleep).
void BM_PhysicsStep_CapsulesResting(benchmark::State& state) {
  CapsuleField field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 250; ++i) field.physics->OnPhysicsStep(kStep);
  for (auto _ : state) field.physics->OnPhysicsStep(kStep);
  state.counters["bodies"] = static_cast<double>(field.bodies.size());
  state.counters["sleeping"] = static_cast<double>(field.Sleeping());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep_CapsulesResting)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// One engine frame with many scene objects, each with a per-frame component.
#include <benchmark/benchmark.h>

#include "eng/core/Engine.h"

namespace {

class Spinner : public eng::Component {
 public:
  ENG_COMPONENT(Spinner)
  void Update() override { transform().SetLocalEulerAngles({0, angle += 1.f, 0}); }
  float angle = 0;
};

void BM_FrameWithObjects(benchmark::State& state) {
  eng::Engine engine;
  engine.scenes().Register("S", [](eng::Scene&) {});
  engine.scenes().LoadScene("S");
  // This frame lets the requested scene switch finish, so the objects below are created in "S".
  engine.Frame();
  for (int64_t i = 0; i < state.range(0); ++i) eng::GameObject::Create("o").AddComponent<Spinner>();
  // Untimed, so any first-frame cost of the new components stays out of the measured loop.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  // Counts objects, not frames: 1000 per iteration here.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

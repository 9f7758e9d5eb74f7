// Boot to the menu, headless: the preloader's hand-off, the record's load, the menu and the
// level scene loaded behind it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/screens/MenuScreen.h"

namespace {

void BM_BootToMenu(benchmark::State& state) {
  eng::Log::SetEcho(false);
  auto contentDir = content::DefaultContentDir();
  auto build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
  auto dir = std::filesystem::temp_directory_path() / "brackwin-bench-boot";
  int64_t frames = 0;
  for (auto _ : state) {
    // Clearing the old data is kept out of the time, yet makes each boot start without a stored
    // record.
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    {
      // The inner block ends the engine's life within the iteration, so its teardown is timed too.
      eng::Engine engine;
      app::StartGame(engine, contentDir, dir, *build.settings);
      // The cap keeps a boot that never reaches the menu from hanging the benchmark.
      for (int i = 0; i < 600; ++i) {
        engine.Frame();
        ++frames;
        if (game::BootedToMenu()) break;
      }
    }
  }
  // Averaged over iterations: 90 frames in 3 boots show as 30.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToMenu)->Unit(benchmark::kMillisecond);

}  // namespace

// Request to ready for each shipped level: the lifecycle's request (definition parsed, scene
// switch), the level scene's build, the navigation bake and the characters' initialisation,
// counted until the level's manager reports it is ready.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/screens/MenuScreen.h"

namespace {

// The real game booted headless to its menu in a scratch data directory, as the program does.
class BootedGame {
 public:
  BootedGame() : dir_(std::filesystem::temp_directory_path() / ("brackwin-bench-level-" + std::to_string(::getpid()))) {
    eng::Log::SetEcho(false);
    std::filesystem::remove_all(dir_);
    auto contentDir = content::DefaultContentDir();
    auto build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{});
    app::StartGame(*engine_, contentDir, dir_, *build.settings);
    for (int i = 0; i < 600 && !MenuReady(); ++i) engine_->Frame();
  }
  ~BootedGame() {
    engine_->Quit();
    engine_.reset();
    game::EventBroker::ClearAll();
    std::filesystem::remove_all(dir_);
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  static bool MenuReady() { return game::BootedToMenu(); }
  eng::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
};

void BM_LevelRequestToReady(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  BootedGame game;
  if (!BootedGame::MenuReady()) {
    state.SkipWithError("the game did not boot to its menu");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    if (!game::GamePlayManager::Instance()->InitializeLevel(false, index)) {
      state.SkipWithError("the level request was refused");
      return;
    }
    // The old level's manager stays until the scene switch at the end of the first frame.
    int n = 0;
    do {
      game.engine().Frame();
      ++n;
    } while (n < 120 && !(game::LevelManager::Instance() && game::LevelManager::Instance()->isReady));
    if (n == 120) {
      state.SkipWithError("the level did not report ready");
      return;
    }
    frames += n;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelRequestToReady)->DenseRange(0, content::kLevelCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

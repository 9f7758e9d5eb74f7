// Frames of the headless game during the chase on the heaviest level: the reference player runs
// with the carried character in his arms while the crowd chases him.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/bot/ReferenceBot.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/MenuScreen.h"

namespace {

constexpr int kHeaviestLevel = content::kLevelCount - 1;

// The game booted headless with the reference player in the persistent scene, as the program's
// autoplay has it, sent straight to the heaviest level.
class ChaseGame {
 public:
  ChaseGame() : dir_(std::filesystem::temp_directory_path() / ("brackwin-bench-chase-" + std::to_string(::getpid()))) {
    eng::Log::SetEcho(false);
    std::filesystem::remove_all(dir_);
    auto contentDir = content::DefaultContentDir();
    auto build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{});
    app::StartGame(*engine_, contentDir, dir_, *build.settings);
    engine_->Frame();
    auto& bot = eng::GameObject::Create("ReferenceBot", &engine_->scenes().PersistentScene())
                    .AddComponent<game::ReferenceBot>();
    bot.runsWanted = 1 << 30;
    // After each run, won or lost, the same level again: "Next" plays the stored player level,
    // which is put back to the heaviest level first (a win advances it).
    bot.press = [](const std::string& name) {
      if (name != "Next" && name != "Retry") return game::ReferenceBot::PressButtonInScreens(name);
      if (game::LocalDataManager* data = game::LocalDataManager::Instance())
        data->GetPlayerData().playerLevel = kHeaviestLevel;
      return game::ReferenceBot::PressButtonInScreens("Next");
    };
    for (int i = 0; i < 600 && !MenuReady(); ++i) engine_->Frame();
    // What "Play" does, for the heaviest level instead of the stored one.
    if (game::LocalDataManager* data = game::LocalDataManager::Instance())
      data->GetPlayerData().playerLevel = kHeaviestLevel;
    if (game::MenuScreen* menu = game::MenuScreen::Instance()) menu->ExitScreen();
    if (game::GamePlayManager* gm = game::GamePlayManager::Instance()) gm->InitializeLevel(true, kHeaviestLevel);
  }
  ~ChaseGame() {
    engine_->Quit();
    engine_.reset();
    game::EventBroker::ClearAll();
    std::filesystem::remove_all(dir_);
  }
  ChaseGame(const ChaseGame&) = delete;
  ChaseGame& operator=(const ChaseGame&) = delete;

  static bool MenuReady() { return game::BootedToMenu(); }
  // The carried character is in the runner's arms and the run has not ended.
  static bool Chasing() {
    game::LevelManager* level = game::LevelManager::Instance();
    game::PlayerControl* p = level && level->isReady ? level->playerControl.get() : nullptr;
    return p && game::GlobalClass::currLevelIndex == kHeaviestLevel && p->isPickedUp && !p->isCrashed && !p->isEscaped;
  }
  static int Chasers() {
    game::LevelManager* level = game::LevelManager::Instance();
    int n = 0;
    if (level)
      for (auto& ref : level->aiList)
        if (game::AICharacterControl* ai = ref.get()) n += ai->isChaseTarget ? 1 : 0;
    return n;
  }
  // Plays on until the next chase has begun; false when none began within a minute of game time.
  bool PlayToChase() {
    for (int i = 0; i < 3600; ++i) {
      if (Chasing()) return true;
      engine_->Frame();
    }
    return Chasing();
  }
  eng::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
};

void BM_ChaseFrame_Level12(benchmark::State& state) {
  ChaseGame game;
  if (!game.PlayToChase()) {
    state.SkipWithError("the reference player never picked the carried character up");
    return;
  }
  int64_t chases = 1;
  int64_t chasers = 0;
  for (auto _ : state) {
    if (!ChaseGame::Chasing()) {
      // The run ended (crash or escape): the time to the next pick-up is not the chase's.
      state.PauseTiming();
      ++chases;
      const bool again = game.PlayToChase();
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError("the reference player did not reach another chase");
        return;
      }
    }
    game.engine().Frame();
    chasers += ChaseGame::Chasers();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["chases"] = static_cast<double>(chases);
  state.counters["chasing"] = benchmark::Counter(static_cast<double>(chasers), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChaseFrame_Level12)->Unit(benchmark::kMicrosecond);

}  // namespace

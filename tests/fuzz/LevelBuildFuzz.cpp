// Bytes as the definition of the level being played: the game boots headless once, to the menu
// with level 1 behind it; each input that reads as a definition is built by the level scene's
// builder, its objects are started as at a level's start (navigation bake, characters) and the
// world runs a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "apps/start/StartGame.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelManager.h"
#include "game/screens/MenuScreen.h"

namespace {

constexpr int kFramesPerInput = 3;

struct Game {
  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;
};

Game* g_game = nullptr;

void Boot() {
  char pattern[] = "/tmp/brackwin-fuzz-level-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_game = new Game;
  g_game->dataDir = pattern;
  eng::EngineConfig config;
  config.seed = 1;
  g_game->engine = std::make_unique<eng::Engine>(config);
  const std::filesystem::path contentDir = BRACKWIN_CONTENT_DIR;
  auto build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
  if (!build.settings) std::abort();
  app::StartGame(*g_game->engine, contentDir, g_game->dataDir, *build.settings);
  for (int i = 0; i < 600; ++i) {
    game::MenuScreen* menu = game::MenuScreen::Instance();
    game::LevelManager* level = game::LevelManager::Instance();
    if (menu && menu->isUpdateInput && level && level->isReady) return;
    g_game->engine->Frame();
  }
  std::abort();  // the boot never reached the menu
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetEcho(false);
  Boot();
  std::atexit([] { std::filesystem::remove_all(g_game->dataDir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::LevelDefinitionResult read = game::ParseLevelDefinition(text, "Fuzz");
  if (!read) return 0;
  game::LevelManager* level = game::LevelManager::Instance();
  if (!level) std::abort();
  level->Loadlevel(*read.definition);
  level->InitializeLevelObjects();
  g_game->engine->RunFrames(kFramesPerInput);
  return 0;
}

/*
 * Boots the whole game for a test on the caller's data directory, or on a scratch one that the
 * harness owns, and takes it down again by quitting and saving the settings, ending the engine and
 * then clearing the event broker.
 */
#include "tests/game/support/GameHarness.h"

#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"
#include "game/flow/EventBroker.h"
#include "game/screens/MenuScreen.h"

namespace testing_support {

GameHarness::GameHarness(std::filesystem::path dataDir, uint64_t seed) {
  if (dataDir.empty()) {
    scratch_ = std::make_unique<TempDir>();
    dataDir = scratch_->Path();
  }
  dataDir_ = dataDir;
  eng::EngineConfig config;
  config.seed = seed;
  engine_ = std::make_unique<eng::Engine>(config);
  auto contentDir = content::DefaultContentDir();
  app::StartGame(*engine_, contentDir, dataDir_,
                 *eng::BuildSettings::LoadFile(contentDir / "build_settings.json").settings);
}

GameHarness::~GameHarness() {
  Quit();
  engine_.reset();
  game::EventBroker::ClearAll();
}

void GameHarness::Quit() {
  // Lets a test quit early and look at the saved settings; the destructor's own call then does
  // nothing.
  if (quit_) return;
  quit_ = true;
  engine_->Quit();
  engine_->app().settings().Save();
}

bool GameHarness::MenuReady() const { return game::BootedToMenu(); }

std::string GameHarness::ActiveSceneName() const {
  eng::Scene* s = engine_->scenes().ActiveScene();
  return s ? s->name() : std::string();
}

}  // namespace testing_support

#include "apps/start/StartGame.h"

#include <cstdlib>
#include <memory>

#include "content/Content.h"
#include "content/audio/GameAudio.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GlobalClass.h"
#include "game/input/TouchScript.h"
#include "game/services/CrossPromotion.h"

namespace app {

void StartGame(eng::Engine& engine, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
               const eng::BuildSettings& build, Network network, const std::filesystem::path& cacheDir) {
  game::GlobalClass::ResetToDefaults();
  game::EventBroker::ClearAll();
  game::TouchScript::ResetShared();
  eng::BuildSettings settings = build;
  // Without an address the promotion client fetches nothing and its panel keeps its own texts.
  if (network == Network::Offline) settings.Set(game::CrossPromotion::kServiceSetting, "");
  engine.SetApplication(std::make_unique<eng::Application>(
      settings.Get("applicationIdentifier", kApplicationIdentifier), dataDir, settings));
  // The sounds are made once a process: read from the cache when it holds this build's.
  if (!cacheDir.empty()) content::Clips(cacheDir / "sounds");
  content::RegisterScenes(engine, contentDir);
  engine.scenes().LoadScene(content::kBootScene);
}

std::filesystem::path CacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brackwin";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "brackwin";
  return {};
}

}  // namespace app

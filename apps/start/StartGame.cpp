#include "apps/start/StartGame.h"

#include <memory>

#include "content/Content.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GlobalClass.h"
#include "game/input/TouchScript.h"
#include "game/services/CrossPromotion.h"

namespace app {

void StartGame(eng::Engine& engine, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
               const eng::BuildSettings& build, Network network) {
  game::GlobalClass::ResetToDefaults();
  game::EventBroker::ClearAll();
  game::TouchScript::ResetShared();
  eng::BuildSettings settings = build;
  // Without an address the promotion client fetches nothing and its panel keeps its own texts.
  if (network == Network::Offline) settings.Set(game::CrossPromotion::kServiceSetting, "");
  engine.SetApplication(std::make_unique<eng::Application>(
      settings.Get("applicationIdentifier", kApplicationIdentifier), dataDir, settings));
  content::RegisterScenes(engine, contentDir);
  engine.scenes().LoadScene(content::kBootScene);
}

}  // namespace app

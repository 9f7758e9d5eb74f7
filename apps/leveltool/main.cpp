// brackwin-level: the level designers' command-line checks. Everything but starting the game
// lives in LevelCheck beside this file; the game is started here because only the program links
// the content that builds its scenes.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "apps/Version.h"
#include "apps/leveltool/LevelCheck.h"
#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "--version") != optionsEnd) {
    std::cout << app::VersionText("brackwin-level");
    return 0;
  }
  const auto start = [](eng::Engine& engine) {
    const std::filesystem::path contentDir = content::DefaultContentDir();
    eng::BuildSettings::LoadResult build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
    if (!build.settings) eng::Log::Error("brackwin-level: " + build.error);
    // No data directory: the checks store nothing and read no player's progress.
    app::StartGame(engine, contentDir, {}, build.settings ? *build.settings : eng::BuildSettings{},
                   app::Network::Offline);
  };
  return game::RunLevelTool(args, std::cout, std::cerr, start);
}

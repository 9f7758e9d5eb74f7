// brackwin: the game. Headless for now: boots the game, runs frames, quits cleanly.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/brackwin/CommandLine.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Ads.h"
#include "engine/settings/StoredSettings.h"
#include "game/tools/InputScriptPlayer.h"
#include "game/tools/ReferenceBot.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

int PrintSettings(const std::filesystem::path& dataDir) {
  std::filesystem::path db = dataDir / "settings.db";
  if (!std::filesystem::exists(db)) return 0;
  // Read a copy, so nothing about the stored file can change, even a damaged one.
  std::filesystem::path copy = std::filesystem::temp_directory_path() /
                               ("brackwin-print-" + std::to_string(::getpid()) + ".db");
  std::error_code ec;
  std::filesystem::copy_file(db, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    std::cerr << "brackwin: cannot read " << db.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // The newest flushes may still sit in the write-ahead log beside the file.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = db.string() + suffix;
    if (std::filesystem::exists(side))
      std::filesystem::copy_file(side, copy.string() + suffix, std::filesystem::copy_options::overwrite_existing, ec);
  }
  eng::Log::SetEcho(false);
  int rc = 0;
  {
    eng::StoredSettings settings;
    if (settings.Open(copy.string()) == eng::StoredSettings::OpenResult::RecoveredFromCorrupt) {
      std::cerr << "brackwin: " << db.string() << " is damaged; only the readable settings are listed\n";
      rc = 1;
    }
    for (const auto& e : settings.List())
      std::cout << e.key << '\t' << eng::StoredSettings::TypeName(e.type) << '\t' << e.value << '\n';
  }
  for (const auto& entry : std::filesystem::directory_iterator(copy.parent_path(), ec)) {
    if (entry.path().filename().string().rfind(copy.filename().string(), 0) == 0)
      std::filesystem::remove(entry.path(), ec);
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "brackwin: " << parsed.error << "\n\n" << app::HelpText();
    return 2;
  }
  const app::Options& opt = *parsed.options;
  if (opt.help) {
    std::cout << app::HelpText();
    return 0;
  }

  std::filesystem::path dataDir = opt.dataDir ? std::filesystem::path(*opt.dataDir)
                                              : eng::Application::DefaultDataDir("brackwin");
  if (opt.printSettings) return PrintSettings(dataDir);

  std::filesystem::path contentDir = opt.contentDir ? std::filesystem::path(*opt.contentDir) : content::DefaultContentDir();
  eng::BuildSettings::LoadResult build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
  if (!build.settings) {
    std::cerr << "brackwin: " << build.error << "\n";
    return 2;
  }

  if (!opt.headless) std::cout << "brackwin: the window is not built yet; running headless\n";

  std::vector<game::InputAction> script;
  if (opt.inputScript) {
    std::ifstream in(*opt.inputScript, std::ios::binary);
    if (!in) {
      std::cerr << "brackwin: cannot read the input script " << *opt.inputScript << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    game::InputScriptParse scriptParse = game::ParseInputScript(text.str());
    if (!scriptParse.ok()) {
      std::cerr << "brackwin: " << *opt.inputScript << ": " << scriptParse.error << "\n";
      return 2;
    }
    script = std::move(scriptParse.actions);
  }

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  eng::Log::OpenFile((dataDir / "brackwin.log").string());

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (auto answer = eng::Ads::ParseAnswer(opt.ads)) eng::Ads::SetAnswer(*answer);

  eng::EngineConfig config;
  config.virtualClock = true;
  config.seed = opt.seed;
  int rc = 0;
  {
    eng::Engine engine(config);
    std::string identifier = build.settings->Get("applicationIdentifier", eng::Application::kDefaultIdentifier);
    engine.SetApplication(std::make_unique<eng::Application>(identifier, dataDir, *build.settings));
    content::RegisterScenes(engine, contentDir);
    engine.scenes().LoadScene(content::kBootScene);
    engine.Frame();  // the boot scene is built at the end of the first frame

    int won = 0, lost = 0;
    if (opt.autoplay) {
      auto& bot = eng::GameObject::Create("ReferenceBot", &engine.scenes().PersistentScene())
                      .AddComponent<game::ReferenceBot>();
      bot.runsWanted = opt.runs;
      bot.takeContinue = opt.ads == "grant";
      bot.onRun = [&](const game::BotRun& run, int k) {
        (run.won ? won : lost) += 1;
        std::printf("run %d level %d %s in %.1f s\n", k, run.levelNumber, run.won ? "won" : "lost", run.seconds);
        std::fflush(stdout);
      };
    }
    if (!script.empty()) {
      auto& player = eng::GameObject::Create("InputScript", &engine.scenes().PersistentScene())
                         .AddComponent<game::InputScriptPlayer>();
      player.actions = std::move(script);
      player.click = game::ReferenceBot::PressButtonInScreens;
    }
    for (int64_t i = 1; (opt.frames < 0 || i < opt.frames) && !engine.QuitRequested() && !g_stop; ++i)
      engine.Frame();
    if (opt.autoplay) std::printf("autoplay: %d runs, %d won, %d lost\n", won + lost, won, lost);
    engine.Quit();
    if (!engine.app().settings().Save()) rc = 1;
  }
  eng::Log::CloseFile();
  return rc;
}

// brackwin: the game. Opens its window (SDL2, OpenGL 3.3) or, with --headless, runs without one
// on the virtual clock; either way it boots the game, runs frames and quits cleanly.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "apps/brackwin/CommandLine.h"
#include "content/Content.h"
#include "content/ui/ScreenOpener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/AdOverlayCanvas.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIEventSystem.h"
#include "game/flow/EventBroker.h"
#include "game/input/OnScreenJoystick.h"
#include "game/tools/InputScriptPlayer.h"
#include "game/tools/ReferenceBot.h"

namespace {

constexpr int64_t kScreenshotFrames = 120;
// The finger an input script's touches use, apart from the mouse (0) and real fingers (1 up).
constexpr int kScriptFinger = 10;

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

// The UI texts the last frame drew: live, not fully transparent, and inside their clip and the
// screen.
std::vector<std::string> DrawnTexts(const eng::Engine& engine) {
  std::vector<eng::UIDrawItem> items;
  eng::CollectDrawList(items);
  const eng::Rect screen(0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight()));
  std::vector<std::string> out;
  for (const eng::UIDrawItem& item : items) {
    if (!item.graphic || item.graphic->kind() != eng::GraphicKind::Text) continue;
    const auto& text = static_cast<const eng::Text&>(*item.graphic).text();
    if (text.empty() || item.color.a <= 0.01f) continue;
    if (item.rect.Intersect(item.clip).Intersect(screen).empty()) continue;
    out.push_back(text);
  }
  return out;
}

void PrintDrawnTexts(const eng::Engine& engine) {
  for (std::string t : DrawnTexts(engine)) {
    for (size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += 2) t.replace(p, 1, "\\n");
    std::printf("drawn text: %s\n", t.c_str());
  }
  std::fflush(stdout);
}

// The input script's hooks beyond the joystick and the screen buttons.
void WireScript(game::InputScriptPlayer& player, eng::SdlInput& input) {
  player.click = game::ReferenceBot::PressButtonInScreens;
  player.key = [](const game::InputAction& a) {
    std::optional<eng::Key> key = eng::Keyboard::Parse(a.name);
    if (!key) return false;
    if (a.value == "down") eng::Keyboard::Press(*key);
    else if (a.value == "up") eng::Keyboard::Release(*key);
    else eng::Keyboard::Tap(*key);
    return true;
  };
  player.text = [](const game::InputAction& a) {
    for (eng::InputField* f : eng::Engine::Get().FindObjectsOfType<eng::InputField>()) {
      if (f->gameObject().name() != a.name || !f->IsInteractable()) continue;
      eng::UIEventSystem& ui = eng::UIEventSystem::Get();
      f->ActivateInputField();
      if (ui.focusedField() != f) return false;
      ui.TypeText(a.value);
      ui.Submit();
      return true;
    }
    return false;
  };
  // Script touches take the path of a real finger: joystick, touch state, UI.
  player.touch = [&input](const game::InputAction& a) {
    eng::WindowEvent e;
    e.kind = eng::WindowEvent::Kind::Pointer;
    e.pointerId = kScriptFinger;
    e.position = {a.x, a.y};
    e.phase = a.value == "down" ? eng::PointerPhase::Down
              : a.value == "up" ? eng::PointerPhase::Up
                                : eng::PointerPhase::Move;
    const bool held = input.heldPointers().count(kScriptFinger) > 0;
    if ((e.phase == eng::PointerPhase::Down) == held) return false;
    input.Handle(e);
    return true;
  };
  player.ad = [](const game::InputAction& a) {
    std::optional<eng::AdAnswer> answer = eng::Ads::ParseAnswer(a.value);
    if (!answer) return false;
    // The answer holds for the video on screen and the ones after it; a close also ends the one
    // on screen at once.
    eng::Ads::SetAnswer(*answer);
    if (*answer == eng::AdAnswer::Close) eng::Ads::Get().CloseAd();
    return true;
  };
}

void RouteToJoystick(game::OnScreenJoystick* stick, int id, eng::PointerPhase phase, eng::Vector2 at) {
  if (!stick) return;
  switch (phase) {
    case eng::PointerPhase::Down: stick->PointerDown(id, at); break;
    case eng::PointerPhase::Move: stick->PointerMove(id, at); break;
    case eng::PointerPhase::Up: stick->PointerUp(id, at); break;
    case eng::PointerPhase::Cancel: stick->PointerCancel(id); break;
  }
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& dataDir) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path p = dataDir / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = dataDir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p;
}

// The process's memory: resident now (the kernel's running count, which may lag a few MB behind)
// and at its peak (as /usr/bin/time reports it), and the heap the allocator holds, in use and in
// all. Zero where the system does not tell.
struct MemoryFigures {
  double residentMb = 0, peakMb = 0, heapUsedMb = 0, heapMb = 0;
};

MemoryFigures ReadMemory() {
  MemoryFigures m;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
      m.residentMb = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
  struct rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) == 0) m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const struct mallinfo2 heap = mallinfo2();
  m.heapUsedMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  m.heapMb = static_cast<double>(heap.arena + heap.hblkhd) / (1024.0 * 1024.0);
  return m;
}

// Frames per second and the share of the frame spent drawing, logged once a second with the
// part of the game it was measured in, and the memory.
class FrameStats {
 public:
  FrameStats() = default;
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;
  ~FrameStats() {
    if (!following_) return;
    Mark(game::EventBroker::Act_StartLevel, "run", &since_, false);
    Mark(game::EventBroker::Act_PickGirl, "chase", &frames_, false);
    Mark(game::EventBroker::Act_PlayerEscape, "escape", &drawSeconds_, false);
  }

  // The game's events name the phase: the run, the chase after the pick-up, the escape.
  void Follow() {
    Mark(game::EventBroker::Act_StartLevel, "run", &since_, true);
    Mark(game::EventBroker::Act_PickGirl, "chase", &frames_, true);
    Mark(game::EventBroker::Act_PlayerEscape, "escape", &drawSeconds_, true);
    following_ = true;
  }

  void Add(double now, double drawn, const eng::RenderStats& r) {
    if (since_ < 0) {  // the clock starts after the first frame, which compiles the shaders
      since_ = now;
      return;
    }
    ++frames_;
    drawSeconds_ += drawn;
    const double pass[] = {r.shadowMs, r.sceneMs, r.skyMs, r.particleMs, r.upscaleMs, r.uiMs};
    for (size_t i = 0; i < std::size(pass); ++i) passMs_[i] += pass[i];
    scaleSum_ += r.renderScale;
    const double span = now - since_;
    if (span < 1.0) return;
    const double n = frames_;
    const MemoryFigures mem = ReadMemory();
    char line[512];
    std::snprintf(line, sizeof line,
                  "Window: %.1f fps, frame %.2f ms, draw %.2f ms (%.0f %%) [%s] scale %.3f (%d x %d), shadow %.2f, "
                  "scene %.2f, sky %.2f, particles %.2f, upscale %.2f, ui %.2f ms; %d draws, %d triangles%s; "
                  "resident %.1f MB (peak %.1f), heap %.1f of %.1f MB",
                  n / span, 1000.0 * span / n, 1000.0 * drawSeconds_ / n, 100.0 * drawSeconds_ / span, phase_,
                  scaleSum_ / n, r.sceneWidth, r.sceneHeight, passMs_[0] / n, passMs_[1] / n, passMs_[2] / n,
                  passMs_[3] / n, passMs_[4] / n, passMs_[5] / n, r.drawCalls, r.triangles,
                  r.shadowMode == eng::ShadowMode::Blobs ? ", blob shadows" : "", mem.residentMb, mem.peakMb,
                  mem.heapUsedMb, mem.heapMb);
    eng::Log::Info(line);
    since_ = now;
    frames_ = 0;
    drawSeconds_ = 0;
    scaleSum_ = 0;
    for (double& p : passMs_) p = 0;
  }

 private:
  // A handler is known by its target; each event gets one of this object's fields as its key.
  void Mark(game::GameEvent& event, const char* name, const void* key, bool on) {
    game::GameEvent::Handler h;
    h.target = key;
    h.call = [this, name] { phase_ = name; };
    if (on) event.Subscribe(std::move(h));
    else event.Unsubscribe(h);
  }

  double since_ = -1;
  int frames_ = 0;
  double drawSeconds_ = 0;
  double passMs_[6] = {};  // shadow, scene, sky, particles, upscale, UI
  double scaleSum_ = 0;
  const char* phase_ = "menu";
  bool following_ = false;
};

// Where the window keeps what it can make again: $XDG_CACHE_HOME/brackwin, else ~/.cache/brackwin.
std::filesystem::path CacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brackwin";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "brackwin";
  return {};
}

struct RunContext {
  eng::Engine& engine;
  const app::Options& opt;
  std::filesystem::path dataDir;
  eng::SdlInput& input;
  std::filesystem::path contentDir;
};

void RunHeadless(RunContext& run) {
  for (int64_t i = 1; (run.opt.frames < 0 || i < run.opt.frames) && !run.engine.QuitRequested() && !g_stop; ++i)
    run.engine.Frame();
}

// The window's loop. Returns the exit code.
int RunWindow(RunContext& run, eng::Window& window) {
  eng::Engine& engine = run.engine;
  const app::Options& opt = run.opt;
  const bool screenshotRun = opt.screenshot.has_value();
  const int64_t frameCount = screenshotRun ? (opt.frames >= 0 ? opt.frames : kScreenshotFrames) : opt.frames;

  // The player's window keeps its linked shaders for the next start; a screenshot run is a tool
  // and leaves nothing behind.
  if (!screenshotRun && !CacheDir().empty()) {
    eng::ProgramCache::SetFolder(CacheDir() / "shaders");
    // On a start that finds programs missing from the cache, the driver's GLSL compiler builds
    // tables of its built-in functions (several MB) that live as long as the context that
    // compiled: the programs are compiled and kept in a context of their own, dropped before the
    // game's, which then loads them all from the cache. With the cache full this only loads.
    window.WithScratchContext([] {
      eng::Renderer warm;
      warm.Init();
    });
    // What the compiler freed would stay with the process, under everything the game loads next.
    malloc_trim(0);
  }
  eng::Renderer renderer;
  if (!renderer.Init()) {
    std::cerr << "brackwin: the renderer cannot start on this OpenGL driver\n";
    return 1;
  }
  if (!content::RegisterFonts(renderer.fonts(), run.contentDir)) {
    std::cerr << "brackwin: cannot load the game's font from " << (run.contentDir / "fonts").string() << "\n";
    return 1;
  }
  renderer.SetFinishEachFrame(opt.stats);  // so the draw time holds the GPU's work too
  // A screenshot is drawn at full size unless asked otherwise, so it stays the same picture on
  // any machine; the window adapts unless the scale is fixed.
  const bool adaptive = !screenshotRun && !opt.renderScale;
  renderer.SetRenderScale(opt.renderScale.value_or(1.f));
  // The ladder has one step below the smallest scale: the scale stays at its floor and blob
  // shadows stand in for the shadow map. The scale's own rule (slow steps up, longer waits after
  // a take-back) keeps that step from flickering too.
  eng::RenderScaleRule ladder;
  const float floorScale = ladder.minScale;
  ladder.minScale -= ladder.step;
  eng::AdaptiveRenderScale scaler(ladder);
  auto applyQuality = [&renderer, floorScale](float q) {
    renderer.SetRenderScale(std::max(q, floorScale));
    renderer.SetShadowMode(q < floorScale ? eng::ShadowMode::Blobs : eng::ShadowMode::Map);
  };
  const double frameBudgetMs = 1000.0 / window.refreshRate();

  // A screenshot run is silent: it is a tool, and runs where nobody listens.
  eng::SdlAudioMixer* mixer = nullptr;
  if (!screenshotRun) {
    auto sdlMixer = std::make_unique<eng::SdlAudioMixer>();
    if (sdlMixer->Open()) {
      mixer = sdlMixer.get();
      eng::AudioSystem::Get().SetMixer(std::move(sdlMixer));
    }
  }
  const int rumble = eng::Haptics::AddListener(
      [&window](eng::HapticKind k) { window.PlayRumble(eng::Window::RumbleFor(k)); });

  bool screenshotWanted = false;
  double last = eng::Window::Seconds();
  eng::SdlInput& input = run.input;
  input.onToggleFullscreen = [&window] { window.ToggleFullscreen(); };
  input.onScreenshot = [&screenshotWanted] { screenshotWanted = true; };
  input.onFocus = [&](bool focused) {
    if (mixer) mixer->SetPaused(!focused);
    if (focused) last = eng::Window::Seconds();  // the time away is not game time
    eng::Log::Info(focused ? "Window: focus back, resumed" : "Window: focus lost, paused");
  };

  const double pace = screenshotRun || opt.uncap || window.vsync() ? 0.0 : 1.0 / window.refreshRate();
  FrameStats stats;
  if (opt.stats) stats.Follow();
  std::vector<eng::WindowEvent> events;
  int rc = 0;
  int64_t frames = 1;  // the boot frame ran already; it is drawn as the first one
  bool draw = true;
  double workStart = -1;  // when the frame's own work began (after any pacing sleep)
  // When the last swap let go: with vsync, the display period a frame runs in starts there, and
  // the event polling before the frame's update is part of its work.
  double lastSwapEnd = -1;
  while (true) {
    if (draw) {
      const eng::WindowSize size = window.drawableSize();
      const double drawStart = eng::Window::Seconds();
      renderer.Render(size.width, size.height);
      const double drawEnd = eng::Window::Seconds();
      if (opt.stats) stats.Add(drawEnd, drawEnd - drawStart, renderer.stats());
      if (screenshotWanted) {
        screenshotWanted = false;
        std::filesystem::path p = ScreenshotPath(run.dataDir);
        if (renderer.SaveScreenshot(p.string(), size.width, size.height))
          eng::Log::Info("Window: screenshot saved to " + p.string());
      }
      // A run that quits early (the bot's last run, a script's quit) still leaves its picture.
      if (screenshotRun && (frames >= frameCount || engine.QuitRequested() || g_stop)) {
        if (!renderer.SaveScreenshot(*opt.screenshot, size.width, size.height)) rc = 1;
        break;
      }
      const double swapStart = eng::Window::Seconds();
      window.SwapBuffers();
      const double swapEnd = eng::Window::Seconds();
      // The scale follows what a frame costs, not the time it waits for the display: with vsync
      // the swap's wait up to the display period is left out, or a frame that keeps up would
      // cost the whole period and the scale would never climb back after a slow moment.
      if (adaptive && workStart >= 0) {
        const double workMs = eng::FrameWorkMs(1000.0 * (swapStart - workStart), 1000.0 * (swapEnd - swapStart),
                                               window.vsync() ? frameBudgetMs : 0.0);
        applyQuality(scaler.Update(workMs, frameBudgetMs));
      }
      lastSwapEnd = swapEnd;
    }
    if ((frameCount >= 0 && frames >= frameCount) || engine.QuitRequested() || g_stop) break;

    events.clear();
    window.PollEvents(events);
    for (const eng::WindowEvent& e : events) {
      // A screenshot run plays on whatever the focus does: nobody may be at the desktop at all.
      using K = eng::WindowEvent::Kind;
      const bool away = e.kind == K::FocusLost || e.kind == K::FocusGained || e.kind == K::Hidden || e.kind == K::Shown;
      if (!(screenshotRun && away)) input.Handle(e);
    }
    if (input.quitRequested()) break;
    draw = !input.paused();
    if (!draw) {
      window.WaitEvents(100);
      lastSwapEnd = -1;
      continue;
    }
    // Without vsync from the driver (software GL, some desktops) the frames are paced to the
    // display's rate all the same, rather than spinning a core: --uncap asks for spinning.
    if (pace > 0) {
      const double wait = last + pace - eng::Window::Seconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    workStart = pace > 0 || lastSwapEnd < 0 ? eng::Window::Seconds() : lastSwapEnd;
    input.SetPadStick(window.padStick());
    const eng::WindowSize size = window.drawableSize();
    engine.SetScreenSize(size.width, size.height);
    const double now = eng::Window::Seconds();
    engine.Frame(static_cast<float>(now - last));
    last = now;
    ++frames;
  }

  eng::Haptics::RemoveListener(rumble);
  renderer.Shutdown();
  input.onFocus = nullptr;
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

  const bool windowed = !opt.headless;
  eng::Window window;
  if (windowed) {
    // The software GL driver's worker threads would each get a heap of their own; two heaps
    // lower the peak by a few megabytes and cost nothing measurable.
    mallopt(M_ARENA_MAX, 2);
    eng::WindowConfig wc;
    wc.fullscreen = opt.fullscreen;
    wc.vsync = !opt.uncap && !opt.screenshot;  // a screenshot run waits for nothing
    wc.allowOffscreen = opt.screenshot.has_value();  // nobody needs to see a screenshot run
    if (!window.Open(wc)) {
      std::cerr << "brackwin: cannot open the window (" << window.error()
                << "); --headless runs the game without one\n";
      eng::Log::CloseFile();
      return 1;
    }
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (auto answer = eng::Ads::ParseAnswer(opt.ads)) eng::Ads::SetAnswer(*answer);

  eng::EngineConfig config;
  // The window plays on the real clock; headless and screenshot runs repeat to the frame.
  config.virtualClock = !windowed || opt.screenshot.has_value();
  config.seed = opt.seed;
  if (windowed) {
    config.screenWidth = window.drawableSize().width;
    config.screenHeight = window.drawableSize().height;
  }
  int rc = 0;
  {
    eng::Engine engine(config);
    // Only a player's window reaches the network (the cross-promotion fetch): headless runs and
    // screenshots are tools and checks, and must not depend on a service or its reply.
    const content::Network network =
        windowed && !opt.screenshot ? content::Network::Online : content::Network::Offline;
    content::StartGame(engine, contentDir, dataDir, *build.settings, network);
    engine.Frame();  // the boot scene is built at the end of the first frame

    eng::Scene& persistent = engine.scenes().PersistentScene();
    eng::Ref<game::OnScreenJoystick> stick(game::OnScreenJoystick::Create(&persistent));
    eng::AdOverlayCanvas::Create(&persistent);
    eng::SdlInput input;
    input.onPointer = [stick](int id, eng::PointerPhase phase, eng::Vector2 at) {
      RouteToJoystick(stick.get(), id, phase, at);
    };

    int won = 0, lost = 0;
    if (opt.autoplay) {
      auto& bot = eng::GameObject::Create("ReferenceBot", &persistent).AddComponent<game::ReferenceBot>();
      bot.runsWanted = opt.runs;
      bot.takeContinue = opt.ads == "grant";
      bot.onRun = [&](const game::BotRun& run, int k) {
        (run.won ? won : lost) += 1;
        std::printf("run %d level %d %s in %.1f s\n", k, run.levelNumber, run.won ? "won" : "lost", run.seconds);
        std::fflush(stdout);
      };
    }
    if (opt.openScreen) content::CreateScreenOpener(&persistent, *opt.openScreen);
    if (!script.empty()) {
      auto& player = eng::GameObject::Create("InputScript", &persistent).AddComponent<game::InputScriptPlayer>();
      player.actions = std::move(script);
      WireScript(player, input);
    }

    RunContext run{engine, opt, dataDir, input, contentDir};
    if (windowed) rc = RunWindow(run, window);
    else RunHeadless(run);

    if (opt.printDrawnTexts) PrintDrawnTexts(engine);
    if (opt.autoplay) std::printf("autoplay: %d runs, %d won, %d lost\n", won + lost, won, lost);
    engine.Quit();
    if (!engine.app().settings().Save()) rc = 1;
  }
  window.Close();
  eng::Log::CloseFile();
  return rc;
}

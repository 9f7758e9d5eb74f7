// brackwin: the game. Opens its window (SDL2, OpenGL 3.3) or, with --headless, runs without one
// on the virtual clock; either way it boots the game, runs frames and quits cleanly.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "apps/Version.h"
#include "apps/brackwin/CommandLine.h"
#include "apps/brackwin/FrameStats.h"
#include "apps/brackwin/Replay.h"
#include "apps/brackwin/WindowLoop.h"
#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/platform/AdOverlayCanvas.h"
#include "eng/platform/Ads.h"
#include "eng/platform/SdlInput.h"
#include "eng/platform/Window.h"
#include "eng/settings/StoredSettings.h"
#include "eng/ui/Button.h"
#include "eng/ui/InputField.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIDrawList.h"
#include "eng/ui/UIEventSystem.h"
#include "game/bot/InputScriptPlayer.h"
#include "game/bot/ReferenceBot.h"
#include "game/flow/EventBroker.h"
#include "game/input/OnScreenJoystick.h"
#include "game/screens/ScreenOpener.h"

namespace {

// The finger an input script's touches use, apart from the mouse (0) and real fingers (1 up).
constexpr int kScriptFinger = 10;

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// Copies `from` into the private folder as `to`: the copy is made there for the first time
// (never through a file or link already in its place).
bool CopyInto(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    why = std::strerror(errno);
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = out >= 0;
  if (!ok) why = std::strerror(errno);
  char buf[65536];
  for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        why = std::strerror(errno);
        ok = false;
      } else {
        done += w;
      }
    }
  }
  if (out >= 0) ::close(out);
  ::close(in);
  return ok;
}

int PrintSettings(const std::filesystem::path& dataDir) {
  namespace fs = std::filesystem;
  const fs::path db = dataDir / "settings.db";
  std::error_code ec;
  const fs::file_status status = fs::status(db, ec);
  if (status.type() == fs::file_type::not_found) return 0;
  if (ec || status.type() != fs::file_type::regular) {
    std::cerr << "brackwin: cannot read " << db.string() << ": "
              << (ec ? ec.message() : std::string("it is not a regular file")) << "\n";
    return 1;
  }
  // The store is read from a copy in a folder of this process's own (made with a fresh random
  // name, for this user only), so nothing about the stored file can change, even a damaged one.
  std::string folderTemplate = (fs::temp_directory_path(ec) / "brackwin-print-XXXXXX").string();
  if (ec) folderTemplate = "/tmp/brackwin-print-XXXXXX";
  if (!::mkdtemp(folderTemplate.data())) {
    std::cerr << "brackwin: cannot make a temporary folder: " << std::strerror(errno) << "\n";
    return 1;
  }
  const fs::path folder = folderTemplate;
  const fs::path copy = folder / "settings.db";
  std::string why;
  int rc = 0;
  if (!CopyInto(db, copy, why)) {
    std::cerr << "brackwin: cannot read " << db.string() << ": " << why << "\n";
    rc = 1;
  }
  // The newest flushes may still sit in the write-ahead log beside the file.
  const fs::path wal = db.string() + "-wal";
  if (rc == 0 && fs::is_regular_file(wal, ec) && !CopyInto(wal, copy.string() + "-wal", why)) {
    std::cerr << "brackwin: cannot read " << wal.string() << ": " << why << "\n";
    rc = 1;
  }
  if (rc == 0) {
    eng::Log::SetEcho(false);
    eng::StoredSettings settings;
    if (settings.Open(copy.string()) == eng::StoredSettings::OpenResult::RecoveredFromCorrupt) {
      std::cerr << "brackwin: " << db.string() << " is damaged; only the readable settings are listed\n";
      rc = 1;
    }
    for (const auto& e : settings.List())
      std::cout << e.key << '\t' << eng::StoredSettings::TypeName(e.type) << '\t' << e.value << '\n';
  }
  fs::remove_all(folder, ec);
  return rc;
}

// The data folder must be a folder, made if it is missing.
bool PrepareDataDir(const std::filesystem::path& dataDir, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code made, looked;
  fs::create_directories(dataDir, made);
  const fs::file_status status = fs::status(dataDir, looked);
  if (status.type() == fs::file_type::directory) return true;
  if (fs::exists(status)) why = "it is not a folder";
  else if (made) why = "it cannot be made (" + made.message() + ")";
  else why = looked ? looked.message() : "it cannot be made";
  return false;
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

// Every button a finger can reach in the last frame: live, and the topmost target at its centre.
void PrintButtons() {
  eng::UIEventSystem& ui = eng::UIEventSystem::Get();
  for (eng::Button* b : eng::Engine::Get().FindObjectsOfType<eng::Button>()) {
    if (!b->isActiveAndEnabled()) continue;
    const eng::Rect r = eng::RectTransform::FrameOf(b->transform()).ScreenRect();
    if (ui.PressTargetAt(r.center()) != b) continue;
    std::printf("button: %s %.1f %.1f %.1f %.1f\n", b->name().c_str(), r.x, r.y, r.width, r.height);
  }
  std::fflush(stdout);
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

// The script's clicks, keys, texts, touches and ad answers go into the recording as they run.
void RecordScript(game::InputScriptPlayer& player, app::ReplayRecorder& recorder, eng::Engine& engine) {
  auto wrap = [&recorder, &engine](std::function<bool(const game::InputAction&)> hook) {
    return [hook, &recorder, &engine](const game::InputAction& a) {
      if (!hook || !hook(a)) return false;
      recorder.Action(engine.time().frameCount, a);
      return true;
    };
  };
  auto click = player.click;
  player.click = [click, &recorder, &engine](const std::string& name) {
    if (!click || !click(name)) return false;
    game::InputAction a;
    a.kind = game::InputAction::Kind::Click;
    a.name = name;
    recorder.Action(engine.time().frameCount, a);
    return true;
  };
  player.key = wrap(player.key);
  player.text = wrap(player.text);
  player.touch = wrap(player.touch);
  player.ad = wrap(player.ad);
}

// Reads and checks a recording against this game's content. Exit code 0 when it can be played.
int LoadReplay(const std::string& name, const std::filesystem::path& contentDir, app::ReplayFile& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::status(name, ec).type() != fs::file_type::regular) {
    std::cerr << "brackwin: cannot read the recording " << name << ": it is not a regular file\n";
    return 2;
  }
  std::ifstream in(name, std::ios::binary);
  constexpr size_t kMaxRecordingBytes = 256u << 20;
  std::string text(kMaxRecordingBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxRecordingBytes) {
    std::cerr << "brackwin: " << name << ": the recording is longer than " << kMaxRecordingBytes << " bytes\n";
    return 2;
  }
  app::ReplayRead read = app::ReadReplay(text);
  if (!read.file) {
    std::cerr << "brackwin: " << name << ": " << read.error << "\n";
    return 2;
  }
  const app::ReplayHeader& h = read.file->header;
  if (app::LevelHash(contentDir, h.level - 1) != h.levelHash) {
    std::cerr << "brackwin: " << name << " was recorded on another Level " << h.level
              << " than this game's; it cannot be replayed here\n";
    return 2;
  }
  if (app::ContentHash(contentDir) != h.content) {
    std::cerr << "brackwin: " << name
              << " was recorded with other game content (another build's levels or build settings); it cannot be "
                 "replayed with this one\n";
    return 2;
  }
  out = std::move(*read.file);
  return 0;
}

// A scratch data folder holding the recorded settings, for a replay.
bool ReplayDataDir(const app::ReplayHeader& h, std::filesystem::path& dir) {
  std::error_code ec;
  std::string folder = (std::filesystem::temp_directory_path(ec) / "brackwin-replay-XXXXXX").string();
  if (ec) folder = "/tmp/brackwin-replay-XXXXXX";
  if (!::mkdtemp(folder.data())) return false;
  dir = folder;
  eng::StoredSettings settings;
  settings.Open((dir / "settings.db").string());
  for (const app::ReplayHeader::Setting& s : h.settings) {
    if (s.type == "int") settings.SetInt(s.key, std::atoi(s.value.c_str()));
    else if (s.type == "float") settings.SetFloat(s.key, std::strtof(s.value.c_str(), nullptr));
    else settings.SetString(s.key, s.value);
  }
  return settings.Close();
}

// Plays the recording's frames; 0 when every check and game-over came out as recorded.
int RunReplay(eng::Engine& engine, eng::SdlInput& input, const app::ReplayFile& file, const std::string& name) {
  int checks = 0;
  std::string overs;
  for (int64_t frame = engine.time().frameCount + 1; frame <= file.end && !g_stop; ++frame) {
    auto it = file.frames.find(frame);
    const app::ReplayFrame* f = it == file.frames.end() ? nullptr : &it->second;
    if (f) {
      for (const eng::WindowEvent& e : f->events) input.Handle(e);
      if (f->pad) input.SetPadStick({f->pad->first, f->pad->second});
      if (f->size) engine.SetScreenSize(f->size->first, f->size->second);
    }
    engine.Frame(f && f->dt ? *f->dt : 0.f);
    const double at = engine.time().unscaledTime;
    if (f && f->check) {
      const uint64_t now = app::SimulationCheck();
      if (now != *f->check) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "brackwin: the replay differs from %s at frame %lld (%.2f s of game time, line %d): the "
                      "runner, the girl and the crowd stand elsewhere (check %016llx, recorded %016llx)\n",
                      name.c_str(), static_cast<long long>(frame), at, f->checkLine,
                      static_cast<unsigned long long>(now), static_cast<unsigned long long>(*f->check));
        std::cerr << line;
        return 1;
      }
      ++checks;
    }
    if (f && f->overWon) {
      bool won = false;
      if (!app::GameOverShown(&won) || won != *f->overWon) {
        std::cerr << "brackwin: the replay differs from " << name << " at frame " << frame << ": the run was "
                  << (*f->overWon ? "won" : "lost") << " there, the replay shows "
                  << (app::GameOverShown(nullptr) ? (won ? "a win" : "a loss") : "no game-over") << "\n";
        return 1;
      }
      overs += std::string(overs.empty() ? "" : ", ") + (won ? "won" : "lost") + " at frame " + std::to_string(frame);
    }
    if (engine.QuitRequested() && frame < file.end) {
      std::cerr << "brackwin: the replay differs from " << name << ": the game quit at frame " << frame
                << ", the recording goes on to frame " << file.end << "\n";
      return 1;
    }
  }
  std::printf("replay: %s matches its recording to frame %lld: %d checks, game-overs: %s\n", name.c_str(),
              static_cast<long long>(file.end), checks, overs.empty() ? "none" : overs.c_str());
  return 0;
}

// One run of the program once its flags are read: the window (unless headless), the engine with
// the game started in it, the input, and the tools the flags ask for. Made on the heap: in a web
// page it outlives main, and the page's main loop ends it.
class Session {
 public:
  Session(app::Options opt, std::filesystem::path dataDir, std::filesystem::path contentDir)
      : opt_(std::move(opt)), dataDir_(std::move(dataDir)), contentDir_(std::move(contentDir)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the window (unless headless); an exit code when it cannot.
  std::optional<int> OpenWindow(const eng::BuildSettings& build);
  // Boots the game: the engine, its first frame, the joystick, the input and the tools.
  void Start(const eng::BuildSettings& build, std::vector<game::InputAction> script);
  // Frames until a quit; the exit code.
  int Run();
  // Starts the window's loop, for the web page's main loop; false when it cannot start.
  bool StartLoop();
  app::WindowLoop& loop() { return *loop_; }
  // The run's summary, the settings saved, the window closed; the exit code.
  int End(int rc);

 private:
  bool windowed() const { return !opt_.headless; }
  // A screenshot run, or one that saves each level's picture: a tool, on the virtual clock.
  bool pictures() const { return opt_.screenshot || opt_.screenshotEachLevel; }

  app::Options opt_;
  std::filesystem::path dataDir_, contentDir_;
  eng::Window window_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::SdlInput> input_;
  std::unique_ptr<app::WindowLoop> loop_;
  int won_ = 0, lost_ = 0;

 public:
  // --record: the recording the run writes (opened by main); --replay: the recording it plays.
  app::ReplayRecorder recorder;
  bool recording = false;
  app::ReplayFile replay;
};

std::optional<int> Session::OpenWindow(const eng::BuildSettings& build) {
  if (!windowed()) return std::nullopt;
#if defined(__GLIBC__)
  // The software GL driver's worker threads would each get a heap of their own; two heaps
  // lower the peak by a few megabytes and cost nothing measurable.
  mallopt(M_ARENA_MAX, 2);
#endif
  eng::WindowConfig wc;
  wc.title = app::kGameTitle;
  wc.appId = build.Get("applicationIdentifier", app::kApplicationIdentifier);
  wc.fullscreen = opt_.fullscreen;
  wc.width = opt_.windowWidth;
  wc.height = opt_.windowHeight;
  // A screenshot run waits for nothing, and nobody needs to see it.
  wc.vsync = !opt_.uncap && !pictures();
  wc.allowOffscreen = pictures();
  if (!window_.Open(wc)) {
    std::cerr << "brackwin: cannot open the window (" << window_.error() << "); --headless runs the game without one\n";
    return 1;
  }
  return std::nullopt;
}

void Session::Start(const eng::BuildSettings& build, std::vector<game::InputAction> script) {
  eng::EngineConfig config;
  // The window plays on the real clock; headless and screenshot runs repeat to the frame.
  config.virtualClock = !windowed() || pictures();
  config.seed = opt_.seed;
  if (windowed()) {
    config.screenWidth = window_.drawableSize().width;
    config.screenHeight = window_.drawableSize().height;
  }
  if (opt_.replay) {
    config.seed = replay.header.seed;
    config.virtualClock = !replay.header.realClock;
    config.screenWidth = replay.header.screenWidth;
    config.screenHeight = replay.header.screenHeight;
  }
  engine_ = std::make_unique<eng::Engine>(config);
  eng::Engine& engine = *engine_;
  // Only a player's window reaches the network (the cross-promotion fetch): headless runs and
  // screenshots are tools and checks, and must not depend on a service or its reply.
  const app::Network network = windowed() && !pictures() ? app::Network::Online : app::Network::Offline;
  // Runs that make pictures are tools and checks: they keep nothing for later starts.
  app::StartGame(engine, contentDir_, dataDir_, build, network,
                 pictures() ? std::filesystem::path{} : app::CacheFolder());
  if (recording) {
    app::ReplayHeader h;
    h.seed = config.seed;
    h.realClock = !config.virtualClock;
    h.screenWidth = engine.screenWidth();
    h.screenHeight = engine.screenHeight();
    h.ads = opt_.ads;
    h.driver = opt_.autoplay ? "bot" : !script.empty() ? "script" : "none";
    h.content = app::ContentHash(contentDir_);
    const std::string levelKey = build.Get("applicationIdentifier", app::kApplicationIdentifier) + ".playerLevel";
    for (const eng::StoredSettings::Entry& e : engine.app().settings().List()) {
      h.settings.push_back({e.key, eng::StoredSettings::TypeName(e.type), e.value});
      if (e.key == levelKey && e.type == eng::StoredSettings::Type::Int)
        h.level = std::clamp(std::atoi(e.value.c_str()) + 1, 1, 12);
    }
    h.levelHash = app::LevelHash(contentDir_, h.level - 1);
    recorder.WriteHeader(h);
  }
  engine.Frame();  // the boot scene is built at the end of the first frame

  eng::Scene& persistent = engine.scenes().PersistentScene();
  eng::Ref<game::OnScreenJoystick> stick(game::OnScreenJoystick::Create(&persistent));
  eng::AdOverlayCanvas::Create(&persistent);
  input_ = std::make_unique<eng::SdlInput>();
  input_->onPointer = [stick](int id, eng::PointerPhase phase, eng::Vector2 at) {
    RouteToJoystick(stick.get(), id, phase, at);
  };

  if (opt_.autoplay) {
    auto& bot = eng::GameObject::Create("ReferenceBot", &persistent).AddComponent<game::ReferenceBot>();
    bot.runsWanted = opt_.runs;
    bot.takeContinue = opt_.ads == "grant";
    bot.homeAfterWin = opt_.autoplayHome;
    if (recording)
      bot.press = [this](const std::string& name) {
        if (!game::ReferenceBot::PressButtonInScreens(name)) return false;
        game::InputAction a;
        a.kind = game::InputAction::Kind::Click;
        a.name = name;
        recorder.Action(engine_->time().frameCount, a);
        return true;
      };
    bot.onRun = [this](const game::BotRun& run, int k) {
      (run.won ? won_ : lost_) += 1;
      std::printf("run %d level %d %s in %.1f s, resident %.2f MB\n", k, run.levelNumber, run.won ? "won" : "lost",
                  run.seconds, app::ReadMemory().residentMb);
      std::fflush(stdout);
    };
  }
  if (opt_.openScreen) game::CreateScreenOpener(&persistent, *opt_.openScreen);
  if (!script.empty()) {
    auto& player = eng::GameObject::Create("InputScript", &persistent).AddComponent<game::InputScriptPlayer>();
    player.actions = std::move(script);
    WireScript(player, *input_);
    if (recording) RecordScript(player, recorder, engine);
  }
  if (opt_.replay) {
    // The recorded actions run where the bot's or the script's did in the frame.
    eng::GameObject& replayObject = eng::GameObject::Create("Replay", &persistent);
    auto& replayer = replayObject.AddComponent<app::ReplayPlayer>();
    // A script without actions, for its hooks: the same ways in as a script's or the bot's.
    auto& hooks = replayObject.AddComponent<game::InputScriptPlayer>();
    WireScript(hooks, *input_);
    replayer.file = &replay;
    replayer.run = [&hooks](const game::InputAction& a) {
      switch (a.kind) {
        case game::InputAction::Kind::Click: return hooks.click(a.name);
        case game::InputAction::Kind::Key: return hooks.key(a);
        case game::InputAction::Kind::Text: return hooks.text(a);
        case game::InputAction::Kind::Touch: return hooks.touch(a);
        case game::InputAction::Kind::Ad: return hooks.ad(a);
        case game::InputAction::Kind::Quit: eng::Engine::Get().RequestQuit(); return true;
        case game::InputAction::Kind::Stick: return true;
      }
      return false;
    };
  }
}

bool Session::StartLoop() {
  loop_ = std::make_unique<app::WindowLoop>(
      app::LoopSetup{*engine_, opt_, dataDir_, contentDir_, *input_, window_, g_stop, recording ? &recorder : nullptr});
  return loop_->Start();
}

int Session::Run() {
  if (opt_.replay) return RunReplay(*engine_, *input_, replay, *opt_.replay);
  if (!windowed()) {
    for (int64_t i = 1; (opt_.frames < 0 || i < opt_.frames) && !engine_->QuitRequested() && !g_stop; ++i) {
      engine_->Frame();
      if (recording) recorder.AfterFrame(*engine_);
    }
    return 0;
  }
  // The window's frames, until the window closes, the game quits or a signal comes.
  if (!StartLoop()) return 1;
  while (loop_->Frame()) {
  }
  return loop_->Finish();
}

int Session::End(int rc) {
  if (loop_) loop_->Finish();
  if (recording && !recorder.Finish(engine_->time().frameCount)) {
    std::cerr << "brackwin: the recording " << *opt_.record << " could not be written in full\n";
    rc = 1;
  }
  if (opt_.printDrawnTexts) PrintDrawnTexts(*engine_);
  if (opt_.printButtons) PrintButtons();
  if (opt_.autoplay) std::printf("autoplay: %d runs, %d won, %d lost\n", won_ + lost_, won_, lost_);
  std::fflush(stdout);
  engine_->Quit();
  if (!engine_->app().settings().Save()) rc = 1;
  loop_.reset();
  input_.reset();
  engine_.reset();
  window_.Close();
  eng::Log::CloseFile();
  return rc;
}

#if defined(__EMSCRIPTEN__)
// One frame of the page's main loop; the last one ends the session.
void WebFrame(void* arg) {
  auto* session = static_cast<Session*>(arg);
  if (session->loop().Frame()) return;
  emscripten_cancel_main_loop();
  const int rc = session->End(session->loop().Finish());
  delete session;
  std::printf("brackwin: ended (exit code %d)\n", rc);
  std::fflush(stdout);
  // The page says so instead of leaving an empty canvas.
  // clang-format off
  EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, rc);
  // clang-format on
}
#endif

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
  if (opt.version) {
    std::cout << app::VersionText("brackwin");
    return 0;
  }

  std::filesystem::path dataDir =
      opt.dataDir ? std::filesystem::path(*opt.dataDir) : eng::Application::DefaultDataDir("brackwin");
  if (opt.printSettings) return PrintSettings(dataDir);

  std::filesystem::path contentDir =
      opt.contentDir ? std::filesystem::path(*opt.contentDir) : content::DefaultContentDir();
  if (!std::filesystem::exists(contentDir / "build_settings.json")) {
    std::cerr << "brackwin: no game content in " << contentDir.string() << "; --content DIR names its folder\n";
    return 2;
  }
  eng::BuildSettings::LoadResult build = eng::BuildSettings::LoadFile(contentDir / "build_settings.json");
  if (!build.settings) {
    std::cerr << "brackwin: " << build.error << "\n";
    return 2;
  }

  std::vector<game::InputAction> script;
  if (opt.inputScript) {
    std::error_code statError;
    const auto kind = std::filesystem::status(*opt.inputScript, statError).type();
    std::ifstream in;
    if (kind == std::filesystem::file_type::regular) in.open(*opt.inputScript, std::ios::binary);
    if (!in.is_open() || !in) {
      std::cerr << "brackwin: cannot read the input script " << *opt.inputScript
                << (kind == std::filesystem::file_type::not_found ? ": there is no such file"
                    : kind != std::filesystem::file_type::regular ? ": it is not a regular file"
                                                                  : "")
                << "\n";
      return 2;
    }
    // One byte past the limit is enough to refuse it: nothing longer is read.
    std::string text(game::kMaxInputScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    game::InputScriptParse scriptParse = game::ParseInputScript(text);
    if (!scriptParse.ok()) {
      std::cerr << "brackwin: " << *opt.inputScript << ": " << scriptParse.error << "\n";
      return 2;
    }
    script = std::move(scriptParse.actions);
  }

  app::ReplayFile replay;
  std::filesystem::path replayDir;
  if (opt.replay) {
    if (int code = LoadReplay(*opt.replay, contentDir, replay); code != 0) return code;
    if (!ReplayDataDir(replay.header, replayDir)) {
      std::cerr << "brackwin: cannot make a scratch data folder for the replay\n";
      return 1;
    }
    dataDir = replayDir;
  }
  if (std::string why; !PrepareDataDir(dataDir, why)) {
    std::cerr << "brackwin: the data folder " << dataDir.string() << " cannot be used: " << why
              << "; --data-dir names another\n";
    return 2;
  }
  eng::Log::OpenFile((dataDir / "brackwin.log").string());

  auto session = std::make_unique<Session>(opt, dataDir, contentDir);
  session->replay = std::move(replay);
  if (opt.record) {
    if (std::string why; !session->recorder.Open(*opt.record, why)) {
      std::cerr << "brackwin: cannot write the recording " << *opt.record << ": " << why << "\n";
      eng::Log::CloseFile();
      return 2;
    }
    session->recording = true;
  }
  if (std::optional<int> rc = session->OpenWindow(*build.settings)) {
    eng::Log::CloseFile();
    return *rc;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (auto answer = eng::Ads::ParseAnswer(opt.replay ? session->replay.header.ads : opt.ads))
    eng::Ads::SetAnswer(*answer);
  session->Start(*build.settings, std::move(script));

#if defined(__EMSCRIPTEN__)
  // The page's display refresh calls each frame (nothing may block in a page); main returns at
  // once and the session lives on in the main loop until its last frame.
  if (!opt.headless) {
    if (!session->StartLoop()) return session->End(1);
    emscripten_set_main_loop_arg(WebFrame, session.release(), 0, false);
    return 0;
  }
#endif
  const int rc = session->End(session->Run());
  session.reset();
  if (!replayDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(replayDir, ec);
  }
  return rc;
}

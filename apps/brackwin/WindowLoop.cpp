#include "apps/brackwin/WindowLoop.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

#include "apps/brackwin/Replay.h"
#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/audio/AudioSystem.h"
#include "eng/audio/SdlAudioMixer.h"
#include "eng/core/Log.h"
#include "eng/platform/Haptics.h"
#include "eng/render/ProgramCache.h"
#include "eng/render/RenderSystem.h"
#include "eng/settings/StoredSettings.h"

namespace app {
namespace {

constexpr int64_t kScreenshotFrames = 120;
// How long a paused window sleeps waiting for an event before it looks again.
constexpr int kPausedWaitMs = 100;

std::filesystem::path ScreenshotPath(const std::filesystem::path& dataDir) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path p = dataDir / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = dataDir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p;
}

// Gives the heap's free pages back to the system. The last level's pieces are freed when the
// next is built, and the graphics driver's blocks between them would otherwise keep the gaps
// resident, session after session; done as a scene is loaded, under the loading cover.
void TrimHeap() {
#if !defined(__EMSCRIPTEN__)
  malloc_trim(0);
#endif
}

// The player's window keeps its linked shaders for the next start. On a start that finds
// programs missing from the cache, the driver's GLSL compiler builds tables of its built-in
// functions (several MB) that live as long as the context that compiled: the programs are
// compiled and kept in a context of their own, dropped before the game's, which then loads them
// all from the cache. With the cache full this only loads. A browser keeps no program binaries.
void WarmProgramCache(eng::Window& window) {
#if !defined(__EMSCRIPTEN__)
  if (CacheFolder().empty()) return;
  eng::ProgramCache::SetFolder(CacheFolder() / "shaders");
  window.WithScratchContext([] {
    eng::Renderer warm;
    warm.Init();
  });
  // What the compiler freed would stay with the process, under everything the game loads next.
  TrimHeap();
#else
  (void)window;
#endif
}

constexpr eng::ShaderDialect kDialect =
#if defined(__EMSCRIPTEN__)
    eng::ShaderDialect::GlslEs300;
#else
    eng::ShaderDialect::Glsl330;
#endif

eng::RenderScaleRule Ladder() {
  // The ladder has one step below the smallest scale: the scale stays at its floor and blob
  // shadows stand in for the shadow map. The scale's own rule (slow steps up, longer waits after
  // a take-back) keeps that step from flickering too.
  eng::RenderScaleRule ladder;
  ladder.minScale -= ladder.step;
  return ladder;
}

}  // namespace

RenderQuality::RenderQuality(eng::Renderer& renderer, bool adaptive, float fixedScale, double budgetMs)
    : renderer_(renderer),
      adaptive_(adaptive),
      floorScale_(eng::RenderScaleRule{}.minScale),
      budgetMs_(budgetMs),
      scaler_(Ladder()) {
  renderer_.SetRenderScale(fixedScale);
}

void RenderQuality::AfterSwap(double workStart, double swapStart, double swapEnd, bool swapWaits) {
  if (!adaptive_ || workStart < 0) return;
  // The scale follows what a frame costs, not the time it waits for the display: with vsync the
  // swap's wait up to the display period is left out, or a frame that keeps up would cost the
  // whole period and the scale would never climb back after a slow moment.
  const double workMs =
      eng::FrameWorkMs(1000.0 * (swapStart - workStart), 1000.0 * (swapEnd - swapStart), swapWaits ? budgetMs_ : 0.0);
  Step(workMs);
}

void RenderQuality::AfterPageFrame(double ownMs, double sinceLastMs) {
  if (!adaptive_) return;
  Step(sinceLastMs >= 1.5 * budgetMs_ ? std::max(ownMs, sinceLastMs) : ownMs);
}

void RenderQuality::Step(double workMs) {
  const float q = scaler_.Update(workMs, budgetMs_);
  renderer_.SetRenderScale(std::max(q, floorScale_));
  renderer_.SetShadowMode(q < floorScale_ ? eng::ShadowMode::Blobs : eng::ShadowMode::Map);
}

double FramePacer::WaitTurn(double lastFrameAt) {
  if (period_ > 0) {
    const double wait = lastFrameAt + period_ - eng::Window::Seconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return period_ > 0 || !fromSwap_ || lastSwapEnd_ < 0 ? eng::Window::Seconds() : lastSwapEnd_;
}

WindowLoop::WindowLoop(const LoopSetup& setup)
    : engine_(setup.engine),
      opt_(setup.opt),
      dataDir_(setup.dataDir),
      contentDir_(setup.contentDir),
      input_(setup.input),
      window_(setup.window),
      stop_(setup.stop),
      recorder_(setup.recorder),
      screenshotRun_(setup.opt.screenshot.has_value()),
      picturesRun_(screenshotRun_ || setup.opt.screenshotEachLevel.has_value()),
      unattended_(picturesRun_ || setup.opt.autoplay || setup.opt.inputScript.has_value()),
      frameCount_(screenshotRun_ ? (setup.opt.frames >= 0 ? setup.opt.frames : kScreenshotFrames) : setup.opt.frames),
      // A browser page's frames come from its display refresh: nothing to pace there, and the
      // wait for the display falls between two frames, outside both.
      pacer_(picturesRun_ || setup.opt.uncap || setup.window.vsync() || !eng::Window::RunsOwnLoop()
                 ? 0.0
                 : 1.0 / setup.window.refreshRate(),
             setup.window.vsync() && eng::Window::RunsOwnLoop()) {}

WindowLoop::~WindowLoop() { Finish(); }

bool WindowLoop::Start() {
  // A screenshot run is a tool and leaves nothing behind: no program cache.
  if (!picturesRun_) WarmProgramCache(window_);
  if (!renderer_.Init(kDialect)) {
    std::cerr << "brackwin: the renderer cannot start on this OpenGL driver\n";
    return false;
  }
  started_ = true;
  if (!content::RegisterFonts(renderer_.fonts(), contentDir_)) {
    std::cerr << "brackwin: cannot load the game's font from " << (contentDir_ / "fonts").string() << "\n";
    Finish();
    return false;
  }
  renderer_.SetFinishEachFrame(opt_.stats);  // so the draw time holds the GPU's work too
  // A screenshot is drawn at full size unless asked otherwise, so it stays the same picture on
  // any machine; the window adapts unless the scale is fixed.
  quality_ = std::make_unique<RenderQuality>(renderer_, !picturesRun_ && !opt_.renderScale,
                                             opt_.renderScale.value_or(1.f), 1000.0 / window_.refreshRate());
  eng::RenderSystem::Attach(engine_, &renderer_);
  OpenSound();
  rumble_ = eng::Haptics::AddListener([this](eng::HapticKind k) { window_.PlayRumble(eng::Window::RumbleFor(k)); });
  input_.onToggleFullscreen = [this] { window_.ToggleFullscreen(); };
  input_.onScreenshot = [this] { screenshotWanted_ = true; };
  input_.onFocus = [this](bool focused) { OnFocus(focused); };
  if (opt_.stats) stats_.Follow();
  if (opt_.screenshotEachLevel) levelShots_ = std::make_unique<LevelShots>(*opt_.screenshotEachLevel);
  lastFrameAt_ = eng::Window::Seconds();
  return true;
}

// A screenshot run is silent: it is a tool, and runs where nobody listens.
void WindowLoop::OpenSound() {
  if (picturesRun_) return;
  auto sdlMixer = std::make_unique<eng::SdlAudioMixer>();
  if (!sdlMixer->Open()) return;
  mixer_ = sdlMixer.get();
  eng::AudioSystem::Get().SetMixer(std::move(sdlMixer));
}

void WindowLoop::OnFocus(bool focused) {
  if (mixer_) mixer_->SetPaused(!focused);
  if (focused) lastFrameAt_ = eng::Window::Seconds();  // the time away is not game time
  eng::Log::Info(focused ? "Window: focus back, resumed" : "Window: focus lost, paused");
}

bool WindowLoop::Over() const {
  return (frameCount_ >= 0 && frames_ >= frameCount_) || engine_.QuitRequested() || stop_;
}

void WindowLoop::HandleEvents() {
  events_.clear();
  window_.PollEvents(events_);
  for (const eng::WindowEvent& e : events_) {
    // A screenshot run, the bot's or a script's plays on whatever the focus does: nobody may be
    // at the desktop at all.
    using K = eng::WindowEvent::Kind;
    const bool away = e.kind == K::FocusLost || e.kind == K::FocusGained || e.kind == K::Hidden || e.kind == K::Shown;
    if (unattended_ && away) continue;
    if (recorder_) recorder_->Event(engine_.time().frameCount + 1, e);
    input_.Handle(e);
    // A browser may drop a hidden page without another word (a phone's tabs): what waits for
    // the next save is saved when the page goes out of sight, as the desktop saves at its quit.
    if (e.kind == K::Hidden && !eng::Window::RunsOwnLoop()) engine_.app().settings().Save();
  }
}

bool WindowLoop::Frame() {
  if (!started_) return false;
  // A screenshot run draws at least one frame of its own, so it always has a picture to save.
  if (!screenshotRun_ && Over()) return false;
  HandleEvents();
  if (input_.quitRequested()) return false;
  if (input_.paused()) {
    if (eng::Window::RunsOwnLoop()) window_.WaitEvents(kPausedWaitMs);
    pacer_.Reset();
    lastWorkStart_ = -1;
    return true;
  }

  const double workStart = pacer_.WaitTurn(lastFrameAt_);
  const eng::Vector2 pad = window_.padStick();
  input_.SetPadStick(pad);
  const eng::WindowSize size = window_.drawableSize();
  engine_.SetScreenSize(size.width, size.height);
  const double now = eng::Window::Seconds();
  const float dt = static_cast<float>(now - lastFrameAt_);
  if (recorder_) recorder_->BeforeFrame(engine_.time().frameCount + 1, dt, pad.x, pad.y, size.width, size.height);
  engine_.Frame(dt);  // draws at its render step
  if (recorder_) recorder_->AfterFrame(engine_);
  if (engine_.scenes().LoadCount() != loadsSeen_) {
    loadsSeen_ = engine_.scenes().LoadCount();
    TrimHeap();
  }
  lastFrameAt_ = now;
  ++frames_;

  if (opt_.stats) stats_.Add(eng::Window::Seconds(), renderer_.stats().drawMs / 1000.0, renderer_.stats());
  if (levelShots_) levelShots_->AfterFrame(renderer_, size.width, size.height);
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    std::filesystem::path p = ScreenshotPath(dataDir_);
    if (renderer_.SaveScreenshot(p.string(), size.width, size.height))
      eng::Log::Info("Window: screenshot saved to " + p.string());
  }
  // A run that quits early (the bot's last run, a script's quit) still leaves its picture.
  if (screenshotRun_ && Over()) {
    if (!renderer_.SaveScreenshot(*opt_.screenshot, size.width, size.height)) rc_ = 1;
    return false;
  }
  const double swapStart = eng::Window::Seconds();
  window_.SwapBuffers();
  const double swapEnd = eng::Window::Seconds();
  if (eng::Window::RunsOwnLoop()) quality_->AfterSwap(workStart, swapStart, swapEnd, window_.vsync());
  else if (lastWorkStart_ >= 0)
    quality_->AfterPageFrame(1000.0 * (swapEnd - workStart), 1000.0 * (workStart - lastWorkStart_));
  lastWorkStart_ = workStart;
  pacer_.SwapEnded(swapEnd);
  return true;
}

int WindowLoop::Finish() {
  if (!started_) return rc_;
  started_ = false;
  eng::RenderSystem::Attach(engine_, nullptr);
  eng::Haptics::RemoveListener(rumble_);
  renderer_.Shutdown();
  input_.onFocus = nullptr;
  input_.onScreenshot = nullptr;
  input_.onToggleFullscreen = nullptr;
  return rc_;
}

}  // namespace app

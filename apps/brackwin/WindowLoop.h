#pragma once
// The window's frame loop, one frame a call. The desktop calls Frame() until it returns false;
// the web page's main loop calls it once a display refresh and stops when it returns false.
//
// A frame: the window's events, the wait for its turn (only on a desktop whose driver does not
// wait for the display), the engine's frame, which draws at its render step
// (eng::RenderSystem), the screenshots, the swap, and the render scale's step from what the
// frame's own work cost.
//
//   app::WindowLoop loop({engine, options, dataDir, contentDir, input, window, stop});
//   if (!loop.Start()) return 1;
//   while (loop.Frame()) {}
//   return loop.Finish();
#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/brackwin/CommandLine.h"
#include "apps/brackwin/FrameStats.h"
#include "apps/brackwin/LevelShots.h"
#include "eng/core/Engine.h"
#include "eng/platform/SdlInput.h"
#include "eng/platform/Window.h"
#include "eng/render/RenderScale.h"
#include "eng/render/Renderer.h"

namespace eng {
class SdlAudioMixer;
}

namespace app {

class ReplayRecorder;

struct LoopSetup {
  eng::Engine& engine;
  const Options& opt;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;  // the game's fonts come from there
  eng::SdlInput& input;
  eng::Window& window;
  const std::atomic<bool>& stop;       // a signal asked the program to end
  ReplayRecorder* recorder = nullptr;  // --record: the window's events, stick and clock go there
};

// The adaptive render scale's ladder: the world's scale steps between its floor and 1, and one
// step below the floor swaps the shadow map for blob shadows. Fed with what each frame's own work
// cost, never the wait for the display.
class RenderQuality {
 public:
  // `fixedScale` set: the scale stays there. `budgetMs`: the display's period.
  RenderQuality(eng::Renderer& renderer, bool adaptive, float fixedScale, double budgetMs);
  // A frame whose work began at `workStart` and ran up to `swapStart`, then swapped until
  // `swapEnd` (seconds). `swapWaits`: the swap blocks until the display takes the picture.
  void AfterSwap(double workStart, double swapStart, double swapEnd, bool swapWaits);
  // A web page's frame: its own work took `ownMs`, and it began `sinceLastMs` after the one
  // before. The wait for the display falls between frames and does not count; but the browser
  // draws the picture after the frame (the GPU's work is not in `ownMs`), so a frame that comes
  // a display period late or more counts as what the interval says.
  void AfterPageFrame(double ownMs, double sinceLastMs);

 private:
  void Step(double workMs);

  eng::Renderer& renderer_;
  bool adaptive_;
  float floorScale_;
  double budgetMs_;
  eng::AdaptiveRenderScale scaler_;
};

// Where a frame's work starts. With vsync the display period starts where the last swap let go,
// so the event polling before the frame counts as work; without it (software GL, some desktops)
// frames are paced to the display's rate by sleeping rather than spinning a core.
class FramePacer {
 public:
  // `periodSeconds` 0: no sleeping. `fromSwap`: the swap waits for the display, so a frame's
  // period starts where the last swap let go.
  FramePacer(double periodSeconds, bool fromSwap) : period_(periodSeconds), fromSwap_(fromSwap) {}
  // Sleeps out the rest of the period since the frame before began at `lastFrameAt`; returns the
  // moment the frame's own work starts.
  double WaitTurn(double lastFrameAt);
  void SwapEnded(double at) { lastSwapEnd_ = at; }
  // After a pause: the next frame's work starts when it runs.
  void Reset() { lastSwapEnd_ = -1; }

 private:
  double period_;
  bool fromSwap_;
  double lastSwapEnd_ = -1;
};

class WindowLoop {
 public:
  explicit WindowLoop(const LoopSetup& setup);
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  ~WindowLoop();

  // The renderer (attached to the engine's render step), the sound device, the controller's
  // rumble. False, with the reason on standard error, when the renderer cannot start or the
  // game's font cannot be loaded.
  bool Start();
  // Runs one frame; false once the loop is over (the window closed, the game quit, a signal, a
  // screenshot run's last frame).
  bool Frame();
  // Lets go of what Start took; the exit code (1 when a screenshot run could not save).
  int Finish();

 private:
  bool Over() const;
  void HandleEvents();
  void OpenSound();
  void OnFocus(bool focused);

  eng::Engine& engine_;
  const Options& opt_;
  std::filesystem::path dataDir_;
  std::filesystem::path contentDir_;
  eng::SdlInput& input_;
  eng::Window& window_;
  const std::atomic<bool>& stop_;
  ReplayRecorder* recorder_;

  const bool screenshotRun_;
  // A screenshot run or one saving each level's picture: a tool's run that plays on whatever the
  // desktop does (focus, pacing) and keeps nothing.
  const bool picturesRun_;
  // Besides those, a run the bot or an input script plays: nobody need be at the desktop, so the
  // focus going to another window neither pauses it nor lets go of its stick.
  const bool unattended_;
  const int64_t frameCount_;
  eng::Renderer renderer_;
  std::unique_ptr<RenderQuality> quality_;
  FramePacer pacer_;
  FrameStats stats_;
  std::unique_ptr<LevelShots> levelShots_;
  eng::SdlAudioMixer* mixer_ = nullptr;  // owned by the audio system once opened
  int rumble_ = -1;
  bool started_ = false;
  double lastWorkStart_ = -1;
  int loadsSeen_ = 0;  // scene loads the loop has trimmed the heap after
  bool screenshotWanted_ = false;
  int rc_ = 0;
  int64_t frames_ = 1;  // the boot frame ran already
  double lastFrameAt_ = 0;
  std::vector<eng::WindowEvent> events_;
};

}  // namespace app

#pragma once
// Boots the real game headless in a scratch data directory, as the program does.
#include <filesystem>
#include <memory>
#include <string>

#include "eng/core/Engine.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

class GameHarness {
 public:
  // `dataDir` empty: a fresh scratch directory (a first run).
  explicit GameHarness(std::filesystem::path dataDir = {}, uint64_t seed = 1);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  eng::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Runs frames until `done` holds or `maxFrames` ran; true when it held.
  template <class F>
  bool RunUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine_->Frame();
    }
    return done();
  }
  void Frames(int n) { engine_->RunFrames(n); }
  // The boot has reached the menu with the stored level's scene loaded behind it.
  bool MenuReady() const;
  bool BootToMenu(int maxFrames = 600) {
    return RunUntil([this] { return MenuReady(); }, maxFrames);
  }
  // Quits as the program does: quit steps, then a flush.
  void Quit();
  std::string ActiveSceneName() const;

 private:
  std::unique_ptr<TempDir> scratch_;
  std::filesystem::path dataDir_;
  std::unique_ptr<eng::Engine> engine_;
  bool quit_ = false;
};

}  // namespace testing_support

#pragma once
// Recording a run and playing it back headless.
//
// A recording holds what the run started from (the seed, the stored settings, the ad answer, the
// screen size, a hash of the game's content and of the level it began on) and, frame by frame,
// every input that reached the game: the window's events (touches, the mouse, keys, typed text,
// focus), the controller's stick and the frame's length on the real clock, and the actions of the
// bot or the input script (joystick values, clicks, keys, text, touches, ad answers). Once a
// second of game time it holds a check value of the simulation (the runner's, the girl's and
// every crowd member's position, bit for bit), and each game-over with its outcome.
//
// A replay boots the same game headless from the recorded settings in a scratch data folder,
// feeds the inputs at their frames in the same places of the frame, and stops at the first frame
// whose check differs. A text file, one entry a line:
//
//   brackwin-replay 1
//   seed 1 | clock virtual | clock real | screen 540 960 | ads grant | driver bot
//   content 5f0c... | level 3 91ab... | setting KEY TYPE VALUE
//   frame N dt 0.0167 | frame N event pointer 0 10 20 down | frame N pad 0.5 0
//   frame N axes bot 0.5 -0.2 | frame N do click Play | frame N check 1a2b... | frame N over won
//   end N
//
// Keys, names and texts are written with %XX for blanks, '%' and control bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/platform/Window.h"
#include "game/bot/InputScript.h"

namespace eng {
class Engine;
class SdlInput;
}  // namespace eng

namespace app {

// The simulation's check value: the runner's, the girl's and every crowd member's position.
uint64_t SimulationCheck();
// A hash of the level definitions and the build settings of `contentDir`, and of one level's.
uint64_t ContentHash(const std::filesystem::path& contentDir);
uint64_t LevelHash(const std::filesystem::path& contentDir, int levelIndex);

struct ReplayHeader {
  uint64_t seed = 1;
  bool realClock = false;
  int screenWidth = 0, screenHeight = 0;
  std::string ads = "grant";
  std::string driver = "none";  // bot | script | none: where the recorded actions came from
  uint64_t content = 0;
  int level = 1;  // the level the run began on, 1-based
  uint64_t levelHash = 0;
  struct Setting {
    std::string key, type, value;
  };
  std::vector<Setting> settings;
};

// What one frame of a recording holds.
struct ReplayFrame {
  std::optional<float> dt;  // the real clock's frame length
  std::vector<eng::WindowEvent> events;
  std::optional<std::pair<float, float>> pad;
  std::optional<std::pair<int, int>> size;
  struct Axes {
    std::string source;
    float h = 0, v = 0;
  };
  std::vector<Axes> axes;
  std::vector<game::InputAction> actions;
  std::optional<uint64_t> check;
  std::optional<bool> overWon;
  int checkLine = 0;
};

struct ReplayFile {
  ReplayHeader header;
  std::map<int64_t, ReplayFrame> frames;
  int64_t end = 0;
};

struct ReplayRead {
  std::optional<ReplayFile> file;
  std::string error;  // "LINE: what is wrong" when refused
};
ReplayRead ReadReplay(const std::string& text);

// Writes a recording as the run goes; the file is complete once Finish has run.
class ReplayRecorder {
 public:
  bool Open(const std::filesystem::path& path, std::string& why);
  void WriteHeader(const ReplayHeader& header);
  // Phase A: before the engine's frame `frame` (the window's events, stick and clock).
  void Event(int64_t frame, const eng::WindowEvent& e);
  void BeforeFrame(int64_t frame, float dt, float padH, float padV, int width, int height);
  // Phase B: an action the bot or the script carried out in frame `frame`.
  void Action(int64_t frame, const game::InputAction& a);
  // After the frame: the bot's or script's joystick values, the check once a second, game-overs.
  void AfterFrame(eng::Engine& engine);
  bool Finish(int64_t frame);

 private:
  void Line(const std::string& text);
  std::ofstream out_;
  std::map<std::string, std::pair<float, float>> axes_;
  float lastPadH_ = 0, lastPadV_ = 0;
  int lastWidth_ = -1, lastHeight_ = -1;
  int64_t lastSecond_ = 0;
  bool overShown_ = false;
};

// Replays phase B: sets the recorded joystick values and carries out the recorded actions in
// its Update, where the bot or the script did.
class ReplayPlayer : public eng::Component {
 public:
  ENG_COMPONENT(ReplayPlayer)
  void Update() override;
  const ReplayFile* file = nullptr;
  std::function<bool(const game::InputAction&)> run;  // carries out one action
};

// Whether the game-over screen shows now, and with a win.
bool GameOverShown(bool* won);

}  // namespace app

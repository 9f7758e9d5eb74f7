#pragma once
// The brackwin program's flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool printSettings = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  uint64_t seed = 1;
  int64_t frames = -1;  // -1: until told to quit
  bool autoplay = false;
  int runs = 12;
  bool autoplayHome = false;  // after a win the bot goes "Home", then "Play", instead of "Next"
  std::string ads = "grant";  // grant | close | fail | none
  std::optional<std::string> inputScript;
  std::optional<std::string> record;      // write the run's inputs and checks there
  std::optional<std::string> replay;      // play a recording back headless
  std::optional<std::string> openScreen;  // a screen to open once the menu is up
  // The window's own.
  std::optional<std::string> screenshot;  // render, write the last frame there as PNG, quit
  bool uncap = false;                     // no vsync: as many frames as the machine makes
  bool fullscreen = false;
  int windowWidth = 540, windowHeight = 960;  // the window's size in points at start
  bool printButtons = false;                  // at the end, the buttons a finger can reach and their rectangles
  bool stats = false;                         // frame rate and draw time in the log, once a second
  // The world's resolution as a fraction of the window's (0.25..1); unset: it adapts to hold the
  // display's rate in the window, and is 1 for a screenshot.
  std::optional<float> renderScale;
  bool printDrawnTexts = false;  // the UI texts of the last frame, at the end
  // A picture of each level's chase (and of the menu after a game over) in this folder, with the
  // virtual clock; each saved frame's world draws are printed.
  std::optional<std::string> screenshotEachLevel;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when the command line is refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app

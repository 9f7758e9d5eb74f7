#pragma once
// The brackwin program's flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  bool printSettings = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  uint64_t seed = 1;
  int64_t frames = -1;  // -1: until told to quit
  bool autoplay = false;
  int runs = 12;
  std::string ads = "grant";  // grant | close | fail | none
  std::optional<std::string> inputScript;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when the command line is refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app

#pragma once
// How a program starts the game: the player's program, the level tool, the tests and the
// benchmarks all boot through here.
#include <filesystem>

namespace eng {
class BuildSettings;
class Engine;
}  // namespace eng

namespace app {

// Whether the game's services may reach the network (the cross-promotion fetch at start). Tests,
// benchmarks and tool runs stay offline: their boot sees no promotion service address.
enum class Network { Offline, Online };

// The game's application identifier where its build settings do not name one.
inline constexpr const char* kApplicationIdentifier = "com.velmor.brackwin";
// The game's name as its window's caption shows it.
inline constexpr const char* kGameTitle = "Brackwin";

// Starts a game on `engine` as the program does: puts the game-wide statics back to their start
// values (a process may boot many times), gives the engine its application (identifier from the
// build settings, data in `dataDir`), registers the scenes and asks for the boot scene, which is
// built at the end of the next frame.
// `cacheDir` (the program's CacheFolder(); empty keeps nothing) is where what can be made again
// is kept between runs: the synthesised sounds, in its "sounds" folder.
void StartGame(eng::Engine& engine, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
               const eng::BuildSettings& build, Network network = Network::Offline,
               const std::filesystem::path& cacheDir = {});

// Where the programs keep what they can make again: $XDG_CACHE_HOME/brackwin, else
// ~/.cache/brackwin; empty without either.
std::filesystem::path CacheFolder();

}  // namespace app

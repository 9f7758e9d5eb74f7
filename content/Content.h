#pragma once
// Registers the game's scenes with the engine: the boot scene "Boot" and the twelve level scenes
// "Level 1" to "Level 12".
#include <filesystem>
#include <string>

namespace eng {
class Engine;
class FontLibrary;
class Scene;
}  // namespace eng

namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr int kLevelCount = 12;
inline constexpr int kCrashLayer = 6;
inline constexpr int kPlayerLayer = 7;

// Where the shipped content (build settings, level definitions, the font) lies from the folder
// that holds the programs: PREFIX/share/brackwin for PREFIX/bin/brackwin once installed. The
// build tree lays its programs' parent out the same way (build/share/brackwin is its content).
inline constexpr const char* kContentBesidePrograms = "share/brackwin";
// The content folder found from the running program's own path (/proc/self/exe): ../share/brackwin
// from its folder; "content" in the working folder where the program cannot name itself.
std::filesystem::path DefaultContentDir();

// The game's font, DejaVu Sans (regular and bold), from fonts/ in the content folder, as the
// fonts' default family. False (logged) when its regular face cannot be loaded: the game would
// draw no text.
bool RegisterFonts(eng::FontLibrary& fonts, const std::filesystem::path& contentDir);

void RegisterScenes(eng::Engine& engine, const std::filesystem::path& contentDir);

// Builds a level scene's manager and content (the builder of the scene "Level " + index + 1).
void BuildLevelScene(eng::Scene& scene, int levelIndex, const std::filesystem::path& contentDir);

// The level definition file of a level index.
std::filesystem::path LevelDefinitionPath(const std::filesystem::path& contentDir, int levelIndex);

}  // namespace content

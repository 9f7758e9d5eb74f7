#pragma once
// The game's synthesised sounds kept on disk between runs: making them is most of a start's work
// (the music above all), and they come out the same every time the same build makes them. One
// file, sounds-KEY.bin in the cache folder, where KEY names the build's way of making them (a
// hash of the sound sources and the compiler): another build's file is never read, and is
// removed when this build writes its own. A file that does not read back whole is made again.
#include <filesystem>
#include <optional>

#include "content/audio/GameAudio.h"

namespace content {

// The file of this build's sounds in `folder`.
std::filesystem::path SoundCacheFile(const std::filesystem::path& folder);

// The clips kept in `folder`; none (logged when a file was there but damaged) when there is no
// whole file of this build.
std::optional<GameClips> LoadSoundCache(const std::filesystem::path& folder);

// Keeps `clips` in `folder` (made when missing), replacing the file at once (written aside, then
// renamed), and removes other builds' files. False (logged) when it could not be written.
bool StoreSoundCache(const std::filesystem::path& folder, const GameClips& clips);

}  // namespace content

#pragma once
// Writes clips out as WAV files (16-bit PCM), so the sounds made in code can be listened to.
#include <filesystem>

#include "eng/audio/AudioClip.h"

namespace content {

// Writes `clip` to `path`. False, with a warning in the log, when the file cannot be written or
// the clip has no samples.
bool WriteWav(const eng::AudioClip& clip, const std::filesystem::path& path);

}  // namespace content

/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and writes it out in
 * one go. The small Put helpers append each value low byte first, as the format requires on any
 * machine.
 */
#include "content/audio/ClipWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "eng/core/Log.h"

namespace content {
namespace {

void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// Copies exactly four characters, without the closing zero; a shorter tag would read past its end.
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const eng::AudioClip& clip, const std::filesystem::path& path) {
  if (clip.silent()) {
    eng::Log::Warning("GameAudio: " + clip.name() + " has no samples to write");
    return false;
  }
  const auto channels = static_cast<uint16_t>(clip.channels());
  const auto rate = static_cast<uint32_t>(clip.frequency());
  // Two bytes for each 16-bit sample.
  const auto dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The size of what follows this field: the 44-byte header less its first 8 bytes, plus the data.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, channels);
  Put32(bytes, rate);
  // Bytes per second, then bytes per frame: mono at 48000 Hz gives 96000 and 2.
  Put32(bytes, rate * channels * 2);
  Put16(bytes, static_cast<uint16_t>(channels * 2));
  Put16(bytes, 16);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (float s : clip.samples()) {
    // Clamped first, as a louder sample would not fit in 16 bits; full scale becomes 32767 or
    // -32767.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    Put16(bytes, static_cast<uint16_t>(v));
  }
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    eng::Log::Warning("GameAudio: could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace content

/*
 * Stores each submission for inspection and counts newly started voices by their ids.
 */
#include "audio/NullAudioMixer.h"

#include <algorithm>

namespace eng {

void NullAudioMixer::Submit(const std::vector<AudioVoice>& voices) {
  voices_ = voices;
  const uint64_t before = newestSeen_;
  for (const AudioVoice& v : voices_) {
    // Compared with the mark from before this submission, as ids need not arrive in order: after
    // 2, the list 5, 3 counts both.
    if (v.voiceId <= before) continue;
    ++startedVoices_;
    newestSeen_ = std::max(newestSeen_, v.voiceId);
  }
  ++submissions_;
}

// The pointer leads into the stored list and is good only until the next Submit.
const AudioVoice* NullAudioMixer::FindClipVoice(uint64_t sourceId) const {
  for (const AudioVoice& v : voices_)
    if (v.sourceId == sourceId && !v.oneShot) return &v;
  return nullptr;
}

int NullAudioMixer::VoiceCount(uint64_t sourceId) const {
  int n = 0;
  for (const AudioVoice& v : voices_)
    if (v.sourceId == sourceId) ++n;
  return n;
}

}  // namespace eng

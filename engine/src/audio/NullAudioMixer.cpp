#include "audio/NullAudioMixer.h"

namespace eng {

void NullAudioMixer::Submit(const std::vector<AudioVoice>& voices) {
  voices_ = voices;
  for (const AudioVoice& v : voices_) seen_.insert(v.voiceId);
  ++submissions_;
}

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

#pragma once
// The mixer of headless runs: nothing is heard, but what would play is kept for inspection.
#include <cstdint>
#include <vector>

#include "eng/audio/AudioMixer.h"

namespace eng {

class NullAudioMixer final : public AudioMixer {
 public:
  void Submit(const std::vector<AudioVoice>& voices) override;

  // The voices of the last submission.
  const std::vector<AudioVoice>& voices() const { return voices_; }
  // The clip voice (not a one-shot) of a source in the last submission, or null.
  const AudioVoice* FindClipVoice(uint64_t sourceId) const;
  // Voices of a source in the last submission, one-shots included.
  int VoiceCount(uint64_t sourceId) const;
  // Distinct voice ids ever submitted: how many times something started sounding. Voice ids only
  // grow, so a voice is new when its id is past every id seen before: nothing is kept per voice,
  // and hours of play cost no memory.
  int64_t startedVoices() const { return startedVoices_; }
  int64_t submissions() const { return submissions_; }

 private:
  std::vector<AudioVoice> voices_;
  int64_t startedVoices_ = 0;
  uint64_t newestSeen_ = 0;  // voice ids start at 1
  int64_t submissions_ = 0;
};

}  // namespace eng

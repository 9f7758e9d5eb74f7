// The headless mixer counts what started sounding without keeping anything per voice: a long
// headless soak starts thousands of voices, and its memory must stay flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "audio/NullAudioMixer.h"

namespace {

// Bytes the allocator has handed out: glibc's count, or the one of other C libraries' mallinfo.
size_t HeapInUse() {
#if defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return static_cast<size_t>(mallinfo().uordblks);
#endif
}

TEST(NullAudioMixer, CountsStartedVoicesInMemoryThatDoesNotGrow) {
  eng::NullAudioMixer mixer;
  std::vector<eng::AudioVoice> voices(3);
  voices[0].voiceId = 1;  // a clip that goes on sounding
  voices[1].voiceId = 2;
  voices[2].voiceId = 3;
  mixer.Submit(voices);
  mixer.Submit(voices);
  EXPECT_EQ(mixer.startedVoices(), 3) << "a voice that goes on is counted once";

  const size_t before = HeapInUse();
  uint64_t next = 4;
  for (int i = 0; i < 200000; ++i) {
    voices.resize(2);
    voices[1].voiceId = next++;  // a one-shot after another, beside the clip
    mixer.Submit(voices);
  }
  EXPECT_EQ(mixer.startedVoices(), 3 + 200000) << "every one-shot started once";
  const size_t after = HeapInUse();
  EXPECT_LT(after > before ? after - before : 0, 64u * 1024) << "nothing is kept per voice";
}

}  // namespace

// The pieces the game's sounds are made from: the note and chord text, the levelling that keeps
// every sound under full scale, seamless loops, and the WAV files written for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/audio/ClipWav.h"
#include "content/audio/Music.h"
#include "content/audio/Synth.h"
#include "eng/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

using content::synth::Samples;

}  // namespace

TEST(Synth, NoteAndChordText) {
  using content::music::NoteEvent;
  // The number after the slash is a length in steps, not a fraction, and each event is start,
  // length, pitch. E5/2 gives {0, 2, 76}, the rest moves the start from 2 to 4, and C#5/4 then
  // ends at 8 where Bb4 begins. The bar line adds no time.
  const std::vector<NoteEvent> line = content::music::ParseLine("E5/2 r/2 C#5/4 | Bb4/8 A4/16");
  const std::vector<NoteEvent> want = {{0, 2, 76}, {4, 4, 73}, {8, 8, 70}, {16, 16, 69}};
  EXPECT_EQ(line, want) << "rests move time on; b after a letter is a flat, not the note B";

  struct Case {
    const char* name;
    std::vector<int> pitchClasses;
  };
  // Pitch classes count semitones from C, wrap at 12 and stay in chord order with the root first.
  // For Am that is 9, then 9 + 3 = 12 giving 0, then 9 + 7 = 16 giving 4.
  for (const Case& c : {Case{"C", {0, 4, 7}}, Case{"Am", {9, 0, 4}}, Case{"Bb", {10, 2, 5}}, Case{"C#m", {1, 4, 8}},
                        Case{"A7", {9, 1, 4, 7}}, Case{"Gm7", {7, 10, 2, 5}}})
    EXPECT_EQ(content::music::ParseChord(c.name), c.pitchClasses) << c.name;
}

TEST(Synth, MasterLevelsTheBodyAndRoundsOffPeaksUnderFullScale) {
  struct Case {
    const char* what;
    Samples in;
  };
  Samples sine(22050);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
  Samples spiked = sine;
  spiked[5000] = 40.f;  // one wild transient
  spiked[5001] = -40.f;
  Samples loud = sine;
  for (float& x : loud) x *= 100;
  // Master works in place, so the loop takes each case by non-const reference.
  for (Case& c : std::vector<Case>{{"a quiet tone", sine}, {"a lone spike", spiked}, {"far too loud", loud}}) {
    content::synth::Master(c.in, 0.7f);
    EXPECT_LT(content::synth::Peak(c.in), 1.f) << c.what;
    // Sample 1000 was made as 0.1 sin(50), so dividing by sin(50), about -0.26, recovers the
    // amplitude of the tone after levelling. It lies well away from the spike at 5000, which must
    // not drag the rest of the sound down.
    EXPECT_NEAR(c.in[1000] / std::sin(50.f), 0.7f, 0.02f) << c.what << ": the body sits at the level asked";
  }
  Samples silence(100, 0.f);
  content::synth::Master(silence, 0.7f);
  EXPECT_EQ(content::synth::Peak(silence), 0.f) << "silence stays silence, without dividing by zero";
}

TEST(Synth, CrossfadedNoiseLoopsWithoutAStep) {
  content::synth::Noise noise(3);
  content::synth::OnePole low;
  // Filtering keeps neighbouring samples close together, so a bad join would stand out; raw noise
  // jumps everywhere.
  low.SetCutoff(200);
  Samples s(22050);
  for (float& x : s) x = low.LowPass(noise.Next());
  // Kept because CrossfadeLoop shortens and changes s in place.
  const Samples before = s;
  content::synth::CrossfadeLoop(s, 0.1f);
  ASSERT_EQ(s.size(), before.size() - content::synth::Frames(0.1f));
  // The join now carries on exactly as the original sound carried on past the loop's end.
  EXPECT_EQ(s.front(), before[s.size()]);
  // The largest step within the finished loop is the measure, as noise has no fixed step size to
  // compare with.
  float largest = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) largest = std::max(largest, std::fabs(s[i + 1] - s[i]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largest) << "no step at the join larger than inside the sound";
}

TEST(Synth, WavFileHoldsTheClip) {
  testing_support::TempDir dir;
  const auto clip = eng::AudioClip::FromSamples("Tone", {0.f, 0.5f, -1.f, 2.f}, 22050);
  ASSERT_TRUE(content::WriteWav(*clip, dir.Path() / "tone.wav"));
  std::ifstream file(dir.Path() / "tone.wav", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A 44-byte header, then four mono samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 2 * 4);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // WAV numbers are little-endian: 22050 is 0x5622, stored as 0x22, 0x56. Going through uint8_t
  // stops a negative char from spreading its sign bits over the high byte.
  auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  auto s16 = [&](size_t at) { return static_cast<int16_t>(u16(at)); };
  EXPECT_EQ(u16(22), 1) << "mono";
  EXPECT_EQ(u16(24) | u16(26) << 16, 22050) << "its sample rate";
  // 0.5 x 32767 is 16383.5, which rounds up to 16384.
  EXPECT_EQ(s16(44 + 2), 16384) << "half scale";
  // Full scale is 32767 in both directions, so -1 does not become -32768.
  EXPECT_EQ(s16(44 + 4), -32767);
  EXPECT_EQ(s16(44 + 6), 32767) << "beyond full scale is held at full scale";

  eng::Log::SetEcho(false);
  EXPECT_FALSE(content::WriteWav(*clip, dir.Path() / "no" / "such" / "folder.wav"));
  // The folder exists here, so it is the silent clip itself that is refused.
  EXPECT_FALSE(content::WriteWav(*eng::AudioClip::Silent("Quiet", 1), dir.Path() / "quiet.wav"));
  eng::Log::SetEcho(true);
}

// The shipped sounds, measured since nobody listens in a test: every clip sounds and never
// clips, loops join without a jump, the music lands on its beat, and the calls are pitched as
// the voices they stand for. With BRACKWIN_SOUND_DIR set, every clip is also written there as a
// WAV file for a person to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/audio/ClipWav.h"
#include "content/audio/GameAudio.h"
#include "content/audio/Sounds.h"

namespace {

using eng::AudioClipPtr;
using Samples = std::vector<float>;

const content::GameClips& C() { return content::Clips(); }

float PeakOf(const Samples& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

double Energy(const Samples& s, double from, double seconds, int rate) {
  const auto n = static_cast<int64_t>(s.size());
  const auto first = static_cast<int64_t>(from * rate);
  const auto count = static_cast<int64_t>(seconds * rate);
  double e = 0;
  for (int64_t i = 0; i < count; ++i) {
    const float x = s[static_cast<size_t>((first + i) % n)];
    e += static_cast<double>(x) * x;
  }
  return e / static_cast<double>(count);
}

// The pitch of a voice: the median, over the clearly periodic 40 ms windows, of the first lag
// whose normalised autocorrelation comes near the window's best (so an octave below is not
// taken for the pitch). Zero when fewer than three windows are voiced.
float VoicePitch(const eng::AudioClip& clip) {
  const Samples& s = clip.samples();
  const int rate = clip.frequency();
  const size_t window = static_cast<size_t>(0.04 * rate), hop = static_cast<size_t>(0.015 * rate);
  const size_t minLag = static_cast<size_t>(rate / 1000), maxLag = static_cast<size_t>(rate / 70);
  std::vector<float> found;
  for (size_t start = 0; start + window + maxLag < s.size(); start += hop) {
    std::vector<double> r(maxLag + 1, 0);
    double best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (size_t i = 0; i < window; ++i) {
        const double a = s[start + i], b = s[start + i + lag];
        xy += a * b;
        xx += a * a;
        yy += b * b;
      }
      r[lag] = xx > 1e-9 && yy > 1e-9 ? xy / std::sqrt(xx * yy) : 0;
      best = std::max(best, r[lag]);
    }
    if (best < 0.75) continue;
    size_t lag = minLag;
    // The first peak that comes within a tenth of the best.
    while (lag < maxLag && !(r[lag] >= 0.9 * best && r[lag] >= r[lag + 1])) ++lag;
    found.push_back(static_cast<float>(rate) / static_cast<float>(lag));
  }
  if (found.size() < 3) return 0;
  std::nth_element(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(found.size() / 2), found.end());
  return found[found.size() / 2];
}

// The loudness envelope in 10 ms steps.
std::vector<float> Envelope(const Samples& s, int rate) {
  const size_t step = static_cast<size_t>(rate / 100);
  std::vector<float> env;
  for (size_t i = 0; i + step <= s.size(); i += step) {
    double e = 0;
    for (size_t j = i; j < i + step; ++j) e += static_cast<double>(s[j]) * s[j];
    env.push_back(static_cast<float>(std::sqrt(e / static_cast<double>(step))));
  }
  return env;
}

float Correlation(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 1.f;
}

}  // namespace

TEST(GameAudio, EveryClipIsAudibleUnclippedAndSmall) {
  size_t bytes = 0;
  std::set<std::string> names;
  for (const AudioClipPtr& clip : content::AllClips(C())) {
    ASSERT_NE(clip, nullptr);
    const Samples& s = clip->samples();
    EXPECT_TRUE(names.insert(clip->name()).second) << clip->name() << " is named once";
    EXPECT_EQ(clip->channels(), 1) << clip->name();
    EXPECT_EQ(clip->frequency(), 22050) << clip->name();
    const float peak = PeakOf(s);
    EXPECT_LT(peak, 1.f) << clip->name() << " clips";
    EXPECT_GT(peak, 0.3f) << clip->name() << " is too quiet to hear over the music";
    for (float x : s) ASSERT_TRUE(std::isfinite(x)) << clip->name() << " holds a non-number";
    bytes += s.size() * sizeof(float);
  }
  EXPECT_LT(bytes, 8u << 20) << "the whole set stays well under 10 MB";
}

TEST(GameAudio, LoopsJoinWithoutAJump) {
  for (const AudioClipPtr& clip : {C().menuBg, C().gamePlayBg1, C().gamePlayBg2, C().truckEngine, C().cameraClicks}) {
    const Samples& s = clip->samples();
    ASSERT_GT(s.size(), 1000u) << clip->name();
    // A click is a step that stands out from what the sound was doing just before: the step
    // across the join may be no larger than the largest of the 10 ms leading up to it.
    const size_t before = static_cast<size_t>(clip->frequency() / 100);
    float largest = 0;
    for (size_t i = s.size() - 1 - before; i + 1 < s.size(); ++i)
      largest = std::max(largest, std::fabs(s[i + 1] - s[i]));
    const float join = std::fabs(s.front() - s.back());
    EXPECT_LE(join, std::max(largest, 1e-4f)) << clip->name() << " clicks at its loop point";
  }
}

TEST(GameAudio, MusicLastsWholeBarsAndHitsTheBeat) {
  struct Case {
    AudioClipPtr clip;
    float bpm;
  };
  std::set<float> tempos;
  for (const Case& c : {Case{C().menuBg, C().menuBpm}, Case{C().gamePlayBg1, C().gamePlayBg1Bpm},
                        Case{C().gamePlayBg2, C().gamePlayBg2Bpm}}) {
    const std::string& name = c.clip->name();
    ASSERT_GT(c.bpm, 0) << name;
    tempos.insert(c.bpm);
    const double beat = 60.0 / c.bpm;
    const double beats = c.clip->length() / beat;
    EXPECT_NEAR(beats, 4 * std::round(beats / 4), 2.0 / 22050 / beat) << name << " ends on a bar line";
    EXPECT_GE(beats, 32) << name << " is a piece, not a riff";

    const Samples& s = c.clip->samples();
    double onBeat = 0, offBeat = 0;
    for (int b = 0; b < static_cast<int>(std::round(beats)); ++b) {
      onBeat += Energy(s, b * beat, 0.05, 22050);
      offBeat += Energy(s, (b + 0.5) * beat, 0.05, 22050);
    }
    EXPECT_GT(onBeat, 1.5 * offBeat) << name << " has its weight on the beat";
  }
  EXPECT_EQ(tempos.size(), 3u) << "each theme has its own tempo";
  EXPECT_LT(C().menuBpm, C().gamePlayBg1Bpm) << "the menu is the relaxed one";
}

TEST(GameAudio, CallsArePitchedAsTheirVoices) {
  struct Case {
    const char* who;
    std::vector<AudioClipPtr> clips;
    float low, high;  // Hz
  };
  std::vector<AudioClipPtr> copVoices;
  for (const AudioClipPtr& clip : C().copDistress)
    if (clip->name() != "CopWhistle") copVoices.push_back(clip);
  ASSERT_EQ(copVoices.size() + 1, C().copDistress.size()) << "the police have a whistle among their calls";
  const Case cases[] = {
      {"her cries", C().femaleDistress, 280, 750},
      {"the chasers' shouts", C().maleDistress, 110, 300},
      {"the police", copVoices, 90, 260},
      {"the laugh", {C().playerLaugh}, 120, 300},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.clips.empty()) << c.who;
    for (const AudioClipPtr& clip : c.clips) {
      const float f0 = VoicePitch(*clip);
      EXPECT_GE(f0, c.low) << clip->name() << " in " << c.who;
      EXPECT_LE(f0, c.high) << clip->name() << " in " << c.who;
      EXPECT_GT(clip->length(), 0.3f) << clip->name();
      EXPECT_LT(clip->length(), 1.5f) << clip->name() << " a call is short";
    }
  }
}

TEST(GameAudio, TheWhistleShrillsAboveEveryVoice) {
  AudioClipPtr whistle;
  for (const AudioClipPtr& clip : C().copDistress)
    if (clip->name() == "CopWhistle") whistle = clip;
  ASSERT_NE(whistle, nullptr);
  // Zero crossings over its loud part count its tone.
  const Samples& s = whistle->samples();
  const float peak = PeakOf(s);
  int crossings = 0;
  size_t loud = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (std::fabs(s[i]) < 0.05f * peak && std::fabs(s[i - 1]) < 0.05f * peak) continue;
    ++loud;
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  const float hz = 0.5f * static_cast<float>(crossings) * 22050.f / static_cast<float>(loud);
  EXPECT_GT(hz, 2000) << "a whistle, not a voice";
  EXPECT_LT(hz, 4000);
}

TEST(GameAudio, VariantsOfACallDifferFromEachOther) {
  for (const auto* list : {&C().femaleDistress, &C().maleDistress, &C().copDistress}) {
    ASSERT_GE(list->size(), 3u) << "several variants, so a chase does not repeat one cry";
    for (size_t i = 0; i < list->size(); ++i)
      for (size_t j = i + 1; j < list->size(); ++j) {
        const eng::AudioClip& a = *(*list)[i];
        const eng::AudioClip& b = *(*list)[j];
        EXPECT_LT(Correlation(Envelope(a.samples(), 22050), Envelope(b.samples(), 22050)), 0.95f)
            << a.name() << " and " << b.name() << " sound alike";
      }
  }
}

TEST(GameAudio, SynthesisRepeatsItselfExactly) {
  const std::vector<content::NamedSound> first = content::MakeMaleCalls();
  const std::vector<content::NamedSound> again = content::MakeMaleCalls();
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].samples, again[i].samples) << first[i].name;
  EXPECT_EQ(content::MakeTruckEngine(), content::MakeTruckEngine());
}

// Not a check: with BRACKWIN_SOUND_DIR set, every clip is written there to be listened to.
TEST(GameAudio, WritesEveryClipForListeningWhenAsked) {
  const char* dir = std::getenv("BRACKWIN_SOUND_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "set BRACKWIN_SOUND_DIR to a folder to get the clips as WAV files";
  std::filesystem::create_directories(dir);
  for (const AudioClipPtr& clip : content::AllClips(C()))
    EXPECT_TRUE(content::WriteWav(*clip, std::filesystem::path(dir) / (clip->name() + ".wav"))) << clip->name();
}

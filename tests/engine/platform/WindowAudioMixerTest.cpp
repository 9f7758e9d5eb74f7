// The window's mixer (SdlAudioMixer) without a sound device: Mix is called the way the device's
// thread calls it, and the samples are read back.
// needs: window
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "eng/audio/SdlAudioMixer.h"
#include "eng/core/Log.h"

using namespace eng;

namespace {

constexpr int kRate = 48000;

// A clip whose every sample is `value`: its output shows the gains alone.
AudioClipPtr Constant(float value, int frames, int channels = 1, int rate = kRate) {
  return AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames * channels), value), rate,
                                channels);
}

// A clip whose sample k is k * step: its output shows where the cursor is.
AudioClipPtr Ramp(int frames, int rate, float step) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k) s[static_cast<size_t>(k)] = static_cast<float>(k) * step;
  return AudioClip::FromSamples("ramp", std::move(s), rate);
}

AudioVoice Voice(uint64_t id, AudioClipPtr clip, float gain = 1, float pan = 0) {
  AudioVoice v;
  v.voiceId = id;
  v.sourceId = id;
  v.clip = std::move(clip);
  v.gain = gain;
  v.pan = pan;
  return v;
}

struct Mixed {
  std::vector<float> samples;
  float L(int frame) const { return samples[2 * static_cast<size_t>(frame)]; }
  float R(int frame) const { return samples[2 * static_cast<size_t>(frame) + 1]; }
};

struct WindowAudioMixerTest : ::testing::Test {
  SdlAudioMixer mixer{kRate};
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Mixed Mix(int frames) {
    Mixed m;
    m.samples.assign(2 * static_cast<size_t>(frames), 99.f);  // the mixer overwrites, never adds to old data
    mixer.Mix(m.samples.data(), frames);
    return m;
  }
};

TEST_F(WindowAudioMixerTest, GainAndPanSetEachSide) {
  struct Case {
    float gain, pan, left, right;
  };
  const Case cases[] = {
      {1, 0, 0.5f, 0.5f},       // the centre: full gain on both sides
      {1, 1, 0, 0.5f},          // hard right
      {1, -0.5f, 0.5f, 0.25f},  // half left: the right side fades
      {0.5f, 0.25f, 0.1875f, 0.25f},
      {1, 7, 0, 0.5f},  // pans beyond the range are the rim
  };
  for (const Case& c : cases) {
    SdlAudioMixer fresh(kRate);
    fresh.Submit({Voice(1, Constant(0.5f, 4800), c.gain, c.pan)});
    Mixed m;
    m.samples.resize(128);
    fresh.Mix(m.samples.data(), 64);
    EXPECT_NEAR(m.L(63), c.left, 1e-5f) << "gain " << c.gain << " pan " << c.pan;
    EXPECT_NEAR(m.R(63), c.right, 1e-5f) << "gain " << c.gain << " pan " << c.pan;
    EXPECT_NEAR(m.L(0), c.left, 1e-5f) << "a new voice starts at its gain, without a glide";
  }
}

TEST_F(WindowAudioMixerTest, AGainChangeGlidesOverOneBuffer) {
  AudioClipPtr clip = Constant(1, 48000);
  mixer.Submit({Voice(1, clip, 1)});
  Mix(100);
  mixer.Submit({Voice(1, clip, 0)});
  Mixed m = Mix(100);
  EXPECT_GT(m.L(0), 0.95f) << "the glide starts from the old gain";
  EXPECT_NEAR(m.L(49), 0.5f, 0.02f) << "halfway down in the middle of the buffer";
  EXPECT_NEAR(m.L(99), 0.f, 1e-5f) << "at the new gain by the buffer's end";
  EXPECT_NEAR(Mix(10).L(5), 0.f, 1e-6f);
}

TEST_F(WindowAudioMixerTest, TheCursorStartsAtTheSubmittedPositionAndFollowsRateAndPitch) {
  struct Case {
    int clipRate;
    float pitch;
    double afterOneBuffer;  // seconds into the clip after 480 device frames
  };
  // A clip of another rate at pitch 1 still plays in real time: the cursor counts clip seconds.
  const Case cases[] = {{kRate, 1, 0.51}, {kRate / 2, 1, 0.51}, {kRate, 2, 0.52}, {kRate, 0, 0.5}};
  uint64_t id = 1;
  for (const Case& c : cases) {
    // One second of a ramp from 0 to 1: the sample value is the clip time.
    AudioVoice v = Voice(id, Ramp(c.clipRate, c.clipRate, 1.f / static_cast<float>(c.clipRate)));
    v.position = 0.5f;
    v.pitch = c.pitch;
    mixer.Submit({v});
    Mixed m = Mix(480);
    EXPECT_NEAR(m.L(0), 0.5f, 1e-4f) << "the first sample is the one at 0.5 s";
    EXPECT_NEAR(mixer.VoicePosition(id), c.afterOneBuffer, 1e-6) << "clip rate " << c.clipRate << " pitch " << c.pitch;
    mixer.Submit({});
    Mix(SdlAudioMixer::kFadeFrames + 1);
    mixer.Submit({});
    ++id;
  }
}

TEST_F(WindowAudioMixerTest, HalfwayBetweenSamplesIsInterpolated) {
  AudioVoice v = Voice(1, Ramp(1000, kRate / 2, 1.f / 1000.f));
  mixer.Submit({v});
  Mixed m = Mix(8);
  EXPECT_NEAR(m.L(1), 0.0005f, 1e-6f) << "device frame 1 lies halfway between clip frames 0 and 1";
  EXPECT_NEAR(m.L(6), 0.003f, 1e-6f);
}

TEST_F(WindowAudioMixerTest, LoopsWrapAndOneShotsRunOutWithoutStartingOver) {
  AudioVoice loop = Voice(1, Constant(0.25f, 100));
  loop.loop = true;
  AudioVoice once = Voice(2, Constant(0.5f, 100));
  once.oneShot = true;
  mixer.Submit({loop, once});
  Mixed m = Mix(250);
  EXPECT_NEAR(m.L(99), 0.75f, 1e-5f) << "both sound in the first 100 frames";
  EXPECT_NEAR(m.L(100), 0.25f, 1e-5f) << "the one-shot ran out; the loop goes on";
  EXPECT_NEAR(m.L(249), 0.25f, 1e-5f);
  EXPECT_NEAR(mixer.VoicePosition(1), 50.0 / kRate, 1e-9) << "the loop wrapped to frame 50";

  // The audio system keeps submitting the one-shot until its own clock sees the end.
  mixer.Submit({loop, once});
  EXPECT_NEAR(Mix(10).L(0), 0.25f, 1e-5f) << "a voice that ran out never starts over under the same id";
  EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(WindowAudioMixerTest, AStoppedVoiceFadesOutThenGoes) {
  AudioVoice v = Voice(1, Constant(1, 48000));
  v.loop = true;
  mixer.Submit({v});
  Mix(64);
  mixer.Submit({});
  EXPECT_EQ(mixer.activeVoices(), 1) << "still fading";
  Mixed m = Mix(SdlAudioMixer::kFadeFrames + 16);
  EXPECT_GT(m.L(0), 0.9f) << "the fade starts at the voice's gain, without a click";
  EXPECT_LT(m.L(SdlAudioMixer::kFadeFrames / 2), 0.6f);
  EXPECT_GT(m.L(SdlAudioMixer::kFadeFrames / 2), 0.4f);
  EXPECT_EQ(m.L(SdlAudioMixer::kFadeFrames + 1), 0.f) << "silent once the fade is over";
  mixer.Submit({});
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_LT(mixer.VoicePosition(1), 0) << "forgotten at the next submission";
}

TEST_F(WindowAudioMixerTest, StereoClipsKeepTheirSidesAndSilentClipsSoundNothing) {
  std::vector<float> lr;
  for (int k = 0; k < 100; ++k) {
    lr.push_back(0.2f);
    lr.push_back(-0.4f);
  }
  mixer.Submit(
      {Voice(1, AudioClip::FromSamples("stereo", lr, kRate, 2)), Voice(2, AudioClip::Silent("silence", 1.f, kRate))});
  Mixed m = Mix(50);
  EXPECT_NEAR(m.L(10), 0.2f, 1e-6f);
  EXPECT_NEAR(m.R(10), -0.4f, 1e-6f);
  EXPECT_NEAR(mixer.VoicePosition(2), 50.0 / kRate, 1e-9) << "a silent clip still keeps time";
}

TEST_F(WindowAudioMixerTest, VolumeMuteAndTheLimitApplyOverTheWholeMix) {
  AudioVoice a = Voice(1, Constant(0.8f, 48000));
  AudioVoice b = Voice(2, Constant(0.8f, 48000));
  mixer.Submit({a, b});
  Mixed m = Mix(16);
  EXPECT_NEAR(m.L(8), SdlAudioMixer::kLimiterCeiling, 1e-5f) << "a sum above full scale is brought under the ceiling";

  mixer.SetVolume(0.25f);
  Mix(16);         // the glide to the new volume
  Mix(kRate / 2);  // and the limiter's letting go
  EXPECT_NEAR(Mix(16).L(8), 0.4f, 1e-5f);
  mixer.SetMute(true);
  Mix(16);
  EXPECT_EQ(Mix(16).L(8), 0.f);
  EXPECT_EQ(mixer.activeVoices(), 2) << "muting keeps the voices running";
  mixer.SetMute(false);
  mixer.SetVolume(3);
  EXPECT_EQ(mixer.volume(), 1.f) << "volume is kept within 0..1";
}

// Voices over the music: two loud tones that together pass full scale are limited on the master
// bus, smoothly: the mix stays under the ceiling, almost never sits at it (as a clipped wave
// would), and a quiet stretch after them plays at its own level again.
TEST_F(WindowAudioMixerTest, OverlappingVoicesAreLimitedNotClipped) {
  auto tone = [](float hz, float amplitude, int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k) s[static_cast<size_t>(k)] = amplitude * std::sin(6.2831853f * hz * k / kRate);
    return AudioClip::FromSamples("tone", std::move(s), kRate);
  };
  mixer.Submit({Voice(1, tone(220, 0.7f, kRate)), Voice(2, tone(330, 0.7f, kRate))});
  const Mixed loud = Mix(kRate / 2);
  float peak = 0;
  int atCeiling = 0;
  for (float v : loud.samples) {
    peak = std::max(peak, std::fabs(v));
    if (std::fabs(v) > SdlAudioMixer::kLimiterCeiling - 1e-4f) ++atCeiling;
  }
  EXPECT_LE(peak, SdlAudioMixer::kLimiterCeiling + 1e-6f);
  EXPECT_GT(peak, 0.9f) << "loud still";
  EXPECT_LT(atCeiling, static_cast<int>(loud.samples.size() / 100)) << "no flat tops";

  mixer.Submit({Voice(3, Constant(0.3f, 2 * kRate))});
  Mix(kRate / 2);
  EXPECT_NEAR(Mix(16).L(8), 0.3f, 1e-3f) << "a quiet voice alone plays at its level once the limiter lets go";
}

TEST_F(WindowAudioMixerTest, VoicesWithoutAClipAreSkipped) {
  AudioVoice v = Voice(1, nullptr);
  mixer.Submit({v});
  EXPECT_EQ(mixer.activeVoices(), 0);
  Mixed m = Mix(8);
  EXPECT_EQ(std::accumulate(m.samples.begin(), m.samples.end(), 0.f), 0.f);
}

}  // namespace

// A 16-bit clip keeps each sample to the nearest 1/32767 within full scale, reads back as floats,
// and mixes like the float clip it was made from: interpolated, looped and mixed in stereo alike.
TEST_F(WindowAudioMixerTest, SixteenBitClipsKeepTheirSamplesAndMixAsFloatsDo) {
  const std::vector<float> in = {0.f, 0.5f, -0.25f, 1.f, -1.f, 1.5f, -2.f, 1e-5f};
  AudioClipPtr clip = AudioClip::FromSamples16("packed", in, kRate, 2);
  EXPECT_EQ(clip->frames(), 4);
  EXPECT_TRUE(clip->floatSamples().empty());
  ASSERT_EQ(clip->samples16().size(), in.size());
  const std::vector<float> back = clip->samples();
  ASSERT_EQ(back.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i)
    EXPECT_NEAR(back[i], std::clamp(in[i], -1.f, 1.f), 0.5f / 32767.f) << "sample " << i;
  EXPECT_EQ(clip->samples16()[5], 32767) << "beyond full scale is held at it";
  EXPECT_EQ(clip->samples16()[6], -32767);
  EXPECT_FALSE(clip->silent());

  // The same ramp as floats and as 16 bits, at another rate and looping: the outputs agree to
  // the 16-bit step.
  std::vector<float> ramp(300);
  for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = std::sin(static_cast<float>(k) * 0.05f) * 0.8f;
  AudioVoice a = Voice(1, AudioClip::FromSamples("float", ramp, kRate / 2), 0.7f, -0.3f);
  a.loop = true;
  mixer.Submit({a});
  const Mixed expected = Mix(900);
  mixer.Submit({});
  Mix(SdlAudioMixer::kFadeFrames + 1);
  mixer.Submit({});
  AudioVoice b = Voice(2, AudioClip::FromSamples16("packed", ramp, kRate / 2), 0.7f, -0.3f);
  b.loop = true;
  mixer.Submit({b});
  const Mixed got = Mix(900);
  for (int f = 0; f < 900; f += 7) {
    ASSERT_NEAR(got.L(f), expected.L(f), 2.f / 32767.f) << "frame " << f;
    ASSERT_NEAR(got.R(f), expected.R(f), 2.f / 32767.f) << "frame " << f;
  }
  EXPECT_GT(std::fabs(got.L(899)), 0.f) << "still sounding after the loop wrapped";
}

// Playing a source: start, real-time position, loop, end, pause, one-shots, mute, enabling.
#include <gtest/gtest.h>

#include "eng/audio/AudioClip.h"
#include "eng/core/GameObject.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace eng;
using audio_test::AudioFixture;
using audio_test::kFrame;

TEST(AudioClip, SilentAndSampledClipsKnowTheirLength) {
  AudioClipPtr silent = AudioClip::Silent("hush", 1.5f, 22050, 2);
  EXPECT_EQ(silent->name(), "hush");
  EXPECT_FLOAT_EQ(silent->length(), 1.5f);
  // 1.5 s at 22050 frames per second is 33075. The two channels don't double it, since a frame
  // holds one sample for each channel.
  EXPECT_EQ(silent->frames(), 33075);
  EXPECT_TRUE(silent->silent());
  EXPECT_FLOAT_EQ(AudioClip::Silent("neg", -2)->length(), 0.f) << "a negative length is no length";

  AudioClipPtr tone = AudioClip::FromSamples("tone", std::vector<float>(8000, 0.5f), 8000, 2);
  EXPECT_EQ(tone->frames(), 4000) << "two samples per stereo frame";
  // 4000 frames at 8000 per second are half a second; dividing the raw sample count by the rate
  // would give a full one.
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  EXPECT_EQ(tone->channels(), 2);
  EXPECT_FALSE(tone->silent());
}

TEST_F(AudioFixture, PlayStartsAtZeroAndAdvancesInRealTimeFromTheNextFrame) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  EXPECT_FALSE(s.playOnAwake()) << "sources wait to be played";
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  engine.Frame();
  EXPECT_FLOAT_EQ(s.time(), 0.f) << "a sound started during a frame is heard from its start";
  ASSERT_NE(ClipVoice(s), nullptr);
  EXPECT_FLOAT_EQ(ClipVoice(s)->position, 0.f);

  // The frame that started the clip added nothing, so these 30 frames are the first to advance it.
  engine.RunFrames(30);
  EXPECT_NEAR(s.time(), 30 * kFrame, 1e-5f);
  Time::SetTimeScale(0);
  engine.RunFrames(30);
  EXPECT_NEAR(s.time(), 60 * kFrame, 1e-5f) << "a paused game does not hold the sound";
  Time::SetTimeScale(0.5f);
  s.SetPitch(2);
  // The clip stood at 60 frames' worth, and 30 frames at pitch 2 add 60 more. If the time scale of
  // 0.5 counted too, the total would be 90.
  engine.RunFrames(30);
  EXPECT_NEAR(s.time(), 120 * kFrame, 1e-4f) << "pitch speeds the position, the time scale does not";
  ASSERT_NE(ClipVoice(s), nullptr);
  EXPECT_FLOAT_EQ(ClipVoice(s)->position, s.time());
  EXPECT_FLOAT_EQ(ClipVoice(s)->pitch, 2.f);
}

TEST_F(AudioFixture, ClipThatDoesNotLoopStopsByItselfAtItsEnd) {
  AudioSource& s = MakeSource(AudioClip::Silent("hit", 0.5f));
  s.Play();
  engine.Frame();  // started
  // The starting frame leaves the position at 0, so 29 more bring it to 29/60 = 0.483 s and the
  // next one to 0.5 s.
  engine.RunFrames(29);
  EXPECT_TRUE(s.isPlaying()) << "29 frames are short of half a second";
  EXPECT_NE(ClipVoice(s), nullptr);
  engine.Frame();
  EXPECT_FALSE(s.isPlaying()) << "the 30th frame reaches the end";
  EXPECT_FLOAT_EQ(s.time(), 0.f) << "the position returns to the start";
  EXPECT_EQ(ClipVoice(s), nullptr) << "the mixer no longer hears it";
}

TEST_F(AudioFixture, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource& s = MakeSource(AudioClip::Silent("loop", 0.25f));
  s.SetLoop(true);
  s.Play();
  engine.Frame();
  // 20 frames are 0.333 s, past the end at 0.25 s. The overshoot of 0.083 s is kept as the new
  // position, so a loop loses no time at the wrap.
  engine.RunFrames(20);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 20 * kFrame - 0.25f, 1e-4f);
  ASSERT_NE(ClipVoice(s), nullptr);
  EXPECT_TRUE(ClipVoice(s)->loop);
}

TEST_F(AudioFixture, StopPauseAndPlayAgain) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  s.Play();
  // One frame starts the clip and ten advance it, so it is paused at 10/60 s, a position that
  // can't be mistaken for a reset.
  engine.RunFrames(11);
  const uint64_t firstVoice = ClipVoice(s)->voiceId;

  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  const float held = s.time();
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(s.time(), held) << "a paused clip holds its place";
  EXPECT_EQ(ClipVoice(s), nullptr) << "nothing sounds while paused";

  s.UnPause();
  // The first frame after UnPause submits the held position without advancing it, just as a fresh
  // start does; the frame after that moves on.
  engine.Frame();
  ASSERT_NE(ClipVoice(s), nullptr);
  EXPECT_FLOAT_EQ(ClipVoice(s)->position, held) << "resumes where it was";
  EXPECT_NE(ClipVoice(s)->voiceId, firstVoice) << "the backend sees a resumed voice as a new one";
  engine.Frame();
  EXPECT_NEAR(s.time(), held + kFrame, 1e-5f);

  const uint64_t resumedVoice = ClipVoice(s)->voiceId;
  s.Play();
  engine.Frame();
  EXPECT_FLOAT_EQ(s.time(), 0.f) << "Play on a playing source starts it over";
  EXPECT_NE(ClipVoice(s)->voiceId, resumedVoice);

  engine.RunFrames(5);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  // Stop changes the source at once, but the mixer is read only after a frame has submitted the
  // new set of voices.
  engine.Frame();
  EXPECT_EQ(mixer->VoiceCount(s.sourceId()), 0);
}

TEST_F(AudioFixture, SeekingAndSwitchingClips) {
  AudioClipPtr menu = AudioClip::Silent("menu", 10), game = AudioClip::Silent("game", 2);
  AudioSource& s = MakeSource(menu);
  s.Play();
  engine.RunFrames(3);
  // The mixer gets exactly 4 after the next frame, not 4 + 1/60: the frame that follows a seek
  // doesn't advance the clip.
  s.SetTime(4);
  engine.Frame();
  EXPECT_FLOAT_EQ(ClipVoice(s)->position, 4.f) << "a seek is heard at the new place";
  s.SetTime(50);
  EXPECT_FLOAT_EQ(s.time(), 10.f) << "clamped into the clip";

  s.SetClip(game);
  EXPECT_FALSE(s.isPlaying()) << "another clip stops the one that played";
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  s.SetClip(game);
  s.Play();
  // This time the clip is playing, so a SetClip that stopped the source without comparing the
  // clips would be caught here.
  s.SetClip(game);
  EXPECT_TRUE(s.isPlaying()) << "setting the same clip again changes nothing";
}

TEST_F(AudioFixture, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  s.SetVolume(0.8f);
  s.Play();
  engine.RunFrames(10);
  const float before = s.time();
  s.PlayOneShot(AudioClip::Silent("click", 0.1f), 0.5f);
  s.PlayOneShot(AudioClip::Silent("click", 0.1f), 0.5f);
  engine.Frame();
  EXPECT_EQ(s.oneShotCount(), 2) << "one-shots overlap";
  // One voice for the clip and one for each one-shot, all under the same source id.
  EXPECT_EQ(mixer->VoiceCount(s.sourceId()), 3);
  EXPECT_NEAR(s.time(), before + kFrame, 1e-5f) << "the clip goes on untouched";
  for (const AudioVoice& v : mixer->voices())
    if (v.oneShot) {
      // 0.8 * 0.5 = 0.4. The scale applies to the one-shot alone and leaves the clip's gain as it
      // was.
      EXPECT_FLOAT_EQ(v.gain, 0.4f) << "source volume times the one-shot's scale";
      EXPECT_FALSE(v.loop);
    }
  // The frame before this started the one-shots at position 0, so six more bring them to 0.1 s,
  // which is their end.
  engine.RunFrames(6);
  EXPECT_EQ(s.oneShotCount(), 0) << "0.1 s one-shots end after six frames";
  EXPECT_TRUE(s.isPlaying());
  // The same voices were submitted over many frames, yet each counts once, as long as it keeps its
  // voice id.
  EXPECT_EQ(mixer->startedVoices(), 3) << "the clip and two one-shots started";

  AudioSource& bare = MakeSource(nullptr, "Bare");
  bare.PlayOneShot(AudioClip::Silent("click", 0.1f));
  EXPECT_TRUE(bare.isPlaying()) << "a one-shot alone makes the source sound";
  bare.Stop();
  EXPECT_FALSE(bare.isPlaying()) << "Stop ends one-shots too";
  EXPECT_EQ(bare.oneShotCount(), 0);
}

TEST_F(AudioFixture, MuteSilencesButKeepsTime) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  s.SetVolume(0.6f);
  s.Play();
  s.SetMute(true);
  // The first of the 11 frames starts the clip, which leaves ten that advance it.
  engine.RunFrames(11);
  EXPECT_NEAR(s.time(), 10 * kFrame, 1e-5f) << "a muted clip still advances";
  ASSERT_NE(ClipVoice(s), nullptr);
  EXPECT_FLOAT_EQ(ClipVoice(s)->gain, 0.f);
  s.SetMute(false);
  engine.Frame();
  EXPECT_FLOAT_EQ(ClipVoice(s)->gain, 0.6f);

  AudioSystem& audio = AudioSystem::Get();
  audio.SetMasterVolume(0.5f);
  // 0.6 * 0.5 = 0.3. Gains are worked out anew for each frame, so a change of master volume also
  // reaches voices already sounding.
  engine.Frame();
  EXPECT_FLOAT_EQ(ClipVoice(s)->gain, 0.3f) << "master volume scales every voice";
  audio.SetMasterMute(true);
  engine.Frame();
  EXPECT_FLOAT_EQ(ClipVoice(s)->gain, 0.f);
  EXPECT_TRUE(s.isPlaying()) << "master mute leaves sources playing";
}

TEST_F(AudioFixture, SettingsAreClampedToTheirRanges) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 1));
  struct Case {
    float in, volume, pitch, blend;
  };
  // One input goes to three settings: volume and spatial blend are held to 0..1, pitch to 0..3. So
  // 1.5 passes unchanged only as a pitch, and 9 ends as 1, 3 and 1.
  for (Case c : {Case{1.5f, 1, 1.5f, 1}, Case{-0.2f, 0, 0, 0}, Case{0.6f, 0.6f, 0.6f, 0.6f}, Case{9, 1, 3, 1}}) {
    s.SetVolume(c.in);
    s.SetPitch(c.in);
    s.SetSpatialBlend(c.in);
    EXPECT_FLOAT_EQ(s.volume(), c.volume) << c.in;
    EXPECT_FLOAT_EQ(s.pitch(), c.pitch) << c.in;
    EXPECT_FLOAT_EQ(s.spatialBlend(), c.blend) << c.in;
  }
  // A fade in steps of 0.1 must land where plain float arithmetic lands.
  s.SetVolume(1);
  // The result is compared exactly, not within a tolerance, so the setter has to store the float
  // it is given. Rounding or storing in coarser steps would break the equality.
  for (int i = 0; i < 5; ++i) s.SetVolume(s.volume() - 0.1f);
  EXPECT_EQ(s.volume(), 1.f - 0.1f - 0.1f - 0.1f - 0.1f - 0.1f);
}

TEST_F(AudioFixture, OnlyActiveEnabledSourcesPlay) {
  LogCapture log;
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  s.SetPlayOnAwake(true);
  s.Play();
  engine.RunFrames(5);
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying()) << "deactivating stops the sound";
  engine.Frame();
  EXPECT_EQ(mixer->VoiceCount(s.sourceId()), 0);

  s.Play();
  EXPECT_FALSE(s.isPlaying()) << "an inactive source cannot play";
  EXPECT_TRUE(log.ContainsSubstring("disabled audio source"));

  // isPlaying is read with no frame in between, so the activation itself must start the clip. It
  // starts from 0, not from where deactivation cut it off.
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying()) << "play on awake starts it on every activation";
  EXPECT_FLOAT_EQ(s.time(), 0.f);

  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  Destroy(&s.gameObject());
  // Destroy takes effect at the end of a frame, so the count is read after one has run.
  engine.Frame();
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0) << "a destroyed source leaves the system";
}

TEST_F(AudioFixture, CopiesTakeTheSettingsNotThePlayback) {
  AudioSource& s = MakeSource(AudioClip::Silent("music", 10));
  s.SetVolume(0.3f);
  s.SetLoop(true);
  s.SetSpatialBlend(1);
  s.Play();
  engine.RunFrames(5);
  // The original is 4/60 s into its clip when it is copied, so playback state carried over would
  // show in isPlaying or time. The clip is shared by pointer, while the source id must differ,
  // since voices are looked up by it.
  GameObject& copy = Instantiate(s.gameObject());
  AudioSource* c = copy.GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip(), s.clip());
  EXPECT_FLOAT_EQ(c->volume(), 0.3f);
  EXPECT_TRUE(c->loop());
  EXPECT_FLOAT_EQ(c->spatialBlend(), 1.f);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_FLOAT_EQ(c->time(), 0.f);
  EXPECT_NE(c->sourceId(), s.sourceId());
}

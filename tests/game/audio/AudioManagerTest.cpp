// The audio manager: the music switch under the sound option, the fade, the distress calls, the
// one-shot objects and their lifetime, the random clip player, and the shipped clips.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "eng/audio/AudioSource.h"
#include "eng/audio/AudioSystem.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource3D.h"
#include "game/audio/PlayRandomAudioClip.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"

using namespace game;

namespace {

// Tests divide seconds by this to get frame counts, so it has to match the step that one
// engine.Frame() advances by. The cast to int rounds down, so tests keep their checks some frames
// away from a clip's end.
constexpr float kFrame = 1.f / 60.f;

// The boot scene's audio manager object, with silent stand-ins for the clips so each test can
// tell them apart by name and length.
struct AudioManagerTest : ::testing::Test {
  eng::Engine engine;
  // Both pointers are borrowed from the object built in SetUp, which the engine's scene holds.
  // Don't keep them past the engine.
  AudioManager* audio = nullptr;
  eng::AudioSource* bg = nullptr;

  void SetUp() override {
    eng::Log::SetEcho(false);
    GlobalClass::ResetToDefaults();
    engine.scenes().Register("Boot", [](eng::Scene&) {});
    engine.scenes().LoadScene("Boot");
    engine.Frame();
    eng::GameObject& go = eng::GameObject::Create("AudioManager");
    content::BuildAudioManager(engine, go);
    audio = go.GetComponent<AudioManager>();
    bg = audio->BgSource.get();
    audio->menuBg = eng::AudioClip::Silent("menu", 8);
    audio->gamePlayBg1 = eng::AudioClip::Silent("play1", 8);
    audio->gamePlayBg2 = eng::AudioClip::Silent("play2", 8);
    audio->touchDownClip = eng::AudioClip::Silent("click", 0.5f);
    audio->obstacleHit = eng::AudioClip::Silent("hit", 0.25f);
  }
  // The hooks and the sound option are static and outlive the engine. Left set, they would lead
  // the next test to a manager that is gone, or start it with the sound off.
  void TearDown() override {
    PlayerControl::ResetHooks();
    GirlCharacter::femaleDistressClip = nullptr;
    GlobalClass::ResetToDefaults();
    eng::Log::SetEcho(true);
  }
  // Skips objects already marked destroyed, which may still be in the scene's list, so the count
  // is of one-shots still alive.
  int OneShots() {
    int n = 0;
    for (eng::GameObject* go : engine.scenes().ActiveScene()->AllObjects())
      if (go->name() == AudioSource3D::kOneShotName && !go->isDestroyed()) ++n;
    return n;
  }
  // A source that has a clip but is not running also reads "stopped". A test that cares which
  // track is set while silent has to look at the clip itself.
  std::string Playing() const { return bg->isPlaying() && bg->clip() ? bg->clip()->name() : "stopped"; }
};

}  // namespace

TEST_F(AudioManagerTest, MusicFollowsTheGameAtItsVolumesAndLoops) {
  ASSERT_NE(bg, nullptr) << "the music source is the manager's own";
  EXPECT_EQ(AudioManager::Instance(), audio);
  audio->OnMenuLoad();
  EXPECT_EQ(Playing(), "menu");
  EXPECT_FLOAT_EQ(bg->volume(), 1.f);
  EXPECT_TRUE(bg->loop());
  audio->OnGamePlayLoad(false);
  EXPECT_EQ(Playing(), "play1");
  EXPECT_FLOAT_EQ(bg->volume(), 0.6f);
  audio->OnGamePlayLoad(true);
  EXPECT_EQ(Playing(), "play2");
  // The intended volume is kept apart from the source's own, so it survives muting: with the sound
  // off the source is at 0, and applying the option later brings back 0.6.
  EXPECT_FLOAT_EQ(audio->currBGVol, 0.6f);
}

TEST_F(AudioManagerTest, SoundOffLeavesTheTrackStoppedAtZeroUntilTheNextApply) {
  GlobalClass::SoundVoulme = 0;
  audio->OnGamePlayLoad(false);
  EXPECT_EQ(bg->clip()->name(), "play1") << "the track is set";
  EXPECT_FALSE(bg->isPlaying());
  EXPECT_FLOAT_EQ(bg->volume(), 0.f);
  // Setting the option does not touch the source by itself; PlayMuteBG carries it over. Here it
  // has to start a stopped track as well as restore its volume.
  GlobalClass::SoundVoulme = 1;
  audio->PlayMuteBG();
  EXPECT_EQ(Playing(), "play1");
  EXPECT_FLOAT_EQ(bg->volume(), 0.6f);
}

TEST_F(AudioManagerTest, ApplyingTheOptionToAPlayingTrackDoesNotRestartIt) {
  audio->OnMenuLoad();
  // About one second into an 8 second clip: far enough from 0 for a restart to show, and too early
  // for the loop to wrap the time.
  engine.RunFrames(60);
  const float at = bg->time();
  ASSERT_GT(at, 0.9f);
  // A volume set by hand proves that PlayMuteBG really writes it, back to the menu's 1.
  bg->SetVolume(0.3f);
  audio->PlayMuteBG();
  EXPECT_FLOAT_EQ(bg->volume(), 1.f);
  EXPECT_FLOAT_EQ(bg->time(), at) << "the track goes on where it was";
}

TEST_F(AudioManagerTest, FadeLowersByATenthAFrameToZeroAndTheNextSwitchRestores) {
  // Each step takes 0.1 off in float. From 0.6, six steps leave a tiny remainder above 0, so the
  // seventh is the one that reaches it. From 1.0 the rounding falls the other way and ten are
  // enough. Changing how the volume is stepped can shift these counts.
  struct Case {
    bool gameplay;
    int steps;  // the step on which the volume reaches 0, counting the one at the call
  };
  for (Case c : {Case{false, 10}, Case{true, 7}}) {
    // The second pass starts with the music already faded to 0, so its count of 7 also shows that
    // the switch put the volume back to 0.6.
    if (c.gameplay) audio->OnGamePlayLoad(false);
    else audio->OnMenuLoad();
    audio->FadeOutBg();
    int step = 1;
    // The cap keeps a fade that never reaches 0 from hanging the test; the step count then fails
    // below.
    while (bg->volume() > 0 && step < 20) {
      engine.Frame();
      ++step;
    }
    EXPECT_EQ(step, c.steps) << (c.gameplay ? "from 0.6" : "from 1.0");
    EXPECT_TRUE(bg->isPlaying()) << "the music plays on, silently";
  }
  audio->OnMenuLoad();
  EXPECT_EQ(Playing(), "menu");
  EXPECT_FLOAT_EQ(bg->volume(), 1.f);
}

TEST_F(AudioManagerTest, TwoFadesLowerTwiceAFrame) {
  audio->OnMenuLoad();
  audio->FadeOutBg();
  audio->FadeOutBg();
  EXPECT_NEAR(bg->volume(), 0.8f, 1e-5f);
  engine.Frame();
  EXPECT_NEAR(bg->volume(), 0.6f, 1e-5f);
}

TEST_F(AudioManagerTest, ClickIsAOneShotObjectThatLivesForItsClipEvenWhenSilent) {
  GlobalClass::SoundVoulme = 0;
  audio->PlayMouseClickSound();
  ASSERT_EQ(OneShots(), 1);
  // The pointer is good only until the object's lifetime runs out, so everything about the source
  // is checked before the frames below.
  eng::AudioSource* click = engine.FindObject(AudioSource3D::kOneShotName)->GetComponent<eng::AudioSource>();
  EXPECT_FLOAT_EQ(click->volume(), 0.f) << "the sound option mutes it";
  EXPECT_FLOAT_EQ(click->spatialBlend(), 0.f);
  EXPECT_EQ(click->clip()->name(), "click");
  EXPECT_TRUE(click->isPlaying());
  eng::Time::SetTimeScale(0);  // a paused game neither keeps nor cuts it
  // The clip lasts 0.5 s. This stops at about 0.45 s, and the next run goes on to about 0.55 s, so
  // the object has to vanish between the two even with scaled time standing still.
  engine.RunFrames(static_cast<int>(0.45f / kFrame));
  EXPECT_EQ(OneShots(), 1) << "still there before the clip's end";
  engine.RunFrames(static_cast<int>(0.1f / kFrame));
  EXPECT_EQ(OneShots(), 0) << "gone after the clip's length";
}

TEST_F(AudioManagerTest, OneShotsPlainPositionalAndFromTheTemplate) {
  eng::AudioSource* flat = AudioSource3D::PlayClip2D(eng::AudioClip::Silent("a", 1), 0.5f);
  eng::AudioSource* placed = AudioSource3D::PlayClip3DAtPoint(eng::AudioClip::Silent("b", 1), {1, 2, 3}, 0.7f);
  ASSERT_TRUE(flat && placed);
  EXPECT_EQ(flat->gameObject().transform().position(), eng::Vector3::Zero());
  EXPECT_FLOAT_EQ(placed->spatialBlend(), 1.f);
  EXPECT_EQ(placed->gameObject().transform().position(), (eng::Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(placed->volume(), 0.7f);

  // This path copies a template instead of building a bare object, so the copy is looked up by the
  // template's id. FindObject gives null once the copy is gone, so the template itself is not what
  // it finds.
  audio->PlayObsHitAtPos({4, 0, 5});
  eng::GameObject* hit = engine.FindObject(content::kOneShotTemplateId);
  ASSERT_NE(hit, nullptr) << "a copy of the positional template";
  eng::AudioSource* src = hit->GetComponent<eng::AudioSource>();
  EXPECT_EQ(src->clip()->name(), "hit");
  EXPECT_FLOAT_EQ(src->spatialBlend(), 1.f) << "the template's set-up";
  EXPECT_FLOAT_EQ(src->volume(), 1.f);
  EXPECT_EQ(hit->transform().position(), (eng::Vector3{4, 0, 5}));
  // About 0.35 s for a 0.25 s clip. The pointers hit and src must not be used after this.
  engine.RunFrames(static_cast<int>(0.35f / kFrame));
  EXPECT_EQ(engine.FindObject(content::kOneShotTemplateId), nullptr) << "the hit lasts its clip";

  // The capture has to exist before the call, or the warning would be missed.
  eng::LogCapture log;
  EXPECT_EQ(AudioSource3D::PlayClip2D(nullptr, 1), nullptr) << "nothing to play, no object";
  EXPECT_TRUE(log.ContainsSubstring("without a clip"));
}

TEST_F(AudioManagerTest, DistressCallsComeFromTheirOwnLists) {
  std::set<std::string> female, male, cop;
  // The clips are drawn at random, so 60 draws make a missed one very unlikely: with five clips
  // drawn evenly, about 1 run in 130,000. The sets hold names, so two clips in a list sharing a
  // name would also fail the size checks.
  for (int i = 0; i < 60; ++i) {
    female.insert(audio->GetFemaleDistressClip()->name());
    male.insert(audio->GetMaleDistressClip()->name());
    cop.insert(audio->GetCopDistressClip()->name());
  }
  EXPECT_EQ(female.size(), audio->femaleDistress.size()) << "every clip of the list comes up";
  EXPECT_EQ(male.size(), audio->maleDistress.size());
  EXPECT_EQ(cop.size(), audio->copDistress.size());
  for (const std::string& n : female) EXPECT_EQ(n.rfind("Female", 0), 0u) << n;
  for (const std::string& n : cop) EXPECT_EQ(n.rfind("Cop", 0), 0u) << n;
  audio->maleDistress.clear();
  EXPECT_EQ(audio->GetMaleDistressClip(), nullptr) << "an empty list gives nothing rather than failing";
}

// The test wires nothing itself; the hooks were set while SetUp built the manager. Index 0 asks
// for the first clip of the list, and a negative index must still yield one.
TEST_F(AudioManagerTest, BootWiresTheCharactersHooksToTheManager) {
  ASSERT_TRUE(GirlCharacter::femaleDistressClip);
  EXPECT_EQ(GirlCharacter::femaleDistressClip(0), audio->femaleDistress.front()) << "her first cry at the lift";
  EXPECT_NE(GirlCharacter::femaleDistressClip(-1), nullptr);
  ASSERT_TRUE(PlayerControl::hooks.fadeOutBg);
  audio->OnMenuLoad();
  PlayerControl::hooks.fadeOutBg();
  // One step of the fade, taken at the call with no frame run.
  EXPECT_NEAR(bg->volume(), 0.9f, 1e-5f);
}

TEST_F(AudioManagerTest, RandomClipPlaysEachTimeItsObjectTurnsActive) {
  eng::GameObject& go = eng::GameObject::Create("Crier");
  eng::AudioSource& src = go.AddComponent<eng::AudioSource>();
  PlayRandomAudioClip& r = go.AddComponent<PlayRandomAudioClip>();
  r.audioSource = eng::Ref<eng::AudioSource>(src);
  r.audioClips = {eng::AudioClip::Silent("one", 1), eng::AudioClip::Silent("two", 1)};
  GlobalClass::SoundVoulme = 0;  // not its business
  std::set<std::string> heard;
  for (int i = 0; i < 20; ++i) {
    // The object has to go inactive first, since it is the change to active that plays a clip.
    // With even picks, 20 rounds would miss one of the two clips about once in 500,000 runs.
    go.SetActive(false);
    go.SetActive(true);
    ASSERT_TRUE(src.isPlaying());
    heard.insert(src.clip()->name());
  }
  EXPECT_EQ(heard, (std::set<std::string>{"one", "two"}));
}

// Needs no engine: the clips come from one shared set. The fixture above swaps the manager's own
// pointers and leaves this set as it is.
TEST(GameClips, EveryClipSoundsAndHasItsLength) {
  const content::GameClips& c = content::Clips();
  EXPECT_EQ(&c, &content::Clips()) << "made once";
  std::vector<eng::AudioClipPtr> all = {c.menuBg, c.gamePlayBg1, c.gamePlayBg2, c.touchDown, c.obstacleHit};
  for (auto* list : {&c.femaleDistress, &c.maleDistress, &c.copDistress}) {
    EXPECT_FALSE(list->empty());
    all.insert(all.end(), list->begin(), list->end());
  }
  for (const eng::AudioClipPtr& clip : all) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->silent()) << clip->name();
    float peak = 0;
    // The peak is the largest sample by size, whatever its sign, and 1 is full scale.
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f) << clip->name() << " is audible";
    EXPECT_LE(peak, 1.f) << clip->name() << " does not clip";
  }
  EXPECT_GT(c.menuBg->length(), 5.f) << "music loops run for seconds";
  EXPECT_LT(c.touchDown->length(), 0.2f) << "a click is short";
  EXPECT_LT(c.obstacleHit->length(), 1.f);
}

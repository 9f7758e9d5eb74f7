/*
 * Makes the game's sounds into clips once per run and wires them into the scene's audio objects.
 * Clips() is the way in: its first call loads the set from the cache folder or has MakeClips
 * synthesise it, and later calls return that same set. BuildAudioManager takes its clips from
 * there, adds the audio components and sets static hooks through which the player and the girl
 * reach the current manager.
 */
#include "content/audio/GameAudio.h"

#include <future>
#include <optional>
#include <string>

#include "content/audio/Music.h"
#include "content/audio/SoundCache.h"
#include "content/audio/Sounds.h"
#include "content/audio/Synth.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource3D.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"

namespace content {
namespace {

// Kept as 16-bit samples, half the memory of the floats they are made as; the floats go here.
eng::AudioClipPtr ToClip(const std::string& name, synth::Samples samples) {
  return eng::AudioClip::FromSamples16(name, samples, synth::kRate);
}

// Keeps the order of the sounds, which matters for the female calls: the first one has a special
// use below.
std::vector<eng::AudioClipPtr> ToClips(std::vector<NamedSound> sounds) {
  std::vector<eng::AudioClipPtr> clips;
  for (NamedSound& s : sounds) clips.push_back(ToClip(s.name, std::move(s.samples)));
  return clips;
}

// A web page without threads (no cross-origin isolation) makes the loops one after the other.
constexpr std::launch kLoopJobs =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    // Starts a thread at once, where deferred would wait for get() and run on the calling thread.
    std::launch::async;
#endif

// The order of the short sounds is free. Without threads the three loops are only made at the
// get() calls near the end, after everything else.
GameClips MakeClips() {
  GameClips c;
  // The loops are most of the work and share nothing, so they are made side by side while this
  // thread makes the short sounds.
  std::future<MusicLoop> menuJob = std::async(kLoopJobs, MakeMenuTheme);
  std::future<MusicLoop> play1Job = std::async(kLoopJobs, MakeGamePlayTheme1);
  std::future<MusicLoop> play2Job = std::async(kLoopJobs, MakeGamePlayTheme2);
  c.touchDown = ToClip("Click", MakeClick());
  c.obstacleHit = ToClip("ObstacleHit", MakeHit());
  c.femaleDistress = ToClips(MakeFemaleCalls());
  c.maleDistress = ToClips(MakeMaleCalls());
  c.copDistress = ToClips(MakeCopCalls());
  c.playerLaugh = ToClip("PlayerLaugh", MakeLaugh());
  c.truckEngine = ToClip("TruckEngine", MakeTruckEngine());
  c.cameraClicks = ToClip("CameraClicks", MakeCameraClicks());
  c.rotor = ToClip("Rotor", MakeRotor());
  c.footsteps = ToClips(MakeFootsteps());
  c.winJingle = ToClip("WinJingle", MakeWinJingle());
  c.lossJingle = ToClip("LossJingle", MakeLossJingle());
  // Each get() waits for its loop and can be called just once; an exception thrown while making
  // the loop comes out here.
  MusicLoop menu = menuJob.get();
  MusicLoop play1 = play1Job.get();
  MusicLoop play2 = play2Job.get();
  c.menuBpm = menu.bpm;
  c.gamePlayBg1Bpm = play1.bpm;
  c.gamePlayBg2Bpm = play2.bpm;
  c.menuBg = ToClip("MenuBg", std::move(menu.samples));
  c.gamePlayBg1 = ToClip("GamePlayBg1", std::move(play1.samples));
  c.gamePlayBg2 = ToClip("GamePlayBg2", std::move(play2.samples));
  return c;
}

// Looks only at the root objects of the template scene; gives the first with this id, or null.
eng::GameObject* FindTemplate(eng::Engine& engine, std::string_view id) {
  for (eng::GameObject* go : engine.scenes().TemplateScene().GetRootGameObjects())
    if (go->name() == id) return go;
  return nullptr;
}

}  // namespace

// A flat list of the clips, without the tempos: 26 entries for a set from MakeClips. A clip added
// to GameClips must be added here by hand, or users of this list miss it.
std::vector<eng::AudioClipPtr> AllClips(const GameClips& c) {
  std::vector<eng::AudioClipPtr> all = {c.menuBg, c.gamePlayBg1, c.gamePlayBg2, c.touchDown, c.obstacleHit};
  for (const auto* list : {&c.femaleDistress, &c.maleDistress, &c.copDistress})
    all.insert(all.end(), list->begin(), list->end());
  all.insert(all.end(), {c.playerLaugh, c.truckEngine, c.cameraClicks, c.rotor, c.winJingle, c.lossJingle});
  all.insert(all.end(), c.footsteps.begin(), c.footsteps.end());
  return all;
}

// Only the first call's folder counts, since the static is built once; later calls ignore theirs.
// A caller that wants the cache must therefore come before any call with another folder. Threads
// arriving during the build wait for it.
const GameClips& Clips(const std::filesystem::path& cacheFolder) {
  static const GameClips clips = [&cacheFolder] {
    // An empty folder means no cache, neither read nor written.
    if (cacheFolder.empty()) return MakeClips();
    // The move is needed because the set sits inside the optional and would otherwise be copied.
    if (std::optional<GameClips> kept = LoadSoundCache(cacheFolder)) return std::move(*kept);
    GameClips made = MakeClips();
    StoreSoundCache(cacheFolder, made);
    return made;
  }();
  return clips;
}

eng::GameObject& MakeOneShotTemplate(eng::Engine& engine) {
  // Makes repeated calls harmless: the template is created once and then found by its id.
  if (eng::GameObject* existing = FindTemplate(engine, kOneShotTemplateId)) return *existing;
  eng::GameObject& root = eng::GameObject::Create(kOneShotTemplateId, &engine.scenes().TemplateScene());
  eng::AudioSource& source = root.AddComponent<eng::AudioSource>();
  source.SetSpatialBlend(1);
  // Heard in full over a few track pieces, fading beyond.
  source.SetDistances(5, 60);
  return root;
}

void BuildAudioManager(eng::Engine& engine, eng::GameObject& go) {
  go.AddComponent<eng::AudioSource>();
  go.AddComponent<game::AudioSource3D>().audioPrefab = eng::Ref<eng::GameObject>(MakeOneShotTemplate(engine));
  game::AudioManager& audio = go.AddComponent<game::AudioManager>();
  // If nothing has asked for the clips yet, the whole set is loaded or made here, which can take a
  // while. Clips not assigned below, such as the rotor and the footsteps, are still reached
  // through Clips().
  const GameClips& c = Clips();
  audio.menuBg = c.menuBg;
  audio.gamePlayBg1 = c.gamePlayBg1;
  audio.gamePlayBg2 = c.gamePlayBg2;
  audio.touchDownClip = c.touchDown;
  audio.obstacleHit = c.obstacleHit;
  audio.femaleDistress = c.femaleDistress;
  audio.maleDistress = c.maleDistress;
  audio.copDistress = c.copDistress;
  audio.winJingle = c.winJingle;
  audio.loseJingle = c.lossJingle;

  // The hooks are static and can outlive this manager, so they look up the instance on each call
  // instead of capturing the reference, and do nothing or return null when there is none.
  game::PlayerControl::hooks.fadeOutBg = [] {
    if (game::AudioManager* a = game::AudioManager::Instance()) a->FadeOutBg();
  };
  // Index 0 is her first cry at the lift; any other index asks for a random one.
  game::GirlCharacter::femaleDistressClip = [](int index) -> eng::AudioClipPtr {
    game::AudioManager* a = game::AudioManager::Instance();
    if (!a) return nullptr;
    // An empty list gives null, as front() on it would be undefined.
    if (index == 0) return a->femaleDistress.empty() ? nullptr : a->femaleDistress.front();
    return a->GetFemaleDistressClip();
  };
}

}  // namespace content

#pragma once
// The game's sounds, synthesised in code: the three music loops, the button click, the obstacle
// hit, the distress calls, the runner's laugh, the truck's engine and the camera men's shutters;
// the template of positional one-shots; and the set-up of the boot scene's audio manager object.
#include <filesystem>
#include <vector>

#include "eng/audio/AudioClip.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

struct GameClips {
  eng::AudioClipPtr menuBg;
  eng::AudioClipPtr gamePlayBg1;
  eng::AudioClipPtr gamePlayBg2;
  eng::AudioClipPtr touchDown;
  eng::AudioClipPtr obstacleHit;
  std::vector<eng::AudioClipPtr> femaleDistress;
  std::vector<eng::AudioClipPtr> maleDistress;
  std::vector<eng::AudioClipPtr> copDistress;
  // For the templates' own sources: the player's laugh, the truck's engine (a loop) and the
  // camera man's shutters (a loop).
  eng::AudioClipPtr playerLaugh;
  eng::AudioClipPtr truckEngine;
  eng::AudioClipPtr cameraClicks;
  // The helicopter's rotor (a loop), the runner's steps, and the game-over screen's two tunes.
  eng::AudioClipPtr rotor;
  std::vector<eng::AudioClipPtr> footsteps;
  eng::AudioClipPtr winJingle;
  eng::AudioClipPtr lossJingle;
  // The tempo each music loop is written at; every loop lasts whole bars of four beats.
  float menuBpm = 0;
  float gamePlayBg1Bpm = 0;
  float gamePlayBg2Bpm = 0;
};

// Every clip of `c`, music first.
std::vector<eng::AudioClipPtr> AllClips(const GameClips& c);

// Made on the first call and shared afterwards (clips never change once made); the music loops
// are made on worker threads meanwhile. The synthesis uses its own noise, never the engine's
// random numbers, so a seeded run repeats whatever sounds. With a `cacheFolder` (the first call's
// counts) the clips are read from it when it holds this build's, else made and kept there
// (content/audio/SoundCache.h); without one every process makes them.
const GameClips& Clips(const std::filesystem::path& cacheFolder = {});

inline constexpr const char* kOneShotTemplateId = "OneShotAudio3D";
// The positional one-shot template, made once per engine in its template store.
eng::GameObject& MakeOneShotTemplate(eng::Engine& engine);

// Gives `go` the music source, the one-shot maker and the audio manager with every clip, and
// points the characters' sound hooks (music fade, the carried character's cries) at the manager.
void BuildAudioManager(eng::Engine& engine, eng::GameObject& go);

}  // namespace content

#include "content/audio/GameAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSource3D.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"

namespace content {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

using Samples = std::vector<float>;

Samples Silence(float seconds) { return Samples(static_cast<size_t>(seconds * kRate + 0.5f), 0.f); }

// A small fixed-seed noise source: the engine's generator stays untouched.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.f - 1.f;
  }
};

// A tone with a few odd harmonics (a soft square when `brightness` is high, a sine at 0).
float Voice(float phase, float brightness) {
  float s = std::sin(phase);
  s += brightness * std::sin(3 * phase) / 3;
  s += brightness * brightness * std::sin(5 * phase) / 5;
  return s;
}

// Adds a note: a quick attack and an exponential decay.
void Note(Samples& out, float start, float length, float freq, float gain, float brightness, float decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float attack = std::min(1.f, t / 0.005f);
    const float release = std::min(1.f, (length - t) / 0.01f);
    out[first + i] += gain * attack * release * std::exp(-decay * t) * Voice(kTwoPi * freq * t, brightness);
  }
}

void Drum(Samples& out, float start, float length, float freq, float noiseGain, float gain, Noise& noise) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  float phase = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = std::exp(-t * 6 / length);
    // The body's pitch falls, as a struck skin does.
    phase += kTwoPi * freq * (1 + 2 * std::exp(-t * 40)) / kRate;
    out[first + i] += gain * env * ((1 - noiseGain) * std::sin(phase) + noiseGain * noise.Next());
  }
}

float Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

struct LoopStyle {
  float bpm;
  int bars;                   // of four beats
  std::vector<int> chords;    // root note of each bar's chord, repeated over the bars
  bool minor;
  int stepsPerBeat;           // arpeggio speed
  float brightness;
  bool drums;
  uint32_t seed;
};

eng::AudioClipPtr MusicLoop(const std::string& name, const LoopStyle& s) {
  const float beat = 60.f / s.bpm;
  const float step = beat / static_cast<float>(s.stepsPerBeat);
  Samples out = Silence(beat * 4 * static_cast<float>(s.bars));
  Noise noise{s.seed};
  const int third = s.minor ? 3 : 4;
  for (int bar = 0; bar < s.bars; ++bar) {
    const int root = s.chords[static_cast<size_t>(bar) % s.chords.size()];
    const float barStart = static_cast<float>(bar) * 4 * beat;
    const int arp[] = {0, third, 7, 12, 7, third};
    for (int i = 0; i < 4 * s.stepsPerBeat; ++i) {
      const int note = root + 12 + arp[static_cast<size_t>(i) % 6];
      Note(out, barStart + static_cast<float>(i) * step, step * 0.95f, Midi(note), 0.12f, s.brightness, 6);
    }
    for (int b = 0; b < 4; ++b) {
      Note(out, barStart + static_cast<float>(b) * beat, beat * 0.9f, Midi(root - 12), 0.22f, 0.2f, 3);
      if (!s.drums) continue;
      if (b % 2 == 0) Drum(out, barStart + static_cast<float>(b) * beat, 0.18f, 55, 0.1f, 0.35f, noise);
      else Drum(out, barStart + static_cast<float>(b) * beat, 0.12f, 180, 0.7f, 0.2f, noise);
      Drum(out, barStart + (static_cast<float>(b) + 0.5f) * beat, 0.04f, 4000, 1.f, 0.06f, noise);
    }
  }
  return eng::AudioClip::FromSamples(name, std::move(out), kRate);
}

eng::AudioClipPtr Click() {
  Samples out = Silence(0.06f);
  Note(out, 0, 0.06f, 1800, 0.5f, 0.3f, 70);
  return eng::AudioClip::FromSamples("Click", std::move(out), kRate);
}

eng::AudioClipPtr Hit() {
  Samples out = Silence(0.45f);
  Noise noise{7};
  Drum(out, 0, 0.45f, 70, 0.45f, 0.8f, noise);
  return eng::AudioClip::FromSamples("ObstacleHit", std::move(out), kRate);
}

// A cry: a pitch glide from `from` over `peak` to `to` with a vibrato, and a voice-like spectrum.
eng::AudioClipPtr Cry(const std::string& name, float length, float from, float peak, float to, float vibrato,
                      float brightness, float gain) {
  Samples out = Silence(length);
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / length;
    const float glide = u < 0.3f ? from + (peak - from) * (u / 0.3f) : peak + (to - peak) * ((u - 0.3f) / 0.7f);
    const float freq = glide * (1 + 0.03f * std::sin(kTwoPi * vibrato * t));
    phase += kTwoPi * freq / kRate;
    const float env = std::min(1.f, t / 0.04f) * std::min(1.f, (length - t) / 0.15f);
    out[i] = gain * env * Voice(phase, brightness);
  }
  return eng::AudioClip::FromSamples(name, std::move(out), kRate);
}

// A police whistle: a high tone trilled by a pea.
eng::AudioClipPtr Whistle(const std::string& name, float length, float freq) {
  Samples out = Silence(length);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float trill = 0.6f + 0.4f * std::sin(kTwoPi * 28 * t);
    const float env = std::min(1.f, t / 0.02f) * std::min(1.f, (length - t) / 0.05f);
    out[i] = 0.35f * env * trill * std::sin(kTwoPi * freq * t);
  }
  return eng::AudioClip::FromSamples(name, std::move(out), kRate);
}

GameClips MakeClips() {
  GameClips c;
  c.menuBg = MusicLoop("MenuBg", {96, 4, {60, 57, 53, 55}, false, 2, 0.1f, false, 1});
  c.gamePlayBg1 = MusicLoop("GamePlayBg1", {120, 4, {57, 53, 48, 55}, true, 2, 0.5f, true, 2});
  c.gamePlayBg2 = MusicLoop("GamePlayBg2", {150, 8, {57, 57, 53, 55}, true, 4, 0.8f, true, 3});
  c.touchDown = Click();
  c.obstacleHit = Hit();
  c.femaleDistress = {Cry("FemaleDistress1", 0.9f, 700, 1150, 820, 6, 0.35f, 0.4f),
                      Cry("FemaleDistress2", 1.1f, 620, 980, 900, 7, 0.3f, 0.4f),
                      Cry("FemaleDistress3", 0.8f, 800, 1250, 700, 5, 0.4f, 0.4f)};
  c.maleDistress = {Cry("MaleDistress1", 0.6f, 180, 300, 220, 5, 0.7f, 0.45f),
                    Cry("MaleDistress2", 0.8f, 160, 260, 150, 4, 0.8f, 0.45f),
                    Cry("MaleDistress3", 0.7f, 200, 340, 260, 6, 0.6f, 0.45f)};
  c.copDistress = {Whistle("CopWhistle", 0.7f, 2800), Cry("CopShout", 0.5f, 150, 210, 140, 3, 0.9f, 0.45f)};
  return c;
}

eng::GameObject* FindTemplate(eng::Engine& engine, std::string_view id) {
  for (eng::GameObject* go : engine.scenes().TemplateScene().GetRootGameObjects())
    if (go->name() == id) return go;
  return nullptr;
}

}  // namespace

const GameClips& Clips() {
  static const GameClips clips = MakeClips();
  return clips;
}

eng::GameObject& MakeOneShotTemplate(eng::Engine& engine) {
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
  const GameClips& c = Clips();
  audio.menuBg = c.menuBg;
  audio.gamePlayBg1 = c.gamePlayBg1;
  audio.gamePlayBg2 = c.gamePlayBg2;
  audio.touchDownClip = c.touchDown;
  audio.obstacleHit = c.obstacleHit;
  audio.femaleDistress = c.femaleDistress;
  audio.maleDistress = c.maleDistress;
  audio.copDistress = c.copDistress;

  game::PlayerControl::hooks.fadeOutBg = [] {
    if (game::AudioManager* a = game::AudioManager::Instance()) a->FadeOutBg();
  };
  // Index 0 is her first cry at the lift; any other index asks for a random one.
  game::GirlCharacter::femaleDistressClip = [](int index) -> eng::AudioClipPtr {
    game::AudioManager* a = game::AudioManager::Instance();
    if (!a) return nullptr;
    if (index == 0) return a->femaleDistress.empty() ? nullptr : a->femaleDistress.front();
    return a->GetFemaleDistressClip();
  };
}

}  // namespace content

// The short effects and the two machine loops.
#include <algorithm>
#include <cmath>

#include "content/audio/Sounds.h"

namespace content {
namespace {
using synth::Frames;
using synth::kRate;
using synth::kTwoPi;
}  // namespace

synth::Samples MakeClick() {
  // A falling blip over a tick of bright noise: reads as a tap on glass.
  synth::Samples out(Frames(0.06f));
  synth::Noise noise(5);
  synth::OnePole hp;
  hp.SetCutoff(3000);
  float ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 900 + 900 * std::exp(-t / 0.008f);
    ph += f / kRate;
    ph -= std::floor(ph);
    const float attack = std::min(1.f, t / 0.0005f);
    out[i] = attack *
             (std::sin(kTwoPi * ph) * std::exp(-t / 0.012f) + 0.5f * hp.HighPass(noise.Next()) * std::exp(-t / 0.002f));
  }
  synth::FadeEdges(out, 0, 0.01f);
  synth::Normalise(out, 0.7f);
  return out;
}

synth::Samples MakeHit() {
  // A low body that drops in pitch, a dull crunch of low-passed noise and a short mid knock.
  synth::Samples out(Frames(0.5f));
  synth::Noise noise(7);
  synth::OnePole crunch;
  synth::BandPass knock;
  knock.Set(650, 300);
  float ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 16 == 0) crunch.SetCutoff(300 + 2500 * std::exp(-t / 0.03f));
    const float f = 42 + 80 * std::exp(-t / 0.04f);
    ph += f / kRate;
    ph -= std::floor(ph);
    const float n = noise.Next();
    const float attack = std::min(1.f, t / 0.001f);
    out[i] = attack * (std::sin(kTwoPi * ph) * std::exp(-t / 0.15f) + 0.8f * crunch.LowPass(n) * std::exp(-t / 0.06f) +
                       0.6f * knock.Process(n) * std::exp(-t / 0.04f));
  }
  synth::FadeEdges(out, 0, 0.05f);
  synth::Normalise(out, 0.85f);
  return out;
}

synth::Samples MakeTruckEngine() {
  constexpr float kLength = 2.f;
  // The firing rate (a big diesel at idle) and its half, the uneven beat of the cylinders; both
  // fit whole cycles into the loop, so the periodic part joins by itself.
  constexpr float kFiring = 33;
  constexpr float kHarmonicGain[] = {1.f, 0.8f, 0.55f, 0.45f, 0.3f, 0.22f, 0.15f, 0.1f};
  synth::Samples out(Frames(kLength));
  synth::Noise noise(13);
  float phases[8];
  for (float& p : phases) p = noise.Unit();
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (int h = 0; h < 8; ++h)
      v += kHarmonicGain[h] * std::sin(kTwoPi * (kFiring * static_cast<float>(h + 1) * t + phases[h]));
    const float lope = 1 + 0.25f * std::sin(kTwoPi * (0.5f * kFiring * t));
    out[i] = 0.35f * v * lope;
  }
  // The rumble and rattle: noise has no loop point of its own, so it is made a little longer and
  // cross-faded into itself.
  constexpr float kFade = 0.25f;
  synth::Samples rumble(Frames(kLength + kFade));
  synth::OnePole low, low2;
  low.SetCutoff(220);
  low2.SetCutoff(220);
  for (size_t i = 0; i < rumble.size(); ++i) rumble[i] = low2.LowPass(low.LowPass(noise.Next()));
  synth::CrossfadeLoop(rumble, kFade);
  synth::Normalise(rumble, 1);
  for (size_t i = 0; i < out.size() && i < rumble.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The noise swells with each firing, which turns hiss into a throb.
    const float throb = 0.6f + 0.4f * std::sin(kTwoPi * kFiring * t);
    out[i] += 0.5f * rumble[i] * throb;
  }
  synth::Master(out, 0.6f);
  return out;
}

synth::Samples MakeCameraClicks() {
  // Shutters at uneven times (one a quick double), each the blade's snap and the mirror's
  // softer return; silence around them, so the loop joins anywhere.
  const float shots[] = {0.3f, 1.25f, 1.5f};
  synth::Samples out(Frames(2.5f));
  synth::Noise noise(17);
  for (float at : shots) {
    for (float part : {0.f, 0.055f}) {
      const float gain = part == 0 ? 1.f : 0.6f;
      synth::OnePole hp;
      hp.SetCutoff(2500);
      synth::BandPass body;
      body.Set(1800, 600);
      const size_t first = Frames(at + part);
      for (size_t i = 0; i < Frames(0.03f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.Next();
        const float attack = std::min(1.f, t / 0.0004f);
        out[first + i] +=
            gain * attack * (hp.HighPass(n) * std::exp(-t / 0.0025f) + 1.5f * body.Process(n) * std::exp(-t / 0.006f));
      }
    }
  }
  synth::Normalise(out, 0.6f);
  return out;
}

}  // namespace content

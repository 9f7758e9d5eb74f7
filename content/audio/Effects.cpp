// The short effects and the two machine loops.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

synth::Samples MakeRotor() {
  // A helicopter overhead: the blades' beat (a thump of low noise at every pass, 17 a second),
  // the body's hum under it and the turbine's thin whine. Every part fits whole cycles into the
  // loop, and each thump is added wrapped, so the loop joins by itself.
  constexpr float kLength = 2.f;
  constexpr int kPasses = 34;
  synth::Samples out(Frames(kLength));
  synth::Noise noise(21);
  for (int k = 0; k < kPasses; ++k) {
    synth::Samples thump(Frames(0.09f));
    synth::OnePole lp;
    lp.SetCutoff(260 + 60 * noise.Unit());
    const float gain = 0.85f + 0.3f * noise.Unit();
    for (size_t i = 0; i < thump.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = std::min(1.f, t / 0.004f) * std::exp(-t / 0.025f);
      thump[i] = gain * env * (lp.LowPass(noise.Next()) * 3.f + 0.6f * std::sin(kTwoPi * 70 * t));
    }
    synth::AddWrapped(out, Frames(kLength * static_cast<float>(k) / kPasses), thump);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] += 0.18f * std::sin(kTwoPi * 51 * t) +
              0.04f * std::sin(kTwoPi * 1420 * t) * (1 + 0.3f * std::sin(kTwoPi * 17 * t));
  }
  synth::Master(out, 0.55f);
  return out;
}

std::vector<NamedSound> MakeFootsteps() {
  // Trainers on a hard road: a short soft knock with a scuff of noise, four of them a little
  // apart in pitch and grit, so a run never ticks like a clock.
  std::vector<NamedSound> steps;
  for (int k = 0; k < 4; ++k) {
    synth::Samples out(Frames(0.12f));
    synth::Noise noise(31 + static_cast<uint32_t>(k));
    synth::BandPass scuff;
    scuff.Set(1800 + 500 * static_cast<float>(k), 1400);
    synth::OnePole body;
    body.SetCutoff(500);
    const float f = 95 + 12 * static_cast<float>(k);
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float attack = std::min(1.f, t / 0.0015f);
      const float n = noise.Next();
      out[i] =
          attack * (0.9f * std::sin(kTwoPi * f * t) * std::exp(-t / 0.018f) +
                    1.6f * body.LowPass(n) * std::exp(-t / 0.02f) + 0.35f * scuff.Process(n) * std::exp(-t / 0.03f));
    }
    synth::FadeEdges(out, 0, 0.03f);
    synth::Normalise(out, 0.6f);
    steps.push_back({"Footstep" + std::to_string(k + 1), std::move(out)});
  }
  return steps;
}

namespace {

// A short tune of plucked, bright notes (MIDI numbers, start and length in beats) over one chord.
synth::Samples Jingle(const std::vector<std::array<float, 3>>& notes, float bpm, float tail, float peak) {
  const float beat = 60.f / bpm;
  float end = 0;
  for (const auto& n : notes) end = std::max(end, (n[1] + n[2]) * beat);
  synth::Samples out(Frames(end + tail));
  for (const auto& n : notes) {
    const float hz = synth::MidiToHz(n[0]);
    const float held = n[2] * beat;
    synth::Samples tone(Frames(held + tail));
    float ph = 0;
    synth::Adsr env{0.004f, 0.12f, 0.55f, tail};
    for (size_t i = 0; i < tone.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      ph += hz / kRate;
      ph -= std::floor(ph);
      const float step = hz / kRate;
      tone[i] = env.Level(t, held) * (0.6f * synth::Pulse(ph, step, 0.3f) + 0.5f * std::sin(kTwoPi * ph * 2));
    }
    synth::OnePole soft;
    soft.SetCutoff(3500);
    for (float& v : tone) v = soft.LowPass(v);
    synth::AddClipped(out, Frames(n[1] * beat), tone, 0.5f);
  }
  synth::FadeEdges(out, 0.002f, 0.05f);
  synth::Master(out, peak);
  return out;
}

}  // namespace

synth::Samples MakeWinJingle() {
  // Up the major chord and a held high tonic: C E G C' with a G under the last.
  return Jingle({{72, 0, 0.5f}, {76, 0.5f, 0.5f}, {79, 1, 0.5f}, {84, 1.5f, 1.5f}, {79, 1.5f, 1.5f}, {76, 1.5f, 1.5f}},
                200, 0.35f, 0.6f);
}

synth::Samples MakeLossJingle() {
  // Down by semitones, slower, ending low: a sigh rather than a buzzer.
  return Jingle({{67, 0, 0.75f}, {66, 0.75f, 0.75f}, {65, 1.5f, 0.75f}, {64, 2.25f, 1.75f}, {58, 2.25f, 1.75f}}, 170,
                0.4f, 0.5f);
}

}  // namespace content

/*
 * Turns a list of phones and a pitch curve into a spoken sound by shaping a source with
 * resonances. Each phone holds formant targets and the amounts of voice, breath and hiss; Speak
 * walks through them sample by sample. A saw and noise pass through four parallel formant filters,
 * while hiss takes its own path around them. Filters, phase and smoothed levels carry over from
 * one phone to the next, which joins the sounds into one utterance.
 */
#include "content/audio/Voice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace content::voice {
namespace phones {
namespace {
// Targets in Hz before the speaker's `formantScale` is applied.
struct Formants {
  float f1, f2, f3;
};

Formants Of(char vowel) {
  switch (vowel) {
    case 'a': return {730, 1090, 2440};
    case 'e': return {530, 1840, 2480};
    case 'E': return {470, 2000, 2600};
    case 'i': return {290, 2250, 3000};
    case 'I': return {390, 1990, 2550};
    case 'o': return {500, 880, 2400};
    case 'u': return {330, 870, 2250};
    case 'U': return {640, 1190, 2390};
    case 'A': return {660, 1720, 2410};
    default: assert(false && "a vowel the calls know"); return {500, 1500, 2500};
  }
}

// Silent phones need formants as well, since the next phone glides away from them.
Phone Make(float duration, Formants f, float voice, float breath, float hiss, float hissHz, float hissWidth) {
  return {duration, f.f1, f.f2, f.f3, voice, breath, hiss, hissHz, hissWidth};
}
}  // namespace

Phone Vowel(char which, float duration) { return Make(duration, Of(which), 1, 0, 0, 5000, 3000); }
// Noise through the formants of the given vowel, so when that vowel follows, its resonances are
// already in place.
Phone H(char vowel, float duration) { return Make(duration, Of(vowel), 0, 0.9f, 0, 5000, 3000); }
Phone L(float duration) { return Make(duration, {360, 1050, 2400}, 0.55f, 0, 0, 5000, 3000); }
Phone M(float duration) { return Make(duration, {280, 1100, 2200}, 0.4f, 0, 0, 5000, 3000); }
Phone N(float duration) { return Make(duration, {280, 1600, 2500}, 0.4f, 0, 0, 5000, 3000); }
Phone R(float duration) { return Make(duration, {420, 1250, 1650}, 0.7f, 0, 0, 5000, 3000); }
Phone S(float duration) { return Make(duration, {400, 1600, 2600}, 0, 0, 0.55f, 6500, 3000); }
Phone F(float duration) { return Make(duration, {400, 1600, 2600}, 0, 0, 0.25f, 5000, 7000); }
Phone Z(float duration) { return Make(duration, {300, 1700, 2600}, 0.3f, 0, 0.35f, 6000, 3000); }
Phone Gap(float duration) { return Make(duration, {400, 1500, 2500}, 0, 0, 0, 5000, 3000); }

// 'b' and 'g' share the formants and noise band of 'p' and 'k', but add some voice and hiss less.
Phone Burst(char stop, float duration) {
  switch (stop) {
    case 'p': return Make(duration, {400, 1000, 2300}, 0, 0, 0.7f, 900, 1400);
    case 'b': return Make(duration, {400, 1000, 2300}, 0.3f, 0, 0.5f, 900, 1400);
    case 't': return Make(duration, {400, 1700, 2600}, 0, 0, 0.8f, 4200, 3000);
    case 'k': return Make(duration, {400, 1800, 2400}, 0, 0, 0.8f, 2100, 1500);
    case 'g': return Make(duration, {400, 1800, 2400}, 0.3f, 0, 0.6f, 2100, 1500);
    default: assert(false && "a stop the calls know"); return Gap(duration);
  }
}
}  // namespace phones

namespace {

using synth::kRate;

// Seconds a formant takes to glide to the next sound's target.
constexpr float kGlide = 0.04f;
// Formant filters are re-tuned every few samples: the glide is slow next to that.
constexpr size_t kRetune = 32;
// Bandwidths and levels of the four resonances (the fourth, fixed, adds presence).
constexpr std::array<float, 4> kBandwidth = {90, 120, 170, 250};
constexpr std::array<float, 4> kLevel = {1.f, 0.7f, 0.4f, 0.2f};

// Needs at least one point, with times ascending; outside them the first or last pitch holds. From
// 200 Hz at 0 s to 800 Hz at 1 s, the pitch at 0.5 s is 400 Hz, not 500. Two points at the same
// time make a jump.
float PitchAt(const std::vector<PitchPoint>& pitch, float t) {
  if (t <= pitch.front().time) return pitch.front().hz;
  for (size_t i = 1; i < pitch.size(); ++i) {
    if (t <= pitch[i].time) {
      const PitchPoint& a = pitch[i - 1];
      const PitchPoint& b = pitch[i];
      const float u = (t - a.time) / std::max(b.time - a.time, 1e-4f);
      // Glides in log frequency, as the ear hears pitch.
      return a.hz * std::pow(b.hz / a.hz, u);
    }
  }
  return pitch.back().hz;
}

}  // namespace

// The same arguments give the same samples, as every random value comes from one generator started
// at `seed`. An extra draw anywhere shifts all later noise.
synth::Samples Speak(const std::vector<Phone>& phones, const std::vector<PitchPoint>& pitch, const Speaker& who,
                     uint32_t seed, float peak) {
  assert(!phones.empty() && !pitch.empty() && "an utterance has sounds and a pitch");
  float total = 0;
  for (const Phone& p : phones) total += p.duration;
  synth::Samples out(synth::Frames(total));
  synth::Noise noise(seed);

  std::array<synth::BandPass, 4> formant;
  // Two in a row: a hiss has little below its band, which one band-pass alone lets through.
  synth::BandPass hissBand, hissBand2;
  synth::OnePole tilt;
  // Shouting pushes energy up the spectrum: the buzz is less rounded off.
  tilt.SetCutoff(500 + 2500 * who.effort);
  // The amplitudes follow their targets over a few milliseconds, so sounds never click on.
  synth::OnePole voiceLevel, breathLevel, hissLevel;
  // These cutoffs give time constants of about 2.7 ms for voice and breath and 1.3 ms for hiss, so
  // hiss starts more sharply.
  voiceLevel.SetCutoff(60);
  breathLevel.SetCutoff(60);
  hissLevel.SetCutoff(120);

  size_t phoneIndex = 0;
  float phoneStart = 0;
  float phase = 0;
  float wobble = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A loop rather than a single test, so phones shorter than a sample are stepped over. The last
    // phone holds to the end, whatever rounding did to the total.
    while (phoneIndex + 1 < phones.size() && t >= phoneStart + phones[phoneIndex].duration) {
      phoneStart += phones[phoneIndex].duration;
      ++phoneIndex;
    }
    const Phone& cur = phones[phoneIndex];
    if (i % kRetune == 0) {
      // The first phone is its own predecessor, so it starts on its targets without a glide.
      const Phone& prev = phones[phoneIndex > 0 ? phoneIndex - 1 : 0];
      // The glide takes at most half the phone, so short sounds still arrive: one of 0.05 s gets
      // there in 25 ms instead of 40.
      const float u = std::min(1.f, (t - phoneStart) / std::min(kGlide, 0.5f * cur.duration));
      const float f[4] = {prev.f1 + (cur.f1 - prev.f1) * u, prev.f2 + (cur.f2 - prev.f2) * u,
                          prev.f3 + (cur.f3 - prev.f3) * u, 3500};
      for (size_t k = 0; k < formant.size(); ++k)
        formant[k].Set(f[k] * who.formantScale, kBandwidth[k] * (k < 3 ? who.formantScale : 1.f));
      // The hiss band jumps to its new place instead of gliding; only the hiss level is smoothed.
      hissBand.Set(cur.hissHz, cur.hissWidth);
      hissBand2.Set(cur.hissHz, cur.hissWidth);
      // A slow random walk of the pitch: the unsteadiness of a real voice under stress.
      wobble = 0.97f * wobble + 0.03f * noise.Next();
    }

    const float vibrato = who.vibratoDepth * std::sin(synth::kTwoPi * who.vibratoHz * t);
    // Vibrato is in semitones, so a depth of 0.5 swings the pitch about 3% either way, whatever
    // the note.
    const float f0 = PitchAt(pitch, t) * std::exp2(vibrato / 12.f) * (1 + who.jitter * 8 * wobble);
    const float step = f0 / kRate;
    const float buzz = tilt.LowPass(synth::Saw(phase, step));
    // The phase is accumulated rather than computed from `t`, so a changing pitch bends the wave
    // without breaking it.
    phase += step;
    if (phase >= 1) phase -= 1;

    const float n = noise.Next();
    const float v = voiceLevel.LowPass(cur.voice);
    // Breathiness adds noise in proportion to the voice, so it fades with the voice and is absent
    // from unvoiced phones.
    const float b = breathLevel.LowPass(cur.breath + who.breathiness * cur.voice);
    const float h = hissLevel.LowPass(cur.hiss);
    const float source = v * buzz * 3.f + b * n;
    float s = 0;
    for (size_t k = 0; k < formant.size(); ++k) s += kLevel[k] * formant[k].Process(source);
    s += h * hissBand2.Process(hissBand.Process(n)) * 3.f;
    out[i] = s;
  }
  // Fading comes before normalising: the other way round, a peak near an edge would be cut and the
  // result would fall short of `peak`.
  synth::FadeEdges(out, 0.005f, 0.03f);
  synth::Normalise(out, peak);
  return out;
}

}  // namespace content::voice

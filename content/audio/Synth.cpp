/*
 * Arithmetic on mono float buffers, in three layers. Oscillators and envelopes are pure functions
 * of phase or time, so the caller advances the phase; the filters carry history from sample to
 * sample and must be fed in order. Finished notes are mixed into a buffer, wrapping or clipped at
 * its end, and the last steps set levels and treat the edges in place.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace content::synth {
namespace {
// The soft limiter's ceiling: a little under full scale, so rounding never reaches 1.
constexpr float kCeiling = 0.97f;
}  // namespace

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880; fractions of a step work too.
float MidiToHz(float note) { return 440.f * std::exp2((note - 69.f) / 12.f); }

// The release starts from the level reached at `held`, not from `sustain`, so a note let go during
// its attack doesn't jump. With a 0.005 s attack and `held` 0.0025, it falls from 0.5, and halfway
// through the release it is at 0.5 * 0.25 = 0.125.
float Adsr::Level(float t, float held) const {
  if (t < 0) return 0;
  auto heldLevel = [this](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.f;
    u -= attack;
    if (u < decay) return 1.f - (1.f - sustain) * (u / decay);
    return sustain;
  };
  if (t < held) return heldLevel(t);
  if (release <= 0) return 0;
  const float u = (t - held) / release;
  if (u >= 1) return 0;
  // A curved release sounds like a ringing string dying away rather than a fader.
  const float fall = 1.f - u;
  return heldLevel(held) * fall * fall;
}

// Non-zero only within one step of the wrap: it nears +1 just before and is -1 at phase 0, which
// bends a saw's jump through zero. The two ranges stay apart only while `step` is below 0.5.
float PolyBlep(float phase, float step) {
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1.f;
  }
  if (phase > 1.f - step) {
    const float t = (phase - 1.f) / step;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

float Saw(float phase, float step) { return 2.f * phase - 1.f - PolyBlep(phase, step); }

float Pulse(float phase, float step, float width) {
  float v = phase < width ? 1.f : -1.f;
  v += PolyBlep(phase, step);
  // The falling edge lies at `width`, so the phase is shifted to put that edge at the wrap, where
  // the correction applies.
  float shifted = phase - width;
  if (shifted < 0) shifted += 1.f;
  v -= PolyBlep(shifted, step);
  // Centres the wave, so a narrow pulse carries no offset.
  return v - (2.f * width - 1.f);
}

float Triangle(float phase) { return 4.f * std::fabs(phase - 0.5f) - 1.f; }

void OnePole::SetCutoff(float hz) {
  const float x = std::exp(-kTwoPi * std::clamp(hz, 1.f, 0.49f * kRate) / kRate);
  a_ = 1.f - x;
}

// Only the coefficients change; the history stays, so a running filter can be retuned between
// samples.
void BandPass::Set(float centreHz, float bandwidthHz) {
  const float f = std::clamp(centreHz, 20.f, 0.45f * kRate);
  const float w = kTwoPi * f / kRate;
  const float q = std::max(0.3f, f / std::max(bandwidthHz, 1.f));
  const float alpha = std::sin(w) / (2.f * q);
  const float a0 = 1.f + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2.f * std::cos(w) / a0;
  a2_ = (1.f - alpha) / a0;
}

float BandPass::Process(float x) {
  const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void AddWrapped(Samples& out, size_t start, const Samples& source, float gain) {
  if (out.empty()) return;
  size_t j = start % out.size();
  for (float s : source) {
    out[j] += gain * s;
    if (++j == out.size()) j = 0;
  }
}

void AddClipped(Samples& out, size_t start, const Samples& source, float gain) {
  for (size_t i = 0; i < source.size() && start + i < out.size(); ++i) out[start + i] += gain * source[i];
}

float Peak(const Samples& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

float Rms(const Samples& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void Normalise(Samples& s, float peak) {
  const float p = Peak(s);
  if (p <= 0) return;
  const float g = peak / p;
  for (float& x : s) x *= g;
}

void Master(Samples& s, float level, float knee) {
  assert(knee > 0 && knee < kCeiling && "the limiter's knee lies under its ceiling");
  if (s.empty()) return;
  // The loud body: the magnitude only one sample in a thousand exceeds. A lone transient then
  // neither sets the level of the whole piece nor clips; the limiter rounds it off.
  std::vector<float> mags(s.size());
  for (size_t i = 0; i < s.size(); ++i) mags[i] = std::fabs(s[i]);
  // Of 10000 samples, k is 9989 and ten lie above it; under 1000 samples, k is the last index and
  // the body is the peak.
  const size_t k = mags.size() - 1 - mags.size() / 1000;
  std::nth_element(mags.begin(), mags.begin() + static_cast<std::ptrdiff_t>(k), mags.end());
  const float body = mags[k];
  if (body <= 0) return;
  const float g = level / body;
  const float room = kCeiling - knee;
  for (float& x : s) {
    const float v = x * g;
    const float a = std::fabs(v);
    if (a <= knee) {
      x = v;
    } else {
      // The curve leaves the knee with slope 1, so there is no corner. With a knee of 0.6, an
      // input of 0.97 comes out near 0.88.
      const float limited = knee + room * std::tanh((a - knee) / room);
      x = v < 0 ? -limited : limited;
    }
  }
}

void FadeEdges(Samples& s, float in, float out) {
  const size_t n = s.size();
  const size_t fi = std::min(n, Frames(in));
  const size_t fo = std::min(n, Frames(out));
  for (size_t i = 0; i < fi; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (size_t i = 0; i < fo; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

void CrossfadeLoop(Samples& s, float fade) {
  const size_t f = Frames(fade);
  assert(s.size() > 2 * f && "a loop longer than its cross-fade");
  const size_t n = s.size() - f;
  // The new first sample is the old s[n], which followed the new last sample s[n - 1], so the wrap
  // is continuous.
  for (size_t i = 0; i < f; ++i) {
    // Equal power: the two ends are uncorrelated noise, so their levels add as powers.
    const float w = static_cast<float>(i) / static_cast<float>(f);
    s[i] = s[i] * std::sin(0.5f * kPi * w) + s[n + i] * std::cos(0.5f * kPi * w);
  }
  s.resize(n);
}

}  // namespace content::synth

#pragma once
// The small synthesiser the game's sounds are made with: mono float samples at one rate, a
// deterministic noise source, envelopes, band-limited oscillators, filters, and the finishing
// steps (mixing into loops, levelling, soft limiting). Everything is plain arithmetic on vectors,
// cheap enough to make every clip while the game boots.
#include <cstdint>
#include <string_view>
#include <vector>

namespace content::synth {

inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265359f;
inline constexpr float kTwoPi = 6.28318530718f;

using Samples = std::vector<float>;

inline size_t Frames(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }
float MidiToHz(float note);

// A fixed-seed generator (xorshift): the sounds never draw on the engine's random numbers, so a
// seeded game repeats itself whatever it hears.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // Uniform in [-1, 1).
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
  }
  // Uniform in [0, 1).
  float Unit() { return 0.5f * (Next() + 1.f); }

 private:
  uint32_t state_;
};

// Attack, decay to the sustain level, hold while the note is held, release after it.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.05f;
  // The level `t` seconds after the note began, for a note held `held` seconds.
  float Level(float t, float held) const;
  float Tail() const { return release; }
};

// Band-limited waveforms from a phase in cycles (0..1) and the phase step per sample: the
// polynomial step correction keeps a bright square or saw from folding back into hiss at a low
// sample rate.
float PolyBlep(float phase, float step);
float Saw(float phase, float step);
// A pulse of `width` (0.5 is a square).
float Pulse(float phase, float step, float width);
float Triangle(float phase);

// A one-pole low-pass, the cheap tone control of pads, basses and noise.
class OnePole {
 public:
  void SetCutoff(float hz);
  float LowPass(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float a_ = 1;
  float y_ = 0;
};

// A two-pole band-pass (constant peak gain) for formants and tuned noise.
class BandPass {
 public:
  void Set(float centreHz, float bandwidthHz);
  float Process(float x);

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `source` into `out` from frame `start`; frames past the end wrap to the beginning, so the
// tail of a note at the end of a loop rings on into its start (a seamless loop).
void AddWrapped(Samples& out, size_t start, const Samples& source, float gain = 1);
// Adds `source` from frame `start`; what falls past the end is dropped.
void AddClipped(Samples& out, size_t start, const Samples& source, float gain = 1);

float Peak(const Samples& s);
float Rms(const Samples& s);
// Scales so the peak is `peak`; a silent buffer stays silent.
void Normalise(Samples& s, float peak);
// Scales the loud body of the sound to `level` and rounds off the rare peaks above `knee`
// smoothly, so nothing ever reaches full scale. Point-wise, so a seamless loop stays seamless.
void Master(Samples& s, float level, float knee = 0.6f);
// Fades in over `in` seconds and out over `out` seconds (a one-shot with no click at its edges).
void FadeEdges(Samples& s, float in, float out);
// Makes `s` loop seamlessly by cross-fading its last `fade` seconds over its start; the result
// is that much shorter. For continuous sounds (noise, drones) that have no natural loop point.
void CrossfadeLoop(Samples& s, float fade);

}  // namespace content::synth

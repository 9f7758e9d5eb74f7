#include "content/audio/Music.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <map>

namespace content {
namespace music {
namespace {

int PitchClass(char letter) {
  constexpr int kFromA[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  assert(letter >= 'A' && letter <= 'G' && "a note name is a letter from A to G");
  return kFromA[letter - 'A'];
}

// The accidental after a note letter at `i`; moves `i` past it.
int Accidental(std::string_view s, size_t& i) {
  if (i >= s.size() || (s[i] != '#' && s[i] != 'b')) return 0;
  return s[i++] == '#' ? 1 : -1;
}

}  // namespace

std::vector<NoteEvent> ParseLine(std::string_view text) {
  std::vector<NoteEvent> notes;
  int step = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '|') {
      ++i;
      continue;
    }
    int midi = -1;
    if (c == 'r') {
      ++i;
    } else {
      ++i;
      int pc = PitchClass(c) + Accidental(text, i);
      assert(i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && "a note names its octave");
      const int octave = text[i++] - '0';
      midi = 12 * (octave + 1) + pc;
    }
    assert(i < text.size() && text[i] == '/' && "a note gives its length after a slash");
    ++i;
    int length = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      length = length * 10 + (text[i++] - '0');
    assert(length > 0 && "a note lasts at least a sixteenth");
    if (midi >= 0) notes.push_back({step, length, midi});
    step += length;
  }
  return notes;
}

std::vector<int> ParseChord(std::string_view name) {
  assert(!name.empty() && "a chord has a root");
  size_t i = 1;
  const int root = (PitchClass(name[0]) + Accidental(name, i) + 12) % 12;
  const bool minor = i < name.size() && name[i] == 'm';
  if (minor) ++i;
  const bool seventh = i < name.size() && name[i] == '7';
  std::vector<int> pcs = {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12};
  if (seventh) pcs.push_back((root + 10) % 12);
  return pcs;
}

}  // namespace music

namespace {

using synth::Adsr;
using synth::Frames;
using synth::kRate;
using synth::MidiToHz;
using synth::Samples;

struct LeadStyle {
  float pulseWidth = 0.5f;
  float sawMix = 0;       // 0 all pulse .. 1 all saw
  float detuneCents = 0;  // a second oscillator this far up, for width
  float cutoff = 3000;
  float vibratoDepth = 0.2f;  // semitones
  float vibratoRate = 5.5f;
  float vibratoDelay = 0.15f;
  float gate = 0.9f;  // share of its written length a note is held
  Adsr env;
  float gain = 0.3f;
};

struct Arrangement {
  float bpm = 120;
  std::vector<const char*> chords;  // one per bar
  const char* melody = "";
  LeadStyle lead;
  // Sixteen steps a bar. Bass: R root, F fifth, O octave, . nothing new. Drums: x hit, o soft
  // hit, O an open hi-hat. Stabs: x a short chord.
  const char* bass = "R...............";
  const char* kick = "................";
  const char* snare = "................";
  const char* hat = "................";
  const char* fillSnare = nullptr;  // the last bar's snare, leading back into the loop
  const char* stabs = nullptr;      // short chords in place of held pads
  int arpEvery = 0;                 // sixteenths between arpeggio notes; 0 plays none
  float padCutoff = 1200;
  float padGain = 0.05f;
  float bassGain = 0.32f;
  float bassBrightness = 1400;
  float arpGain = 0.06f;
  float kickGain = 0.55f;
  float snareGain = 0.3f;
  float hatGain = 0.08f;
  uint32_t seed = 1;
};

Samples RenderLead(float midi, float held, const LeadStyle& s) {
  Samples out(Frames(held + s.env.Tail()));
  const float f0 = MidiToHz(midi);
  const float ratio2 = std::exp2(s.detuneCents / 1200.f);
  synth::OnePole tone;
  tone.SetCutoff(s.cutoff);
  float p1 = 0, p2 = 0.25f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Vibrato grows in after the note has spoken, as a singer's does.
    const float depth = t < s.vibratoDelay ? 0 : s.vibratoDepth * std::min(1.f, (t - s.vibratoDelay) / 0.25f);
    const float f = f0 * std::exp2(depth * std::sin(synth::kTwoPi * s.vibratoRate * t) / 12.f);
    const float st1 = f / kRate, st2 = st1 * ratio2;
    // The saw is turned over so that its jump goes the same way as the pulse's rising edge:
    // mixed the other way round their fundamentals would cancel.
    auto osc = [&s](float phase, float step) {
      return (1 - s.sawMix) * synth::Pulse(phase, step, s.pulseWidth) - s.sawMix * synth::Saw(phase, step);
    };
    float v = osc(p1, st1);
    if (s.detuneCents != 0) v = 0.6f * v + 0.4f * osc(p2, st2);
    p1 += st1;
    if (p1 >= 1) p1 -= 1;
    p2 += st2;
    if (p2 >= 1) p2 -= 1;
    out[i] = tone.LowPass(v) * s.env.Level(t, held);
  }
  return out;
}

// Two slightly detuned saws per chord tone through a soft low-pass: a warm bed.
Samples RenderPad(const std::vector<int>& midis, float held, float cutoff, const Adsr& env) {
  Samples out(Frames(held + env.Tail()));
  for (size_t n = 0; n < midis.size(); ++n) {
    const float f = MidiToHz(static_cast<float>(midis[n]));
    const float st[2] = {f * 0.996f / kRate, f * 1.004f / kRate};
    float ph[2] = {0.13f * static_cast<float>(n), 0.5f + 0.29f * static_cast<float>(n)};
    synth::OnePole tone;
    tone.SetCutoff(cutoff);
    for (size_t i = 0; i < out.size(); ++i) {
      float v = 0;
      for (int k = 0; k < 2; ++k) {
        v += synth::Saw(ph[k], st[k]);
        ph[k] += st[k];
        if (ph[k] >= 1) ph[k] -= 1;
      }
      out[i] += tone.LowPass(0.5f * v);
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] *= env.Level(static_cast<float>(i) / kRate, held);
  return out;
}

// A plucked bass: a saw with a sine under it, through a low-pass that closes right after the
// pluck.
Samples RenderBass(float midi, float held, float brightness) {
  const Adsr env{0.003f, 0.3f, 0.45f, 0.06f};
  Samples out(Frames(held + env.Tail()));
  const float st = MidiToHz(midi) / kRate;
  float ph = 0;
  synth::OnePole tone;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 16 == 0) tone.SetCutoff(180 + brightness * std::exp(-t / 0.07f));
    const float v = 0.7f * synth::Saw(ph, st) + 0.6f * std::sin(synth::kTwoPi * ph);
    ph += st;
    if (ph >= 1) ph -= 1;
    out[i] = tone.LowPass(v) * env.Level(t, held);
  }
  return out;
}

// A bell-like pluck for arpeggios: a triangle with a touch of its octave, dying quickly.
Samples RenderPluck(float midi) {
  Samples out(Frames(0.35f));
  const float st = MidiToHz(midi) / kRate;
  float ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float attack = std::min(1.f, t / 0.002f);
    const float v = synth::Triangle(ph) + 0.3f * std::sin(2 * synth::kTwoPi * ph);
    ph += st;
    if (ph >= 1) ph -= 1;
    out[i] = v * attack * std::exp(-t / 0.09f);
  }
  return out;
}

// A kick: a sine whose pitch drops fast from a click, as a struck skin does.
Samples RenderKick(synth::Noise& noise) {
  Samples out(Frames(0.32f));
  float ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 48 + 120 * std::exp(-t / 0.025f);
    ph += f / kRate;
    if (ph >= 1) ph -= 1;
    const float attack = std::min(1.f, t / 0.001f);
    out[i] =
        attack * (std::sin(synth::kTwoPi * ph) * std::exp(-t / 0.12f) + 0.25f * noise.Next() * std::exp(-t / 0.002f));
  }
  return out;
}

// A snare: a short tonal body and a longer burst of bright noise.
Samples RenderSnare(synth::Noise& noise) {
  Samples out(Frames(0.22f));
  synth::OnePole hp;
  hp.SetCutoff(1200);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float attack = std::min(1.f, t / 0.001f);
    const float body = std::sin(synth::kTwoPi * 185 * t) * std::exp(-t / 0.04f);
    const float rattle = hp.HighPass(noise.Next()) * std::exp(-t / 0.07f);
    out[i] = attack * (0.5f * body + 0.9f * rattle);
  }
  return out;
}

// A hi-hat: high-passed noise, closed (a tick) or open (a short hiss).
Samples RenderHat(synth::Noise& noise, bool open) {
  Samples out(Frames(open ? 0.22f : 0.05f));
  synth::OnePole a, b;
  a.SetCutoff(6000);
  b.SetCutoff(6000);
  const float decay = open ? 0.07f : 0.012f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float attack = std::min(1.f, t / 0.0007f);
    out[i] = attack * b.HighPass(a.HighPass(noise.Next())) * std::exp(-t / decay);
  }
  return out;
}

// The chord's tones as notes around middle C (a close voicing that moves little from bar to bar).
std::vector<int> PadVoicing(const std::vector<int>& pcs) {
  std::vector<int> notes;
  for (int pc : pcs) notes.push_back(pc < 7 ? 60 + pc : 48 + pc);
  return notes;
}

int BassNote(int rootPc) { return 36 + rootPc; }

// Loops repeat themselves: the same chord, bass note or pluck comes back bar after bar, so each
// distinct one is rendered once.
class RenderCache {
 public:
  template <class Make>
  const Samples& Get(std::vector<int> key, Make make) {
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::move(key), make()).first;
    return it->second;
  }

 private:
  std::map<std::vector<int>, Samples> cache_;
};

MusicLoop Render(const Arrangement& a) {
  const int bars = static_cast<int>(a.chords.size());
  const float stepSeconds = 60.f / a.bpm / 4.f;
  const double framesPerStep = static_cast<double>(stepSeconds) * kRate;
  auto at = [framesPerStep](int step) { return static_cast<size_t>(std::lround(step * framesPerStep)); };
  MusicLoop loop{Samples(at(bars * 16)), a.bpm, bars};
  Samples& mix = loop.samples;
  synth::Noise noise(a.seed);

  RenderCache pads, basses, plucks;
  const Samples kick = RenderKick(noise);
  const Samples snare = RenderSnare(noise);
  const Samples hat = RenderHat(noise, false);
  const Samples openHat = RenderHat(noise, true);

  for (const music::NoteEvent& n : music::ParseLine(a.melody)) {
    assert(n.step + n.length <= bars * 16 && "the melody fits the loop");
    const float held = static_cast<float>(n.length) * stepSeconds * a.lead.gate;
    synth::AddWrapped(mix, at(n.step), RenderLead(static_cast<float>(n.midi), held, a.lead), a.lead.gain);
  }

  const Adsr padEnv{0.3f, 0.6f, 0.8f, 0.5f};
  const Adsr stabEnv{0.005f, 0.12f, 0.4f, 0.08f};
  for (int bar = 0; bar < bars; ++bar) {
    const std::vector<int> pcs = music::ParseChord(a.chords[static_cast<size_t>(bar)]);
    const std::vector<int> voicing = PadVoicing(pcs);
    const int barStep = bar * 16;
    if (a.stabs) {
      for (int s = 0; s < 16; ++s)
        if (a.stabs[s] == 'x')
          synth::AddWrapped(
              mix, at(barStep + s),
              pads.Get(voicing, [&] { return RenderPad(voicing, 1.4f * stepSeconds, a.padCutoff, stabEnv); }),
              a.padGain);
    } else {
      synth::AddWrapped(mix, at(barStep),
                        pads.Get(voicing, [&] { return RenderPad(voicing, 16 * stepSeconds, a.padCutoff, padEnv); }),
                        a.padGain);
    }

    // A bass note rings until the next one starts.
    for (int s = 0; s < 16; ++s) {
      const char c = a.bass[s];
      if (c == '.') continue;
      int next = s + 1;
      while (next < 16 && a.bass[next] == '.') ++next;
      const int note = BassNote(pcs[0]) + (c == 'F' ? 7 : c == 'O' ? 12 : 0);
      const float held = (static_cast<float>(next - s) - 0.25f) * stepSeconds;
      synth::AddWrapped(
          mix, at(barStep + s),
          basses.Get({note, next - s}, [&] { return RenderBass(static_cast<float>(note), held, a.bassBrightness); }),
          a.bassGain);
    }

    if (a.arpEvery > 0) {
      // Up and down the chord an octave over the pad.
      std::vector<int> arp = voicing;
      arp.push_back(voicing.front() + 12);
      const int span = static_cast<int>(arp.size());
      for (int s = 0, k = 0; s < 16; s += a.arpEvery, ++k) {
        const int cycle = 2 * span - 2;
        const int pos = k % cycle;
        const int idx = pos < span ? pos : cycle - pos;
        const int note = arp[static_cast<size_t>(idx)] + 12;
        synth::AddWrapped(mix, at(barStep + s),
                          plucks.Get({note}, [&] { return RenderPluck(static_cast<float>(note)); }), a.arpGain);
      }
    }

    const char* snareLine = (bar == bars - 1 && a.fillSnare) ? a.fillSnare : a.snare;
    for (int s = 0; s < 16; ++s) {
      const size_t f = at(barStep + s);
      if (a.kick[s] != '.') synth::AddWrapped(mix, f, kick, a.kickGain * (a.kick[s] == 'o' ? 0.6f : 1.f));
      if (snareLine[s] != '.') synth::AddWrapped(mix, f, snare, a.snareGain * (snareLine[s] == 'o' ? 0.5f : 1.f));
      if (a.hat[s] == 'O') synth::AddWrapped(mix, f, openHat, a.hatGain * 0.8f);
      else if (a.hat[s] != '.') synth::AddWrapped(mix, f, hat, a.hatGain * (a.hat[s] == 'o' ? 0.5f : 1.f));
    }
  }
  synth::Master(mix, 0.72f);
  return loop;
}

}  // namespace

MusicLoop MakeMenuTheme() {
  Arrangement a;
  a.bpm = 92;
  a.chords = {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"};
  a.melody =
      "A4/4 C5/4 F5/6 E5/2 | D5/6 C5/2 A4/8 | Bb4/4 D5/4 F5/4 D5/4 | E5/6 D5/2 C5/8 |"
      "A4/4 C5/4 F5/4 A5/4 | G5/6 F5/2 E5/8 | D5/4 F5/4 Bb5/4 A5/2 G5/2 | G5/8 E5/4 C5/4";
  a.lead.pulseWidth = 0.5f;
  a.lead.cutoff = 1800;
  a.lead.vibratoDepth = 0.22f;
  a.lead.vibratoRate = 5;
  a.lead.gate = 0.92f;
  a.lead.env = {0.025f, 0.25f, 0.7f, 0.25f};
  a.lead.gain = 0.14f;
  a.bass = "R.....F.O...F...";
  a.kick = "x.......x.......";
  a.snare = "....o.......o...";
  a.hat = "..x...x...x...x.";
  a.fillSnare = "....o.......o.oo";
  a.arpEvery = 2;
  a.padCutoff = 900;
  a.padGain = 0.09f;
  a.bassGain = 0.6f;
  a.bassBrightness = 900;
  a.arpGain = 0.09f;
  a.kickGain = 0.6f;
  a.snareGain = 0.25f;
  a.hatGain = 0.05f;
  a.seed = 11;
  return Render(a);
}

MusicLoop MakeGamePlayTheme1() {
  Arrangement a;
  a.bpm = 128;
  a.chords = {"Am", "F", "C", "G", "Am", "F", "C", "G"};
  a.melody =
      "E5/2 E5/2 r/2 A5/2 r/2 G5/2 E5/4 | F5/2 F5/2 r/2 E5/2 r/2 C5/2 D5/4 |"
      "E5/2 E5/2 r/2 G5/2 r/2 E5/2 C5/4 | D5/3 B4/3 G4/2 B4/2 D5/2 G5/4 |"
      "A5/2 G5/2 E5/2 A5/2 r/2 G5/2 E5/2 D5/2 | C5/2 D5/2 F5/2 A5/2 r/2 G5/2 F5/2 E5/2 |"
      "E5/2 G5/2 C6/4 B5/2 G5/2 E5/4 | D5/4 B4/2 D5/2 G5/6 r/2";
  a.lead.pulseWidth = 0.25f;
  a.lead.cutoff = 4200;
  a.lead.vibratoDepth = 0.15f;
  a.lead.vibratoRate = 5.5f;
  a.lead.gate = 0.8f;
  a.lead.env = {0.004f, 0.15f, 0.6f, 0.08f};
  a.lead.gain = 0.19f;
  a.bass = "R.R.O.R.R.R.O.R.";
  a.kick = "x...x...x...x...";
  a.snare = "....x.......x...";
  a.hat = "xoOoxoOoxoOoxoOo";
  a.fillSnare = "....x.....x.xoxx";
  a.stabs = "..x...x...x...x.";
  a.padCutoff = 2200;
  a.padGain = 0.15f;
  a.bassGain = 0.55f;
  a.bassBrightness = 1600;
  a.kickGain = 0.6f;
  a.snareGain = 0.32f;
  a.hatGain = 0.07f;
  a.seed = 23;
  return Render(a);
}

MusicLoop MakeGamePlayTheme2() {
  Arrangement a;
  a.bpm = 150;
  a.chords = {"Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A7"};
  a.melody =
      "D5/2 F5/2 A5/2 D6/2 C6/2 A5/2 F5/2 A5/2 | Bb5/4 A5/2 F5/2 D5/4 F5/4 |"
      "G5/2 E5/2 C5/2 E5/2 G5/2 C6/2 Bb5/2 G5/2 | A5/6 G5/2 E5/4 C#5/4 |"
      "F5/2 F5/2 r/2 A5/2 r/2 D6/2 C6/4 | D6/2 C6/2 Bb5/2 A5/2 F5/4 D5/4 |"
      "G5/2 Bb5/2 D6/2 Bb5/2 A5/2 G5/2 F5/2 E5/2 | E5/4 C#5/4 A4/4 E5/4";
  a.lead.sawMix = 0.6f;
  a.lead.pulseWidth = 0.35f;
  a.lead.detuneCents = 9;
  a.lead.cutoff = 3600;
  a.lead.vibratoDepth = 0.2f;
  a.lead.vibratoRate = 6;
  a.lead.gate = 0.85f;
  a.lead.env = {0.004f, 0.1f, 0.7f, 0.07f};
  a.lead.gain = 0.3f;
  a.bass = "R.RRR.RRR.RRO.RR";
  a.kick = "x..x....x..x....";
  a.snare = "....x.......x...";
  a.hat = "xoxoxoxoxoxoxoxO";
  a.fillSnare = "....x...x.x.xxxx";
  a.arpEvery = 1;
  a.padCutoff = 1500;
  a.padGain = 0.07f;
  a.bassGain = 0.5f;
  a.bassBrightness = 2000;
  a.arpGain = 0.06f;
  a.kickGain = 0.6f;
  a.snareGain = 0.34f;
  a.hatGain = 0.07f;
  a.seed = 37;
  return Render(a);
}

}  // namespace content

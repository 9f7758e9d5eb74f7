// The characters' voices: what each says, how it is pitched, and who says it.
#include <algorithm>
#include <cmath>

#include "content/audio/Sounds.h"
#include "content/audio/Voice.h"

namespace content {
namespace {

using namespace voice::phones;
using voice::PitchPoint;
using voice::Speak;
using voice::Speaker;

// A young woman in distress: high, trembling, breathy.
Speaker Woman() {
  // Members not set here keep the defaults of Speaker. Each call returns a fresh copy, so a caller
  // can change one line's voice without touching the others.
  Speaker s;
  s.formantScale = 1.18f;
  s.effort = 0.7f;
  s.vibratoHz = 6.5f;
  s.vibratoDepth = 0.35f;
  s.jitter = 0.015f;
  s.breathiness = 0.12f;
  return s;
}

// A man shouting; `scale` (with the pitch of his line) makes him a different man: below 1 a
// bigger one.
Speaker Man(float scale) {
  Speaker s;
  s.formantScale = scale;
  s.effort = 0.85f;
  s.vibratoDepth = 0.08f;
  s.jitter = 0.012f;
  s.breathiness = 0.06f;
  return s;
}

// A police whistle: two tubes a little apart in pitch, trilled by the pea, over breath.
synth::Samples Whistle() {
  // Start and length are in seconds.
  struct Blast {
    float start, length;
  };
  // A short blast, 0.08 s of rest, then a long one that ends at 0.85 s, inside the 0.9 s buffer.
  const Blast blasts[] = {{0.0f, 0.22f}, {0.3f, 0.55f}};
  synth::Samples out(synth::Frames(0.9f));
  synth::Noise noise(71);
  // Two filters in series narrow the breath more steeply than one would. They and the noise run on
  // from the first blast into the second.
  synth::BandPass air, air2;
  air.Set(2900, 500);
  air2.Set(2900, 500);
  for (const Blast& b : blasts) {
    const size_t first = synth::Frames(b.start);
    float p1 = 0, p2 = 0;
    // The second test keeps writes inside the buffer if a blast is made to run past its end.
    for (size_t i = 0; i < synth::Frames(b.length) && first + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / synth::kRate;
      // Rises over 15 ms and falls over the last 30 ms, so neither end of a blast clicks.
      const float env = std::min(1.f, t / 0.015f) * std::min(1.f, (b.length - t) / 0.03f);
      const float pea = std::sin(synth::kTwoPi * 31 * t);
      // The pea swings the pitch 31 times a second by 2 percent, between 2793 and 2907 Hz.
      const float f = 2850 * (1 + 0.02f * pea);
      // Phase is summed step by step because the frequency keeps changing; multiplying the current
      // frequency by t would make the pitch swing grow with time. Dropping whole cycles below
      // keeps the float small and precise.
      p1 += f / synth::kRate;
      p2 += 1.07f * f / synth::kRate;
      p1 -= std::floor(p1);
      p2 -= std::floor(p2);
      const float tone = std::sin(synth::kTwoPi * p1) + 0.55f * std::sin(synth::kTwoPi * p2);
      // The pea also moves the loudness, from 0.2 to 1.0 of the envelope.
      out[first + i] += env * (0.6f + 0.4f * pea) * (tone + 1.5f * air2.Process(air.Process(noise.Next())));
    }
  }
  synth::Normalise(out, 0.7f);
  return out;
}

}  // namespace

std::vector<NamedSound> MakeFemaleCalls() {
  Speaker scream = Woman();
  scream.effort = 0.9f;
  scream.vibratoDepth = 0.6f;
  scream.breathiness = 0.2f;
  // Keep FemaleHelp first: ToClips keeps this order, and the girl's clip hook in GameAudio.cpp
  // answers index 0 with the front of the list.
  return {
      {"FemaleHelp", Speak({H('e', 0.06f), Vowel('e', 0.30f), L(0.07f), Gap(0.05f), Burst('p', 0.025f)},
                           {{0, 380}, {0.14f, 560}, {0.36f, 500}, {0.5f, 430}}, Woman(), 101)},
      {"FemaleHelpMe",
       Speak({H('e', 0.05f), Vowel('e', 0.18f), L(0.05f), Gap(0.04f), Burst('p', 0.02f), M(0.07f), Vowel('i', 0.34f)},
             {{0, 360}, {0.1f, 470}, {0.28f, 430}, {0.36f, 450}, {0.5f, 610}, {0.75f, 420}}, Woman(), 102)},
      {"FemaleNoNo",
       Speak(
           {N(0.06f), Vowel('o', 0.12f), Vowel('u', 0.10f), Gap(0.10f), N(0.05f), Vowel('o', 0.16f), Vowel('u', 0.16f)},
           {{0, 430}, {0.12f, 520}, {0.28f, 420}, {0.38f, 470}, {0.5f, 640}, {0.75f, 400}}, Woman(), 103)},
      {"FemaleScream",
       Speak({H('a', 0.04f), Vowel('a', 0.75f)}, {{0, 500}, {0.15f, 720}, {0.5f, 680}, {0.79f, 430}}, scream, 104)},
  };
}

std::vector<NamedSound> MakeMaleCalls() {
  // Each line has its own scale, from 0.92 to 1.08, so four different men seem to shout. The pitch
  // of MaleStop starts at 0.15 s, after the S and the gap, which have no voice in them.
  return {
      {"MaleHey", Speak({H('E', 0.07f), Vowel('E', 0.16f), Vowel('i', 0.18f)}, {{0, 160}, {0.12f, 235}, {0.41f, 170}},
                        Man(1.0f), 201)},
      {"MaleStop", Speak({S(0.12f), Gap(0.03f), Burst('t', 0.02f), Vowel('a', 0.22f), Gap(0.04f), Burst('p', 0.02f)},
                         {{0.15f, 160}, {0.25f, 180}, {0.39f, 128}}, Man(0.92f), 202)},
      {"MaleGetHim", Speak({Burst('g', 0.02f), Vowel('e', 0.12f), Gap(0.04f), Burst('t', 0.015f), H('I', 0.05f),
                            Vowel('I', 0.13f), M(0.15f)},
                           {{0, 175}, {0.1f, 200}, {0.24f, 215}, {0.33f, 245}, {0.525f, 160}}, Man(1.05f), 203)},
      {"MaleComeBack", Speak({Burst('k', 0.03f), Vowel('U', 0.13f), M(0.07f), Gap(0.03f), Burst('b', 0.015f),
                              Vowel('A', 0.2f), Gap(0.04f), Burst('k', 0.03f)},
                             {{0, 185}, {0.12f, 213}, {0.25f, 224}, {0.35f, 263}, {0.5f, 168}}, Man(1.08f), 204)},
  };
}

std::vector<NamedSound> MakeCopCalls() {
  // One officer speaks both lines, so they share a voice; the whistle does not go through Speak.
  Speaker officer = Man(0.93f);
  officer.effort = 0.8f;
  return {
      {"CopWhistle", Whistle()},
      {"CopStopPolice",
       Speak({S(0.1f), Gap(0.03f), Burst('t', 0.02f), Vowel('a', 0.18f), Gap(0.04f), Burst('p', 0.02f), Gap(0.12f),
              Burst('p', 0.02f), Vowel('U', 0.05f), L(0.06f), Vowel('i', 0.2f), S(0.13f)},
             {{0.1f, 145}, {0.2f, 170}, {0.33f, 130}, {0.45f, 140}, {0.6f, 175}, {0.84f, 120}}, officer, 301)},
      {"CopFreeze", Speak({F(0.1f), R(0.07f), Vowel('i', 0.28f), Z(0.12f)}, {{0.1f, 150}, {0.25f, 180}, {0.57f, 115}},
                          officer, 302)},
  };
}

synth::Samples MakeLaugh() {
  Speaker him = Man(1.0f);
  him.effort = 0.6f;
  him.breathiness = 0.25f;
  std::vector<voice::Phone> sounds;
  std::vector<PitchPoint> pitch;
  // Each "ha" its own: a different length, a different vowel colour, its pitch jumping up and
  // sliding down by a different amount, the gaps quickening; then a long falling "haa".
  struct Ha {
    // Lengths are in seconds; rise and fall are factors on hz. The first "ha" goes from 232 Hz up
    // to about 251 and down to about 200.
    char vowel;
    float length, gap, hz, rise, fall;
  };
  const Ha has[] = {{'a', 0.11f, 0.08f, 232, 1.08f, 0.86f},
                    {'A', 0.08f, 0.06f, 262, 1.12f, 0.9f},
                    {'a', 0.10f, 0.07f, 224, 1.04f, 0.8f},
                    {'U', 0.07f, 0.05f, 248, 1.15f, 0.88f}};
  // Where the next "ha" starts, in seconds; it has to grow by exactly the lengths of the sounds
  // added.
  float t = 0;
  for (const Ha& h : has) {
    // The 0.05 s of breath is repeated in the pitch times and in the step of t below; change all
    // of them together.
    sounds.insert(sounds.end(), {H(h.vowel, 0.05f), Vowel(h.vowel, h.length), Gap(h.gap)});
    pitch.push_back({t + 0.05f, h.hz});
    // The peak comes 30 percent into the vowel: for the first "ha", at 0.05 + 0.033 = 0.083 s.
    pitch.push_back({t + 0.05f + h.length * 0.3f, h.hz * h.rise});
    pitch.push_back({t + 0.05f + h.length, h.hz * h.fall});
    t += 0.05f + h.length + h.gap;
  }
  // By now t is 0.82 s, so this last "haa" ends at 1.18 s, the time of the last pitch point.
  sounds.insert(sounds.end(), {H('a', 0.06f), Vowel('a', 0.3f)});
  pitch.push_back({t + 0.06f, 240});
  pitch.push_back({t + 0.14f, 265});
  pitch.push_back({t + 0.36f, 140});
  return Speak(sounds, pitch, him, 401);
}

}  // namespace content

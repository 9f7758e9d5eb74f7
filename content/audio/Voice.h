#pragma once
// Voice-like sounds by formant synthesis: a glottal buzz at a pitch that follows a contour,
// shaped by the resonances of a vowel that glide from sound to sound, with breath and hiss for
// the consonants. Good enough for short cries and shouts ("help!", "hey!", "stop!") heard over
// music; not speech.
#include <vector>

#include "content/audio/Synth.h"

namespace content::voice {

// One sound of an utterance: formant targets reached early in it, and what it is made of.
struct Phone {
  float duration = 0.1f;  // seconds
  float f1 = 500, f2 = 1500, f3 = 2500;
  float voice = 0;   // the buzz, 0..1
  float breath = 0;  // noise through the formants (h, a breathy cry)
  float hiss = 0;    // noise through its own band (s, f, a burst)
  float hissHz = 5000, hissWidth = 3000;
};

// The sounds of the calls, at an adult man's vocal tract; a speaker scales the formants.
namespace phones {
Phone Vowel(char which, float duration);  // 'a' father, 'e' get, 'E' hey, 'i' see, 'I' him,
                                          // 'o' no, 'u' you, 'U' come, 'A' back
Phone H(char vowel, float duration);      // breath coloured by the next vowel
Phone L(float duration);
Phone M(float duration);
Phone N(float duration);
Phone R(float duration);
Phone S(float duration);
Phone F(float duration);
Phone Z(float duration);
Phone Gap(float duration);               // a closure or a pause: silence
Phone Burst(char stop, float duration);  // the release of p, t, k, b, g
}  // namespace phones

// A point of the pitch contour: seconds from the start, Hz.
struct PitchPoint {
  float time;
  float hz;
};

struct Speaker {
  float formantScale = 1;  // 1 a man, about 1.18 a woman
  float effort = 0.5f;     // 0 soft .. 1 shouted: a brighter buzz
  float vibratoHz = 5.5f;
  float vibratoDepth = 0.1f;  // semitones
  float jitter = 0.01f;       // random pitch wobble, a share of the pitch
  float breathiness = 0.05f;  // breath under every voiced sound
};

// Speaks `phones` along `pitch` (held flat before its first and after its last point), levels
// the result to a peak of `peak` and fades its edges.
synth::Samples Speak(const std::vector<Phone>& phones, const std::vector<PitchPoint>& pitch, const Speaker& who,
                     uint32_t seed, float peak = 0.8f);

}  // namespace content::voice

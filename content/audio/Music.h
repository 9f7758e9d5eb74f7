#pragma once
// The three music loops: short pieces (melody over chords, a plucked bass, pads, a light drum
// kit) written as note text and rendered into seamless loops of whole bars.
#include <string_view>
#include <vector>

#include "content/audio/Synth.h"

namespace content {

struct MusicLoop {
  synth::Samples samples;
  float bpm = 0;
  int bars = 0;  // of four beats
};

// Relaxed: a warm major key, a soft lead, pads and a gentle beat.
MusicLoop MakeMenuTheme();
// Energetic: minor, four on the floor, off-beat chord stabs under a square lead.
MusicLoop MakeGamePlayTheme1();
// The chase with her on the shoulder: faster, another key, a broken beat, a galloping bass,
// running arpeggios and a brighter lead.
MusicLoop MakeGamePlayTheme2();

namespace music {
// A note of a line written as text; `step` and `length` count sixteenths.
struct NoteEvent {
  int step = 0;
  int length = 0;
  int midi = 0;
  bool operator==(const NoteEvent&) const = default;
};
// Reads "E5/2 r/2 C#5/4 | Bb4/8": a name with an optional sharp or flat and its octave (or r for
// a rest), a slash, the length in sixteenths; bar lines are only for the reader.
std::vector<NoteEvent> ParseLine(std::string_view text);
// The notes of a chord written "Am", "F", "Bb", "A7", "Gm7", as pitch classes from its root.
std::vector<int> ParseChord(std::string_view name);
}  // namespace music

}  // namespace content

#pragma once
// The game's sounds other than the music, each made in code as mono samples at synth::kRate.
#include <string>
#include <vector>

#include "content/audio/Synth.h"

namespace content {

struct NamedSound {
  std::string name;
  synth::Samples samples;
};

// Her cries when she is carried off: "help!", "help me!", "no, no!", a scream.
std::vector<NamedSound> MakeFemaleCalls();
// The chasers' shouts, several men: "hey!", "stop!", "get him!", "come back!".
std::vector<NamedSound> MakeMaleCalls();
// The police: a whistle, "stop, police!", "freeze!".
std::vector<NamedSound> MakeCopCalls();
// The runner's triumphant "ha-ha-ha-haa".
synth::Samples MakeLaugh();

// A short crisp tick for buttons.
synth::Samples MakeClick();
// A heavy thud with a crunch of noise.
synth::Samples MakeHit();
// A truck's engine: a low rumble that loops seamlessly.
synth::Samples MakeTruckEngine();
// A camera man at work: shutter clicks that loop.
synth::Samples MakeCameraClicks();
// The helicopter waiting with its rotor turning: blade beat, hum and turbine whine, a loop.
synth::Samples MakeRotor();
// The runner's footsteps on the road, four a little apart.
std::vector<NamedSound> MakeFootsteps();
// A short bright tune for a won level, and a falling one for a lost level.
synth::Samples MakeWinJingle();
synth::Samples MakeLossJingle();

}  // namespace content

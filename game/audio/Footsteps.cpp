#include "game/audio/Footsteps.h"

#include <cmath>

#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"

namespace game {

void Footsteps::Start() { last_ = transform().position(); }

void Footsteps::Update() {
  const eng::Vector3 at = transform().position();
  const float moved = std::hypot(at.x - last_.x, at.z - last_.z);
  last_ = at;
  const float dt = eng::Time::deltaTime();
  const PlayerControl* player = gameObject().GetComponent<PlayerControl>();
  const bool onFoot = player && !player->isCrashed && !player->isEscaped && std::fabs(at.y) < 0.5f;
  if (!onFoot || dt <= 0 || moved > 2.f) {  // a jump of 2 m is a placing, not a step
    travelled_ = 0;
    pace_ = 0;
    return;
  }
  // The body moves in physics steps, which some frames have none of: the pace is smoothed, and
  // only a while without moving counts as standing.
  pace_ += (moved / dt - pace_) * 0.15f;
  if (pace_ < kMoving) {
    travelled_ = 0;
    return;
  }
  travelled_ += moved;
  const float stride = pace_ > 3.f ? kStride : kWalkStride;
  if (travelled_ < stride) return;
  travelled_ -= stride;
  ++steps_;
  if (clips.empty() || GlobalClass::SoundVoulme != 1) return;
  eng::AudioSource* source = gameObject().GetComponent<eng::AudioSource>();
  if (!source) return;
  source->PlayOneShot(clips[next_ % clips.size()], kVolume);
  ++next_;
}

}  // namespace game

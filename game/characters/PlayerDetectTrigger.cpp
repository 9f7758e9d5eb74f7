#include "game/characters/PlayerDetectTrigger.h"

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "game/characters/PlayerControl.h"

namespace game {

void PlayerDetectTrigger::OnTriggerEnter(eng::Collider& other) { Detect(other); }
void PlayerDetectTrigger::OnTriggerStay(eng::Collider& other) { Detect(other); }

void PlayerDetectTrigger::Detect(eng::Collider& other) {
  if (!isAttacked || isPlayerDetected) return;
  PlayerControl* player = other.gameObject().GetComponentInParent<PlayerControl>();
  if (!player) return;
  isPlayerDetected = true;
  // A player already down (another diver got him first) is not crashed a second time: that would
  // report the fail twice.
  if (!player->isCrashed) player->OnCrash();
}

}  // namespace game

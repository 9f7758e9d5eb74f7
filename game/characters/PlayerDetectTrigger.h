#pragma once
// The detect volume on a crowd member: while its member dives, the first of the player's colliders
// found in it crashes the player, once per dive. A player already inside when the dive starts
// counts too: he never enters again, but the dive plainly reaches him.
#include "eng/core/Component.h"

namespace game {

class PlayerDetectTrigger : public eng::Component {
 public:
  ENG_COMPONENT(PlayerDetectTrigger)

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  bool isAttacked = false;        // set by the member when its dive starts
  bool isPlayerDetected = false;  // the player has been crashed in this dive

 private:
  void Detect(eng::Collider& other);
};

}  // namespace game

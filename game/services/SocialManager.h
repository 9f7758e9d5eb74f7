#pragma once
// Starts the social service when the game starts and reports the app's activation. A service
// that fails to start is only logged: the level events still go to its app-event log.
#include "eng/core/Component.h"

namespace game {

class SocialManager : public eng::Component {
 public:
  ENG_COMPONENT(SocialManager)
  static SocialManager* Instance();
  void Awake() override;
  // The service's answer to the initialisation.
  void InitCallback();
};

}  // namespace game

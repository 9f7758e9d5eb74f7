#pragma once
// The first-level tutorial. This first form keeps the stored progress and knows when it would run.
#include "engine/core/Component.h"

namespace game {

class TutorialManager : public eng::Component {
 public:
  ENG_COMPONENT(TutorialManager)
  static TutorialManager* Instance();
  void Awake() override;
  void InitTutorialManager(int levelIndex) { lastInitLevel = levelIndex; }

  int currState = 0;
  int lastInitLevel = -1;
};

}  // namespace game

#pragma once
// The manager of a level scene: initialises the level's content when the scene loads and reports
// to the level lifecycle; other parts reach the current level's content through it.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/level/LevelDefinition.h"

namespace game {

class LevelManager : public eng::Component {
 public:
  ENG_COMPONENT(LevelManager)

  static LevelManager* Instance();

  void Awake() override;
  void Start() override;
  eng::Routine InitializeLevelRoutine();
  void InitializeLevelObjects() {}

  std::string levelID;
  bool isReady = false;
};

}  // namespace game

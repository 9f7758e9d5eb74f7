#pragma once
// The authoring entry point: reads a definition file and hands it to the builder on its own scene
// object (the main-scene builder beside the level lifecycle, or a level scene's manager).
#include <string>

#include "eng/core/Component.h"

namespace game {

class GamePlayManager;
class LevelManager;

class LevelMaker : public eng::Component {
 public:
  ENG_COMPONENT(LevelMaker)

  static LevelMaker* instance();
  void Awake() override;

  GamePlayManager* GetGameplay();
  LevelManager* GetLevel();
  // False (logged) when the file cannot be read or is not a well-formed definition.
  bool LoadLevelAtPath(const std::string& path);
  void ClearLevel();

  bool isMainScene = true;
  std::string defaultPath;
  eng::Ref<GamePlayManager> thisGameManager;
  eng::Ref<LevelManager> thisLevel;
};

}  // namespace game

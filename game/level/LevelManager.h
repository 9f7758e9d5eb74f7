#pragma once
// The manager of a level scene: it builds the level's content from its definition, initialises it
// when the scene has loaded and reports to the level lifecycle; while the level runs, the other
// parts reach its player, carried character, crowd, camera men and helicopter through it.
#include <optional>
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Transform.h"
#include "game/level/LevelDefinition.h"

namespace eng {
class NavMeshSurface;
}

namespace game {

class ObjectDictionary;
class PlayerControl;
class GirlCharacter;
class AICharacterControl;
class CameraManControl;
class TrackPiece;
class TrackProps;

class LevelManager : public eng::Component {
 public:
  ENG_COMPONENT(LevelManager)

  static LevelManager* Instance();

  void Awake() override;
  void Start() override;
  void RemapRefs(eng::RefRemap& r) override;

  void Loadlevel(const LevelDefinition& _currLevelJson);
  void ClearLevel();
  void InitializeLevelObjects();
  eng::Routine InitializeLevelRoutine();
  eng::Vector3 EscapeCopterPos() const;
  void OnRewardVideo();

  int playCount = 0;
  std::string levelID;
  eng::Ref<ObjectDictionary> _objDictionary;
  eng::Ref<eng::NavMeshSurface> thisNavBaker;
  eng::Ref<PlayerControl> playerControl;
  eng::Ref<GirlCharacter> girlControl;
  eng::Ref<eng::Transform> levelBase, trackParent, propParent, aIParent;
  std::vector<eng::Ref<TrackPiece>> trackPieceList;
  std::vector<eng::Ref<TrackProps>> trackPropList;
  std::vector<eng::Ref<AICharacterControl>> aiList;
  std::vector<eng::Ref<CameraManControl>> camList;

  bool isReady = false;  // reported to the lifecycle (read by tests and the bot)
};

}  // namespace game

#pragma once
// Runs each level from request to end: turns a level request into the loading of a level scene,
// starts the level when asked, and drives the level's crowd and camera men on the pick-up and the
// escape. Also carries the button feedback and the haptic kinds.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/level/LevelDefinition.h"

namespace eng {
class NavMeshSurface;
}

namespace game {

class UpgradeCost;
class LevelMaker;
class ObjectDictionary;
class PlayerControl;
class GirlCharacter;
class EscapeHelicopter;
class AICharacterControl;
class TrackPiece;
class TrackProps;

struct ScoreObject {
  int pickUpCredits = 0;
  int levelWinCredit = 0;
};

class ScoreManager : public eng::Component {
 public:
  ENG_COMPONENT(ScoreManager)
  static ScoreManager* Instance();
  void Start() override;
  void ResetScoreObj();
  static ScoreObject* GetCurrentScoreObj();
};

class GamePlayManager : public eng::Component {
 public:
  ENG_COMPONENT(GamePlayManager)

  static GamePlayManager* Instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;

  void InitManager();
  // False when the request was refused (no definition for the index, or a rejected one):
  // nothing changes then.
  bool InitializeLevel(bool _isAutoStart);
  bool InitializeLevel(bool _isAutoStart, int _levelNo);
  void OnLevelLoadComplete();
  void StartLevel();
  void OnPickGirl();
  void OnPlayerEscape();

  static void OnButtonClick();
  static void SetVibration(int level);
  static float ClampAngle(float angle);

  // The main-scene builder: builds into the boot scene, from the pools in play.
  void Loadlevel(const LevelDefinition& _currLevelJson);
  void ClearLevel();
  void InitializeLevelObjects();
  eng::Vector3 EscapeCopterPos() const;

  static std::string LevelSceneName(int levelIndex) { return "Level " + std::to_string(levelIndex + 1); }

  int playCount = 0;
  int levelNo = 0;
  std::string levelID;
  std::vector<std::string> levelDefArray;  // the level definitions' texts, index = level index
  eng::Ref<ObjectDictionary> _objDictionary;
  eng::Ref<eng::Transform> gameCamPos;
  eng::Ref<eng::NavMeshSurface> thisNavBaker;
  eng::Ref<PlayerControl> playerControl;
  eng::Ref<GirlCharacter> girlControl;
  eng::Ref<EscapeHelicopter> thisHeli;
  eng::Ref<eng::Transform> levelBase, trackParent, propParent, aIParent;
  std::vector<eng::Ref<TrackPiece>> trackPieceList;
  std::vector<eng::Ref<TrackProps>> trackPropList;
  std::vector<eng::Ref<AICharacterControl>> aiList;
  eng::Ref<UpgradeCost> thisUpgrades;
  eng::Ref<LevelMaker> m_levelMaker;
  bool isAutoStart = false;
  std::optional<LevelDefinition> m_currLevelJson;
};

}  // namespace game

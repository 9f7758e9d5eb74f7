#pragma once
// Runs each level from request to end: turns a level request into the loading of a level scene,
// starts the level when asked, and drives the level's crowd and camera men on the pick-up and the
// escape. Also carries the button feedback and the haptic kinds.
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
  // The level is ready: the loading cover comes down (once it has been up kLoadingCoverSeconds,
  // so its tip can be read) and an auto-start request starts the level.
  void OnLevelLoadComplete();
  static constexpr float kLoadingCoverSeconds = 1.f;
  // A level that cannot be played (its definition cannot be read, or it builds no runner or no
  // girl to carry): from the next frame the game-over screen tells the player so, as a lost run,
  // and goes on with the level after it. The stored level stays as it was.
  void ShowUnplayableLevel(int levelIndex, const std::string& why);
  void StartLevel();
  void OnPickGirl();
  void OnPlayerEscape();

  static void OnButtonClick();
  static void SetVibration(int level);
  static float ClampAngle(float angle);

  // The main-scene builder: builds into the boot scene. In play its copies come from the pools
  // and clearing gives them back; outside play (`isInPlay` false: a boot scene being edited by
  // the authoring tools) they are fresh copies from the catalogue and clearing destroys them.
  void Loadlevel(const LevelDefinition& _currLevelJson);
  void ClearLevel();
  void InitializeLevelObjects();
  eng::Vector3 EscapeCopterPos() const;

  eng::Routine ShowUnplayableNextFrame(int levelIndex);
  eng::Routine CompleteLevelLoadLater(float seconds);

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
  // Which form the main-scene builder takes: true while the game runs (pools), false while the
  // boot scene is being edited (catalogue copies, destroyed on clearing).
  bool isInPlay = true;
  int unplayableShown = 0;       // how often a level was reported unplayable (read by the bot, tests)
  int lastUnplayableLevel = -1;  // the index of the last one

  // --- credits and upgrades ---
  // Adds a signed amount to the balance (saturating at the 64-bit limits), refreshes the upgrades'
  // affordability (forced when credits were taken away) and stores the balance.
  void SetCredit(int64_t addCredit);
  // True when the balance is strictly greater than `checkCredit`.
  bool CheckForSufficientCredit(int64_t checkCredit) const;
  // Buy the next level of an upgrade. No test of balance or maximum: offer them only while the
  // upgrade's state is affordable.
  void OnUpgrade1();
  void OnUpgrade2();
  void OnUpgrade3();
  void CheckUpdateNotifications(bool isForced);
  static float GetNextLevel(int i);
  // The level-up popup: opening suspends touch input; closing pays the player level in credits,
  // three times after a rewarded video.
  void OnLevelUp();
  void OnLevelUpClose(bool isAds);
  // For the screens that show these; empty until wired. Called when the level-up popup opens
  // (true) or closes (false), and when an upgrade's remembered affordability changes
  // (upgrade 1 to 3, the new UpgradeState).
  void (*onLevelUpPopup)(bool open) = nullptr;
  void (*onUpgradeStateChanged)(int upgrade, int state) = nullptr;
  // --- end of credits and upgrades ---
};

}  // namespace game

#pragma once
// Owns the player's record and every value the game keeps in the stored settings between runs.
#include <ctime>
#include <string>

#include "eng/core/Component.h"
#include "game/progress/PlayerData.h"

namespace game {

class LocalDataManager : public eng::Component {
 public:
  ENG_COMPONENT(LocalDataManager)

  static LocalDataManager* Instance();

  PlayerData& GetPlayerData() { return m_DataObject; }
  int PlayerLevel() const { return m_DataObject.playerLevel; }
  int64_t PlayerCredit() const { return m_DataObject.playerCredit; }
  void SetPlayerCredit(int64_t credit) { m_DataObject.playerCredit = credit; }
  int PropIndex() const { return m_DataObject.propIndex; }
  void SetPropIndex(int index);
  std::string PlayerName();
  void SetPlayerName(const std::string& name);

  bool IsFirstTime();
  void InitLocalDataManager();
  void Load();
  void SaveTutorialState(int state);
  void SaveUpgrades();
  void OnLevelUp();
  void SaveCredits();
  void SaveSounds();

  // Stored keys are the application identifier followed by these suffixes.
  static constexpr const char* kVibLevel = ".VibLevel";
  static constexpr const char* kSoundVol = ".SoundVol";
  static constexpr const char* kTutorialState = ".TutorialState";
  static constexpr const char* kPlayerCredit = ".PlayerCredit";
  static constexpr const char* kPlayerLevel = ".playerLevel";
  static constexpr const char* kPlayerProp = ".PlayerProp";
  static constexpr const char* kUpgrade1 = ".upgrade1";
  static constexpr const char* kUpgrade2 = ".upgrade2";
  static constexpr const char* kUpgrade3 = ".upgrade3";
  static constexpr const char* kPauseTime = ".PauseTime";
  static constexpr const char* kPlayerNameKey = "PlayerName";
  static constexpr const char* kFirstTimeKey = "isFirstTime";

  // The local date and time as the pause time is stored: "M/D/YYYY h:mm:ss AM".
  static std::string FormatPauseTime(std::time_t when);

  void Awake() override;
  void OnApplicationQuit() override;

  PlayerData m_DataObject;
  std::string appIdentifier;

 private:
  std::string Key(const char* suffix) const { return appIdentifier + suffix; }
  static std::string RandomPlayerName();
};

}  // namespace game

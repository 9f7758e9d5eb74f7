/*
 * Defines the game-wide fields with their start values and restores them on request. The values
 * are written twice, here and in ResetToDefaults, so a changed default has to be changed in both
 * places. Both colours start fully transparent and get their visible values in
 * GamePlayManager::InitManager.
 */
#include "game/flow/GlobalClass.h"

namespace game {

std::string GlobalClass::GameName = "Brackwin";
std::string GlobalClass::moreGamesAndroid;
std::string GlobalClass::privacyPolicy;
std::string GlobalClass::moreGamesIos;
bool GlobalClass::isDebug = false;
bool GlobalClass::isTutorialActive = false;
bool GlobalClass::isWide = false;
std::optional<std::string> GlobalClass::PlayerName;
eng::WaitForEndOfFrame GlobalClass::update_EOF;
eng::WaitForFixedUpdate GlobalClass::update_FixedUpdate;
int GlobalClass::totalGunCount = 5;
int GlobalClass::SoundVoulme = 1;
int GlobalClass::VibrationLevel = 1;
int GlobalClass::currLevelIndex = 0;
eng::Vector3 GlobalClass::upVec{0, 1, 0};
eng::Color GlobalClass::enableColor{0, 0, 0, 0};
eng::Color GlobalClass::disableColor{0, 0, 0, 0};

// No trimming or other case folding takes place: "tRUE", "1" and a missing text all give false.
bool GlobalClass::ToBool(std::optional<std::string_view> text) {
  if (!text) return false;
  return *text == "true" || *text == "True" || *text == "TRUE";
}

// The two shared wait objects are not touched here.
void GlobalClass::ResetToDefaults() {
  GameName = "Brackwin";
  moreGamesAndroid.clear();
  privacyPolicy.clear();
  moreGamesIos.clear();
  isDebug = false;
  isTutorialActive = false;
  isWide = false;
  PlayerName.reset();
  totalGunCount = 5;
  SoundVoulme = 1;
  VibrationLevel = 1;
  currLevelIndex = 0;
  upVec = {0, 1, 0};
  enableColor = {0, 0, 0, 0};
  disableColor = {0, 0, 0, 0};
}

}  // namespace game

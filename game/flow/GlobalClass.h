#pragma once
// The game-wide state record: settings mirrored from the stored settings, run-time flags, the
// current level index, the two shared waits for timed routines and two UI colours.
#include <optional>
#include <string>
#include <string_view>

#include "eng/core/Math.h"
#include "eng/core/Routine.h"

namespace game {

struct GlobalClass {
  static std::string GameName;
  static std::string moreGamesAndroid;
  static std::string privacyPolicy;
  static std::string moreGamesIos;
  static bool isDebug;
  static bool isTutorialActive;
  static bool isWide;
  static std::optional<std::string> PlayerName;
  static eng::WaitForEndOfFrame update_EOF;
  static eng::WaitForFixedUpdate update_FixedUpdate;
  static int totalGunCount;
  static int SoundVoulme;
  static int VibrationLevel;
  static int currLevelIndex;
  static eng::Vector3 upVec;
  static eng::Color enableColor;
  static eng::Color disableColor;

  // True exactly for "true", "True" and "TRUE".
  static bool ToBool(std::optional<std::string_view> text);

  // Puts every field back to its initial value; a new boot starts from these.
  static void ResetToDefaults();
};

}  // namespace game

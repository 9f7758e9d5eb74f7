#pragma once
// A level's JSON definition read into plain values for the level builders.
//
// Reading never fails on content: a missing member or a value that is not a number of the
// required kind reads as 0, a missing or non-array list as empty, a missing text as absent. Only a
// text that is not well-formed JSON is rejected, and then nothing is read from it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"

namespace game {

// Element of "TrackPiece". Pieces keep their template's rotation, so no heading is read.
struct TrackPieceEntry {
  std::optional<std::string> trackID;  // "TrackID"
  eng::Vector3 position;               // "POS"
};

// Element of "TrackProp".
struct PropEntry {
  std::optional<std::string> propId;  // "PropID"
  eng::Vector3 position;              // "POS"
  float yaw = 0;                      // "ROT" "y", degrees; the local rotation is (0, yaw, 0)
};

// Element of "AiChar".
struct CrowdEntry {
  std::optional<std::string> aiID;  // "AiID"
  float detectRange = 0;            // "DetectRange", for `targetDetectRange`
  int aiBehaviour = 0;              // "AiBehaviour", for `thisType`: 0 `ByStander`, 1 `Follower`
  int hairId = 0;                   // "HairID"; -1 or out of range shows no hair
  int hatId = 0;                    // "HatID"; -1 or out of range shows no hat
  eng::Vector3 position;            // "POS"
  float yaw = 0;                    // "ROT" "y"
};

// Element of "CamChar".
struct CameraManEntry {
  std::optional<std::string> camID;  // "CamID"
  int hairId = 0;                    // "HairID"
  int hatId = 0;                     // "HatID"
  eng::Vector3 position;             // "POS"
  float yaw = 0;                     // "ROT" "y"
  eng::Vector3 offsetPos;            // ("OFF" "x", 0, "OFF" "z"); "y" is never read
};

// "GirlChar".
struct CarriedCharacterEntry {
  std::optional<std::string> girlId;  // "GirlID"
  int hairId = 0;                     // "HairID"
  eng::Vector3 position;              // "POS"
  float yaw = 0;                      // "ROT" "y"
};

// "PlayerChar".
struct PlayerEntry {
  std::optional<std::string> playerId;  // "playerID"
  int hairId = 0;                       // "HairID"
  eng::Vector3 position;                // "POS"
  float yaw = 0;                        // "ROT" "y"
};

// "NavBaker": the box the navigation mesh is built in.
struct NavigationBox {
  eng::Vector3 size;    // "SIZE"
  eng::Vector3 center;  // "CENTER", relative to the navigation surface's transform
};

struct LevelDefinition {
  std::optional<std::string> levelID;        // "level_id"
  std::vector<TrackPieceEntry> trackPieces;  // "TrackPiece", in document order
  std::vector<PropEntry> trackProps;         // "TrackProp"
  std::vector<CrowdEntry> aiChars;           // "AiChar"
  std::vector<CameraManEntry> camChars;      // "CamChar"
  CarriedCharacterEntry girlChar;            // "GirlChar"
  PlayerEntry playerChar;                    // "PlayerChar"
  NavigationBox navBaker;                    // "NavBaker"
};

struct LevelDefinitionResult {
  std::optional<LevelDefinition> definition;  // absent exactly when the text was rejected
  // When rejected: "<level>: line L, column C: <what is wrong>" (also logged).
  std::string error;
  int errorLine = 0;    // 1-based, 0 when not rejected for its JSON
  int errorColumn = 0;  // 1-based, in characters

  explicit operator bool() const { return definition.has_value(); }
};

// Sane sizes: a definition past one of them is rejected (as a malformed one is) before anything is
// built, with the member, its count and where it starts. The shipped levels use a small fraction.
inline constexpr std::size_t kMaxLevelDefinitionBytes = 4u << 20;
struct LevelCountLimit {
  const char* member;
  std::size_t most;
};
inline constexpr LevelCountLimit kLevelCountLimits[] = {
    {"TrackPiece", 100}, {"TrackProp", 500}, {"AiChar", 300}, {"CamChar", 50}};

// `levelName` names the level in the error and the log, e.g. "Level 3".
LevelDefinitionResult ParseLevelDefinition(std::string_view text, std::string_view levelName);

// The whole text of a definition file; absent for a folder or a file that cannot be opened.
std::optional<std::string> ReadLevelDefinitionText(const std::string& path);

// Reads a definition file; errors and log lines name the level by `path`.
LevelDefinitionResult ReadLevelDefinitionFile(const std::string& path);

}  // namespace game

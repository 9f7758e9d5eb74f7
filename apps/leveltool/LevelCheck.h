#pragma once
// The level designers' checks behind `brackwin-level`: reading a definition as the game reads it
// (with the places where the game would silently read something else than was written), a short
// summary against the game's catalogue, and a headless build of the level with its navigation
// mesh, to see whether it can be played.
//
// Reading needs nothing but the text. The summary and the build need the game itself: the
// program hands in how to start it (the game library cannot reach the content that builds the
// scenes), and one booted game serves every file of a run.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eng/core/Math.h"
#include "game/level/LevelDefinition.h"

namespace eng {
class Engine;
}

namespace game {

class ObjectDictionary;

enum class FindingLevel { Note, Warning, Failure };

struct Finding {
  FindingLevel level = FindingLevel::Note;
  std::string text;
  int line = 0;  // 1-based when the finding has a place in the file, else 0
  int column = 0;
};

// ---- check ------------------------------------------------------------------------------------

struct CheckReport {
  std::string file;
  std::optional<LevelDefinition> definition;  // as the game reads it; absent when rejected
  std::vector<Finding> findings;              // errors are Failure, the rest Warning
  bool ok() const;
};

// Rejections by the game's reader, and values it would read as 0 or absent although something
// else was written (a whole-number member written 1.0, a position that is not an object, a list
// that is not an array), are errors; ignored members and missing positions are warnings.
CheckReport CheckDefinitionText(std::string_view text, const std::string& file);
// Opens `path` as given; an unreadable file is an error without a place.
CheckReport CheckDefinitionFile(const std::string& path);
// "FILE:LINE:COLUMN: message" per error ("FILE:L:C: warning: ..." per warning), then "FILE: ok"
// when there is no error.
void PrintCheck(const CheckReport& report, std::ostream& out);

// ---- the game's catalogue ---------------------------------------------------------------------

enum class PropKind { Static, Truck, LiftBackTruck, Crane, Helicopter };

// What the summary needs to know of the templates a definition names.
struct CatalogueFacts {
  struct TrackFloor {
    float start = 0;  // along z from the piece's origin
    float end = 0;
  };
  std::map<std::string, TrackFloor> tracks;
  std::map<std::string, PropKind> props;
  std::set<std::string> crowd, cameraMen, girls, players;

  static CatalogueFacts FromDictionary(const ObjectDictionary& dictionary);
};

// ---- info -------------------------------------------------------------------------------------

struct LevelInfo {
  std::string file;
  std::string levelId;
  float courseLength = 0;  // from the first piece's floor start to the last one's end, metres
  int trackPieces = 0;
  int followers = 0, police = 0, bystanders = 0, cameraMen = 0;
  int props = 0;
  int trucks = 0, liftBackTrucks = 0, cranes = 0;
  std::optional<eng::Vector3> helicopter;  // the first helicopter prop: the one the game uses
  std::vector<Finding> warnings;           // unknown templates, holes in the course, ...
};

LevelInfo SummariseLevel(const LevelDefinition& definition, const CatalogueFacts& facts, const std::string& file);
void PrintInfo(const LevelInfo& info, std::ostream& out);

// ---- verify -----------------------------------------------------------------------------------

struct ChaserStart {
  std::string who;  // e.g. AiChar[2] "Man3" (follower)
  eng::Vector3 position;
  float straightDistance = 0;            // from the player's start, horizontally
  std::optional<float> pathDistance;     // over the mesh, when a complete path exists
  std::optional<float> gapToStaticProp;  // the narrowest, when a static crash prop is next to it
  std::string gapProp;
};

struct VerifyReport {
  std::string file;
  std::vector<Finding> findings;
  std::optional<float> startToGirl;  // path lengths over the mesh, when complete
  std::optional<float> girlToPad;
  std::vector<ChaserStart> chasers;
  int failures() const;
  int warnings() const;
};

void PrintVerify(const VerifyReport& report, std::ostream& out);

// ---- map --------------------------------------------------------------------------------------

struct MapColour {
  uint8_t r, g, b;
  bool operator==(const MapColour&) const = default;
};

// What the map draws things in. The ground and the road take the colours their pieces are drawn
// with in the game; everything else keeps these.
inline constexpr MapColour kMapWall{235, 235, 235};     // rails, walls, an alley's houses
inline constexpr MapColour kMapNavMesh{120, 200, 255};  // washed over the road where agents walk
inline constexpr MapColour kMapProp{255, 140, 0};       // a static crash prop
inline constexpr MapColour kMapMoving{200, 30, 30};     // a moving obstacle's crash parts
inline constexpr MapColour kMapTrigger{255, 200, 120};  // where the player sets one off
inline constexpr MapColour kMapPath{255, 60, 200};      // the way a moving obstacle will move
inline constexpr MapColour kMapFollower{230, 20, 20};   // with its detection circle
inline constexpr MapColour kMapPolice{30, 60, 230};
inline constexpr MapColour kMapBystander{150, 150, 150};
inline constexpr MapColour kMapCameraMan{150, 60, 220};  // with a line to his spot after the escape
inline constexpr MapColour kMapGirl{255, 105, 180};
inline constexpr MapColour kMapStart{0, 230, 0};  // the player's start, an arrow his heading
inline constexpr MapColour kMapPad{250, 210, 40};
inline constexpr MapColour kMapPadInner{90, 90, 90};
inline constexpr MapColour kMapHelicopter{20, 20, 20};
inline constexpr MapColour kMapBot{255, 255, 255};  // the reference bot's way
inline constexpr float kMapMargin = 4.f;            // metres round the course

struct MapOptions {
  float pixelsPerMetre = 8;
  bool bot = false;  // let the reference bot play the level and draw his way
};

struct MapPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // bottom row first
  float pixelsPerMetre = 8;
  float minX = 0, maxZ = 0;  // the world at the picture's top-left corner
  // The pixel (column, row from the top) of a world point seen from above.
  std::pair<int, int> PixelOf(eng::Vector3 world) const;
  std::array<uint8_t, 3> ColourAt(int column, int rowFromTop) const;
  bool Write(const std::string& path) const;
};

// A game booted headless, kept for the files of one run.
class LevelCheck {
 public:
  // Starts the game on the engine it is given (the way the program does, without a window).
  using GameStarter = std::function<void(eng::Engine&)>;

  // Closer than this to a static crash prop, a chaser is reported as standing next to it.
  static constexpr float kNextToDistance = 4.f;
  // A runner needs this much room to get past a chaser standing beside a prop.
  static constexpr float kNarrowGap = 2.f;
  // Deeper than this into another collider counts as starting inside it (touching does not).
  static constexpr float kInsideTolerance = 0.05f;
  // A point this close (horizontally) to the mesh stands on it.
  static constexpr float kOnMeshTolerance = 0.5f;
  // The pace of a runner carrying her at full stick, the fastest way into the boarding zone (the
  // least lift-off by the escape): the escape view is tried at it, at half of it and with the
  // lift-off over.
  static constexpr float kEscapePace = 6.1f;

  explicit LevelCheck(GameStarter start);
  ~LevelCheck();
  LevelCheck(const LevelCheck&) = delete;
  LevelCheck& operator=(const LevelCheck&) = delete;

  // Boots once; false (with `bootError()`) when the game does not get its first level ready.
  bool Boot();
  const std::string& bootError() const { return bootError_; }
  const CatalogueFacts& facts() const { return facts_; }

  // Builds the level of `text` the way a level request does, bakes it and checks it.
  VerifyReport Verify(const std::string& text, const std::string& file);
  // Builds the level of `text` the same way and draws it from above: the course in its place's
  // colours, the navigation mesh, props and moving obstacles with their ways, the crowd with
  // their detection circles, the camera men with their spots, her, the player's start, the
  // helicopter on its pad. Absent with `error` when the level cannot be built.
  std::optional<MapPicture> Map(const std::string& text, const std::string& file, const MapOptions& options,
                                std::string& error);

 private:
  GameStarter start_;
  std::unique_ptr<eng::Engine> engine_;
  std::string bootError_;
  CatalogueFacts facts_;
};

// The whole command line (without the program name); returns the exit code: 0 all good,
// 1 a file failed, 2 bad usage.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const LevelCheck::GameStarter& start);

}  // namespace game

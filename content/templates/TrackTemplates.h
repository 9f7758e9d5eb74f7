#pragma once
// Track piece templates ("TrackID" of a level definition). Every place (content/art/Places.h) has
// pieces of every shape, named by the place and the shape: "HarbourStart", "Night20",
// "ParkShiftLeft". A piece carries its place's look, which the camera takes when the piece is
// built into a level. "RoadStart", "Road10", "Road20" and "RoadEnd" are city pieces.
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

struct Place;

inline constexpr float kTrackWidth = 12.f;
inline constexpr const char* kTrackStart = "RoadStart";  // 10 long, closed behind
inline constexpr const char* kTrack10 = "Road10";        // 10 long
inline constexpr const char* kTrack20 = "Road20";        // 20 long
inline constexpr const char* kTrackEnd = "RoadEnd";      // 20 long, closed ahead: the helicopter's pad

// Shapes, the second word of a piece's id:
//   "Start" 10 long, closed behind; "10", "20"; "End" 20 long, closed ahead, with the pad;
//   "Square" 20 long, 24 wide; "Narrow" 10 long, 6 wide (an alley in town, a bridge by the water
//   or in the park); "ShiftLeft"/"ShiftRight" 20 long, the road moves kShiftWidth to that side;
//   "Split" 20 long, 20 wide, an island 5 wide and 12 long in the middle (from z 4 to 16).
inline constexpr float kShiftWidth = 4.f;
// Where an end piece's pad lies, from the piece's start.
inline constexpr float kPadZ = 11.f;

std::string TrackPieceId(const Place& place, std::string_view shape);
std::vector<eng::GameObject*> MakeTrackTemplates(eng::Engine& engine);

}  // namespace content

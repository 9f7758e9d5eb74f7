#pragma once
// Track piece templates ("TrackID" of a level definition).
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

inline constexpr float kTrackWidth = 12.f;
inline constexpr const char* kTrackStart = "RoadStart";  // 10 long, closed behind
inline constexpr const char* kTrack10 = "Road10";        // 10 long
inline constexpr const char* kTrack20 = "Road20";        // 20 long
inline constexpr const char* kTrackEnd = "RoadEnd";      // 20 long, closed ahead: the helicopter's pad

std::vector<eng::GameObject*> MakeTrackTemplates(eng::Engine& engine);

}  // namespace content

#pragma once
// The game's character and prop templates, built in code into the engine's template store
// (eng::SceneManager::TemplateScene()). Each call builds a new set in that engine's store and
// returns it; pools and the catalogue copy them.
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

// ---- Crowd, camera men and obstacles -------------------------------------------------------

// Crowd member templates, one per id ("AiID" of a level definition). "Police" is the officer.
inline constexpr std::string_view kCrowdTemplateIds[] = {"Man1", "Man2", "Man3", "Worker", "Fan", "Police"};
// Hair and hat variants every crowd member and camera man carries ("HairID", "HatID").
inline constexpr int kCrowdHairVariants = 4;
inline constexpr int kCrowdHatVariants = 3;
// Every crowd template, in kCrowdTemplateIds order.
std::vector<eng::GameObject*> MakeCrowdTemplates(eng::Engine& engine);

// The camera man ("CamID").
inline constexpr std::string_view kCameraManTemplateId = "CameraMan";
eng::GameObject& MakeCameraManTemplate(eng::Engine& engine);

// Props ("PropID"): moving obstacles first, then the static crash-layer props.
inline constexpr std::string_view kTruckPropId = "Truck";
inline constexpr std::string_view kTruckLongPropId = "TruckLong";
inline constexpr std::string_view kLiftBackTruckPropId = "LiftBackTruck";
inline constexpr std::string_view kCranePropId = "Crane";
inline constexpr std::string_view kStaticPropIds[] = {"Barrier", "Cone", "Crate", "CrateStack", "Fence"};
// Every obstacle template: the four moving ones in the order above, then kStaticPropIds.
std::vector<eng::GameObject*> MakeObstacleTemplates(eng::Engine& engine);

// ---- end of crowd, camera men and obstacles -------------------------------------------------

// ---- Player, carried character and escape helicopter ----------------------------------------

// The player ("playerID"); its hair variants ("HairID").
inline constexpr std::string_view kPlayerTemplateId = "Player";
inline constexpr int kPlayerHairVariants = 3;
eng::GameObject& MakePlayerTemplate(eng::Engine& engine);

// Carried characters ("GirlID"); each carries kGirlHairVariants hair variants.
inline constexpr std::string_view kGirlTemplateIds[] = {"Girl", "Bride"};
inline constexpr int kGirlHairVariants = 3;
// Every carried-character template, in kGirlTemplateIds order.
std::vector<eng::GameObject*> MakeGirlTemplates(eng::Engine& engine);

// The escape helicopter prop ("PropID"). Its origin is the hovering cabin: a level places it at
// kHelicopterHoverHeight above the ground, so that its 3-unit lift-off takes it above the height
// of 5 at which the camera rides along; its zones reach down to the ground beneath it.
inline constexpr std::string_view kHelicopterPropId = "Helicopter";
inline constexpr float kHelicopterHoverHeight = 2.5f;
eng::GameObject& MakeHelicopterTemplate(eng::Engine& engine);

// ---- end of player, carried character and escape helicopter ---------------------------------

}  // namespace content

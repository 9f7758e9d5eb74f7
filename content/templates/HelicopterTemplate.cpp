// The escape helicopter prop. Its origin is the hovering cabin; below it hang two trigger
// volumes that reach the ground: the wide approach zone (its first contact with the player
// starts the lift-off, then it is switched off) and the narrower boarding zone, tall enough to
// reach the ground still after the 3-unit lift-off, where a player carrying her escapes. The
// cabin itself is solid but hangs above a runner's head.
#include "content/templates/Templates.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/EscapeHelicopter.h"
#include "game/level/TrackProps.h"

namespace content {
namespace {

const eng::Vector3 kApproachCentre{0, -1.f, 0};
const eng::Vector3 kApproachSize{9, 5, 9};
// Spans 6 below the origin to 1 above: from the ground up, before and after the lift-off.
const eng::Vector3 kBoardingCentre{0, -2.5f, 0};
const eng::Vector3 kBoardingSize{3, 7, 5};
const eng::Vector3 kCabinCentre{0, 0.3f, 0};
const eng::Vector3 kCabinSize{2.4f, 1.2f, 4.5f};

}  // namespace

eng::GameObject& MakeHelicopterTemplate(eng::Engine& engine) {
  for (eng::GameObject* go : engine.scenes().TemplateScene().GetRootGameObjects())
    if (game::TrackProps* p = go->GetComponent<game::TrackProps>(); p && p->propId == kHelicopterPropId) return *go;

  eng::GameObject& root = eng::GameObject::Create(std::string(kHelicopterPropId), &engine.scenes().TemplateScene());
  root.AddComponent<game::TrackProps>().propId = std::string(kHelicopterPropId);

  // The zones sit on the helicopter's own object: its trigger step hears only its own volumes.
  auto& approach = root.AddComponent<eng::BoxCollider>();
  approach.SetCenter(kApproachCentre);
  approach.SetSize(kApproachSize);
  approach.SetIsTrigger(true);
  auto& boarding = root.AddComponent<eng::BoxCollider>();
  boarding.SetCenter(kBoardingCentre);
  boarding.SetSize(kBoardingSize);
  boarding.SetIsTrigger(true);
  auto& cabin = root.AddComponent<eng::BoxCollider>();
  cabin.SetCenter(kCabinCentre);
  cabin.SetSize(kCabinSize);

  eng::GameObject& rotor = eng::GameObject::Create("Rotor", root.transform());
  rotor.transform().SetLocalPosition({0, 1.1f, 0});

  auto& heli = root.AddComponent<game::EscapeHelicopter>();
  heli.initCollider = eng::Ref<eng::Collider>(&approach);
  return root;
}

}  // namespace content

// The escape helicopter prop. Its origin is the hovering cabin; below it hang two trigger
// volumes that reach the ground: the wide approach zone (its first contact with the player
// starts the lift-off, then it is switched off) and the narrower boarding zone, tall enough to
// reach the ground still after the 3-unit lift-off, where a player carrying her escapes. The
// cabin itself is solid but hangs above a runner's head.
#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/audio/GameAudio.h"
#include "content/templates/Templates.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "eng/render/MeshRenderer.h"
#include "game/level/TrackProps.h"
#include "game/props/CircleRotate.h"
#include "game/props/EscapeHelicopter.h"

namespace content {
namespace {

const eng::Vector3 kApproachCentre{0, -1.f, 0};
const eng::Vector3 kApproachSize{9, 5, 9};
// Spans 6 below the origin to 1 above: from the ground up, before and after the lift-off.
const eng::Vector3 kBoardingCentre{0, -2.5f, 0};
const eng::Vector3 kBoardingSize{3, 7, 5};
const eng::Vector3 kCabinCentre{0, 0.3f, 0};
const eng::Vector3 kCabinSize{2.4f, 1.2f, 4.5f};

// A red cabin with a glass nose, skids, a tail boom with its small rotor, and the main blades
// spinning on the rotor.
void AddLook(eng::GameObject& root, eng::GameObject& rotor) {
  using namespace palette;
  using eng::Mesh;
  using eng::Quaternion;
  using eng::Vector3;
  Mesh body;
  body.Append(Mesh::Sphere(1.f, 16, 10), kCabinCentre, {}, {1.2f, 0.75f, 1.9f}, 0);
  body.Append(Mesh::Cylinder(0.25f, 3.6f, 10, 0.12f), kCabinCentre + Vector3{0, 0.25f, -3.3f},
              Quaternion::Euler(-90, 0, 0), Vector3::One(), 0);
  body.Append(Mesh::Box({0.08f, 0.9f, 0.5f}), kCabinCentre + Vector3{0, 0.7f, -4.9f}, {}, Vector3::One(), 1);
  body.Append(Mesh::Sphere(0.8f, 12, 8), kCabinCentre + Vector3{0, 0.12f, 0.95f}, {}, {1.15f, 0.75f, 1.1f}, 2);
  body.Append(Mesh::Box({2.5f, 0.1f, 0.12f}), kCabinCentre + Vector3{0, -0.2f, 0}, {}, Vector3::One(), 1);
  for (float x : {-0.95f, 0.95f}) {
    body.Append(Mesh::Cylinder(0.06f, 3.4f, 8), kCabinCentre + Vector3{x, -0.95f, 0}, Quaternion::Euler(90, 0, 0),
                Vector3::One(), 3);
    for (float z : {-0.8f, 0.8f})
      body.Append(Mesh::Cylinder(0.05f, 0.55f, 6), kCabinCentre + Vector3{x * 0.9f, -0.68f, z}, {}, Vector3::One(), 3);
  }
  body.Append(Mesh::Cylinder(0.18f, 0.45f, 10), Vector3{0, 0.9f, 0}, {}, Vector3::One(), 3);
  body.Append(Mesh::Box({0.05f, 1.1f, 0.12f}), kCabinCentre + Vector3{0.1f, 0.7f, -4.95f}, {}, Vector3::One(), 3);
  art::AddVisual(root.transform(), "Body", std::move(body),
                 {Shiny(kHeliBody, 0.6f), Shiny(kHeliTrim, 0.4f), Shiny(kGlass, 0.9f), Shiny(kSteelDark, 0.5f)});

  Mesh blades;
  for (int i = 0; i < 4; ++i) {
    const Quaternion turn = Quaternion::Euler(0, 90.f * static_cast<float>(i), 0);
    blades.Append(Mesh::Box({0.26f, 0.04f, 3.6f}), turn * Vector3{0, 0, 1.85f}, turn, Vector3::One(), 0);
  }
  blades.Append(Mesh::Cylinder(0.22f, 0.15f, 10), Vector3{}, {}, Vector3::One(), 1);
  art::AddRenderer(rotor, std::move(blades), {Shiny(kSteelDark, 0.3f), Shiny(kHeliTrim, 0.5f)}).SetCastShadows(true);
  auto& spin = rotor.AddComponent<game::CircleRotate>();
  spin.rotateAxis = Vector3::Up();
  spin.speed = 900;
}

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
  // The rotor turns from the start: heard faintly down the course and louder the nearer he
  // comes, full within a few metres.
  auto& rotorSound = root.AddComponent<eng::AudioSource>();
  rotorSound.SetClip(content::Clips().rotor);
  rotorSound.SetLoop(true);
  rotorSound.SetSpatialBlend(1);
  rotorSound.SetDistances(5, 80);
  rotorSound.SetVolume(0.8f);
  rotorSound.SetPlayOnAwake(true);
  AddLook(root, rotor);
  return root;
}

}  // namespace content

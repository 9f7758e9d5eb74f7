// Obstacle templates. Every prop's local frame has the course running along +z through x = 0;
// a level's "ROT" turns the whole prop. Whatever crashes the player lies on layer 6; the trigger
// volumes that set a moving obstacle off sit on its root (layer 0), across the course before and
// after it, so a player coming from either way sets it off in time.
#include <string>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/audio/GameAudio.h"
#include "content/templates/Templates.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"
#include "eng/render/MeshRenderer.h"
#include "game/characters/PlayerControl.h"
#include "game/level/TrackProps.h"
#include "game/props/CraneProp.h"
#include "game/props/LiftBackTruckProp.h"
#include "game/props/TruckProp.h"

namespace content {
namespace {

using eng::GameObject;
using eng::Vector3;

// Taken from the player's own constant, so the blocks built here cannot drift from the layer
// number the player code uses.
constexpr int kCrashLayer = game::PlayerControl::kCrashLayer;

using eng::Mesh;
using eng::Quaternion;
using namespace palette;

// A wooden crate standing on y = 0: boards (part 0) framed by darker edges (part 1).
Mesh CrateMesh(float size) {
  Mesh m;
  const float h = size * 0.5f;
  // The boards fill just 96 percent of the size, so the edges stand proud of them: for size 1 the
  // boards reach 0.48 from the centre and the edges 0.5.
  m.Append(Mesh::Box(Vector3::One() * size * 0.96f), Vector3{0, h, 0}, {}, Vector3::One(), 0);
  const float e = size * 0.1f;
  for (float a : {-1.f, 1.f})
    for (float b : {-1.f, 1.f}) {
      // Each of the four sign pairs places one upright and one edge along x and along z, twelve in
      // all. The offset h - e / 2 keeps their outer faces on the crate's size: 0.45 + 0.05 = 0.5
      // for size 1.
      m.Append(Mesh::Box({e, size, e}), Vector3{a * (h - e / 2), h, b * (h - e / 2)}, {}, Vector3::One(), 1);
      m.Append(Mesh::Box({size, e, e}), Vector3{0, h + a * (h - e / 2), b * (h - e / 2)}, {}, Vector3::One(), 1);
      m.Append(Mesh::Box({e, e, size}), Vector3{a * (h - e / 2), h + b * (h - e / 2), 0}, {}, Vector3::One(), 1);
    }
  // A diagonal brace on the two faces the course sees.
  for (float z : {-1.f, 1.f})
    m.Append(Mesh::Box({size * 1.2f, e * 0.8f, e * 0.5f}), Vector3{0, h, z * h}, Quaternion::Euler(0, 0, 45),
             Vector3::One(), 1);
  return m;
}
// Materials are listed by part number, as CrateMesh assigns them: 0 the boards, 1 the edges and
// braces.
std::vector<eng::Material> CrateMaterials() { return {eng::Material(kWood), eng::Material(kWoodDark)}; }

// A crash block drawn as a painted box of its collider's size.
void Paint(GameObject& block, Vector3 size, eng::Material material) {
  Mesh m;
  // Raised by half its height just as CrashBlock raises its collider, so the two coincide as long
  // as the caller passes both the same size.
  m.Append(Mesh::Box(size), Vector3{0, size.y * 0.5f, 0}, {}, Vector3::One(), 0);
  art::AddRenderer(block, std::move(m), {material});
}

// A wheel turning about z (across a truck that drives along x).
void AddWheels(Mesh& m, std::initializer_list<float> xs, float halfWidth, int part) {
  // Each x gives a pair of wheels, one on either side. The radius equals the centre height of 0.5,
  // so they touch y = 0.
  for (float x : xs)
    for (float z : {-halfWidth, halfWidth})
      m.Append(Mesh::Cylinder(0.5f, 0.35f, 14), Vector3{x, 0.5f, z}, Quaternion::Euler(90, 0, 0), Vector3::One(), part);
}

// The truck's look, in its body's frame: the box behind, the cab in front (-x), glass, wheels.
void AddTruckLook(GameObject& body, float length, eng::Color cabColor) {
  // The cab takes 1.8 of the length and the cargo box the rest. For length 6.5 the cargo is 4.7
  // long and spans x = -1.45 to 3.25, while the cab is centred at -2.35 and spans -3.25 to -1.45.
  // The two meet without a gap and the whole truck is centred on x = 0.
  const float cargoLength = length - 1.8f;
  const float cabX = -cargoLength * 0.5f;
  Mesh m;
  m.Append(Mesh::Box({cargoLength, 2.6f, 2.4f}), Vector3{0.9f, 1.7f, 0}, {}, Vector3::One(), 0);
  // Slightly longer and wider than the cargo box, so the stripe's faces lie 0.01 outside the box's
  // and do not flicker against them.
  m.Append(Mesh::Box({cargoLength + 0.02f, 0.3f, 2.42f}), Vector3{0.9f, 1.9f, 0}, {}, Vector3::One(), 1);
  m.Append(Mesh::Box({1.8f, 1.9f, 2.3f}), Vector3{cabX, 1.45f, 0}, {}, Vector3::One(), 1);
  m.Append(Mesh::Box({0.05f, 0.8f, 2.0f}), Vector3{cabX - 0.9f, 1.9f, 0}, {}, Vector3::One(), 2);
  for (float z : {-1.16f, 1.16f})
    m.Append(Mesh::Box({0.9f, 0.7f, 0.02f}), Vector3{cabX + 0.1f, 1.9f, z}, {}, Vector3::One(), 2);
  // The x offset comes to 0 for every length, since cabX is -(length - 1.8) / 2; the frame
  // therefore runs under the truck from end to end.
  m.Append(Mesh::Box({length, 0.4f, 2.2f}), Vector3{cabX + length * 0.5f - 0.9f, 0.55f, 0}, {}, Vector3::One(), 3);
  m.Append(Mesh::Box({0.2f, 0.3f, 2.4f}), Vector3{cabX - 0.95f, 0.6f, 0}, {}, Vector3::One(), 3);
  // One axle under the cab and two near the tail, measured from the rear end so that they follow
  // the length: for 6.5 they stand at x = -2.35, 2.25 and 1.15.
  AddWheels(m, {cabX, 0.9f + cargoLength * 0.5f - 1.0f, 0.9f + cargoLength * 0.5f - 2.1f}, 1.0f, 4);
  for (float z : {-0.8f, 0.8f})
    m.Append(Mesh::Box({0.04f, 0.18f, 0.3f}), Vector3{cabX - 0.92f, 0.95f, z}, {}, Vector3::One(), 5);
  // One material for each part number used above, 0 to 5, in that order. A new part needs its
  // entry here at the matching place.
  art::AddRenderer(body, std::move(m),
                   {Shiny(kTruckBox, 0.3f), Shiny(cabColor, 0.6f), Shiny(kGlass, 0.9f), eng::Material(kSteelDark),
                    eng::Material(kTyre), Unlit({1, 0.95f, 0.7f, 1})});
}

// Shared start of the obstacle builders. It creates a new root on each call without looking for an
// earlier one, so calling twice with one id leaves two templates with the same propId.
GameObject& NewRoot(eng::Engine& engine, std::string_view id, bool dynamic) {
  GameObject& root = GameObject::Create(std::string(id), &engine.scenes().TemplateScene());
  auto& props = root.AddComponent<game::TrackProps>();
  props.propId = std::string(id);
  props.isDynamicProp = dynamic;
  return root;
}

// A solid block of the crash layer.
GameObject& CrashBlock(eng::Transform& parent, const char* name, Vector3 position, Vector3 size) {
  GameObject& go = GameObject::Create(name, parent);
  go.SetLayer(kCrashLayer);
  go.transform().SetLocalPosition(position);
  auto& box = go.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  // The position given is the block's foot, not its centre: a tower placed at y = 0 with height 9
  // fills y = 0 to 9.
  box.SetCenter({0, size.y * 0.5f, 0});
  return go;
}

// Trigger bands across the course at z = -distance and z = +distance.
void AddTriggers(GameObject& root, game::DynamicPropBase& prop, float distance, float width) {
  // Both bands stand on the ground, 2.5 high and 1.5 deep; with distance 7 the far one covers z =
  // 6.25 to 7.75. Each is also listed in the prop's thisTriggers, which is how the prop gets hold
  // of them.
  for (float z : {-distance, distance}) {
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({width, 2.5f, 1.5f});
    box.SetCenter({0, 1.25f, z});
    prop.thisTriggers.emplace_back(&box);
  }
}

void AddWarningEffect(GameObject& root, Vector3 position) {
  GameObject& go = GameObject::Create("WarningParticle", root.transform());
  go.transform().SetLocalPosition(position);
  // Turns the object's +z axis upwards, so that the cone points to the sky.
  go.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& ps = go.AddComponent<eng::ParticleSystem>();
  ps.main().duration = 0.8f;
  ps.main().looping = false;
  ps.main().startLifetime = eng::ParticleRange(0.6f, 1.f);
  ps.main().startSpeed = eng::ParticleRange(2.f, 3.5f);
  ps.main().startSize = eng::ParticleRange(0.2f, 0.35f);
  ps.main().startColor = eng::ParticleColorRange(eng::Color{1, 0.55f, 0, 1}, eng::Color{1, 0.1f, 0, 1});
  // With no steady rate and no looping, the burst below is the effect's only source of particles.
  ps.emission().rateOverTime = 0;
  ps.emission().bursts.push_back(eng::ParticleBurst{0, 20, 1, 0.01f});
  ps.shape().type = eng::ParticleShapeType::Cone;
  ps.shape().angle = 20;
  ps.shape().radius = 0.4f;
}

// While the body is kinematic neither gravity nor contacts move it, so the load and the pipes stay
// where they are placed. The mass comes into play once the flag is cleared.
eng::Rigidbody& KinematicBody(GameObject& go, float mass) {
  auto& body = go.AddComponent<eng::Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(true);
  return body;
}

// A truck that waits 15 units to the side and drives across the course.
GameObject& MakeTruck(eng::Engine& engine, std::string_view id, float length, float speed, float triggerDistance) {
  GameObject& root = NewRoot(engine, id, true);
  auto& truck = root.AddComponent<game::TruckProp>();
  truck.moveSpeed = speed;

  // Its length lies across the course; it drives in along -x, cab first.
  GameObject& body = GameObject::Create("TruckBody", root.transform());
  body.SetLayer(kCrashLayer);
  auto& cargo = body.AddComponent<eng::BoxCollider>();
  // The 1.8 and the 0.9 are the same split into cab and cargo as in AddTruckLook, so these boxes
  // and the drawing must change together.
  cargo.SetSize({length - 1.8f, 2.8f, 2.4f});
  cargo.SetCenter({0.9f, 1.6f, 0});
  auto& cab = body.AddComponent<eng::BoxCollider>();
  cab.SetSize({1.8f, 2.2f, 2.3f});
  cab.SetCenter({-(length - 1.8f) * 0.5f, 1.3f, 0});
  auto& engineSound = body.AddComponent<eng::AudioSource>();
  engineSound.SetClip(content::Clips().truckEngine);
  engineSound.SetLoop(true);
  engineSound.SetSpatialBlend(1);
  // Heard from the game camera, some 13 m behind the player, over the music.
  engineSound.SetDistances(8, 60);
  // The body is handed over for moving, not the root. The trigger bands and the warning effect
  // hang on the root, so they stay at the crossing while the truck drives through.
  truck.moveTarget = eng::Ref<eng::Transform>(body.transform());
  // The limit of 7 tells the two trucks apart: the 6.5 one gets the first cab colour and the 9 one
  // the alternative.
  AddTruckLook(body, length, length > 7 ? kTruckCabAlt : kTruckCab);

  AddTriggers(root, truck, triggerDistance, 6);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// Parked beside the course with its rear to it; the carrier hinges at its rear end and tips the
// load out across the course.
GameObject& MakeLiftBackTruck(eng::Engine& engine) {
  GameObject& root = NewRoot(engine, kLiftBackTruckPropId, true);
  auto& lift = root.AddComponent<game::LiftBackTruckProp>();

  // Each size appears twice, once for the collider and once for the drawing; keep the pairs equal.
  // Along x the cab fills -7.45 to -5.55 and the chassis -5.5 to -1.3, which leaves the course at
  // x = 0 open.
  Paint(CrashBlock(root.transform(), "Cab", {-6.5f, 0, 0}, {1.9f, 2.4f, 2.4f}), {1.9f, 2.4f, 2.4f},
        Shiny(kTipperYellow, 0.6f));
  Paint(CrashBlock(root.transform(), "Chassis", {-3.4f, 0, 0}, {4.2f, 1.0f, 2.2f}), {4.2f, 1.0f, 2.2f},
        eng::Material(kSteelDark));

  GameObject& carrier = GameObject::Create("Carrier", root.transform());
  // This is the hinge. The bed spans x = -4.2 to 0 in the carrier's frame, so its rear edge lies
  // on the pivot and a turn about z lifts the cab end. The height of 1.2 clears the chassis, whose
  // top is at 1.0.
  carrier.transform().SetLocalPosition({-1.2f, 1.2f, 0});
  const eng::Material bedPaint = Shiny(kShirtOrange, 0.3f);
  Paint(CrashBlock(carrier.transform(), "Bed", {-2.1f, 0, 0}, {4.2f, 0.2f, 2.3f}), {4.2f, 0.2f, 2.3f}, bedPaint);
  // Closes the bed at the cab end. With the two rails it walls three sides; the rear is left open
  // so the load can leave there.
  Paint(CrashBlock(carrier.transform(), "FrontWall", {-4.1f, 0.2f, 0}, {0.2f, 1.2f, 2.3f}), {0.2f, 1.2f, 2.3f},
        bedPaint);
  Paint(CrashBlock(carrier.transform(), "RailLeft", {-2.1f, 0.2f, -1.1f}, {4.2f, 0.6f, 0.1f}), {4.2f, 0.6f, 0.1f},
        bedPaint);
  Paint(CrashBlock(carrier.transform(), "RailRight", {-2.1f, 0.2f, 1.1f}, {4.2f, 0.6f, 0.1f}), {4.2f, 0.6f, 0.1f},
        bedPaint);

  // The load: crates two deep and three across, resting on the bed.
  int n = 0;
  // Six crates of 0.9, named Load0 to Load5. Spacing of 1.1 along x and 1.0 along z leaves gaps
  // between them, and their outer sides at z = 0.95 stay inside the rails, which begin at 1.05.
  for (float x : {-3.2f, -2.1f, -1.0f}) {
    for (float z : {-0.5f, 0.5f}) {
      const std::string name = "Load" + std::to_string(n++);
      GameObject& crate = CrashBlock(carrier.transform(), name.c_str(), {x, 0.1f, z}, {0.9f, 0.9f, 0.9f});
      // As kinematic children of the carrier the crates tilt along with it. They are not listed on
      // the prop, which is handed only their parent.
      KinematicBody(crate, 25);
      art::AddRenderer(crate, CrateMesh(0.9f), CrateMaterials());
    }
  }
  lift.carrierTransform = eng::Ref<eng::Transform>(carrier.transform());
  {
    // Glass and wheels on the cab and chassis.
    Mesh m;
    // Centred 0.01 in front of the cab's face at x = -7.45, so the pane shows instead of being
    // buried. This detail mesh only draws; it adds no collider.
    m.Append(Mesh::Box({0.05f, 0.8f, 2.0f}), Vector3{-7.46f, 1.8f, 0}, {}, Vector3::One(), 0);
    AddWheels(m, {-6.5f, -2.6f, -1.4f}, 1.0f, 1);
    art::AddVisual(root.transform(), "Detail", std::move(m), {Shiny(kGlass, 0.9f), eng::Material(kTyre)});
  }

  AddTriggers(root, lift, 6.5f, 5);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// A crane whose pipes hang over the course and drop when the rope goes.
GameObject& MakeCrane(eng::Engine& engine) {
  GameObject& root = NewRoot(engine, kCranePropId, true);
  auto& crane = root.AddComponent<game::CraneProp>();

  GameObject& tower = CrashBlock(root.transform(), "Tower", {-5, 0, 0}, {1, 9, 1});
  {
    // A lattice look: four yellow corner posts with braces, a cab near the top.
    Mesh m;
    // The posts reach 0.49 from the middle, so the lattice stays within the tower's solid 1 by 1
    // collider: the player hits the whole column, not single bars.
    for (float x : {-0.42f, 0.42f})
      for (float z : {-0.42f, 0.42f})
        m.Append(Mesh::Box({0.14f, 9, 0.14f}), Vector3{x, 4.5f, z}, {}, Vector3::One(), 0);
    for (int i = 0; i < 9; ++i)
      for (float z : {-0.42f, 0.42f})
        m.Append(Mesh::Box({1.1f, 0.08f, 0.08f}), Vector3{0, 0.5f + static_cast<float>(i), z},
                 Quaternion::Euler(0, 0, 40), Vector3::One(), 0);
    m.Append(Mesh::Box({1.4f, 1.0f, 1.4f}), Vector3{0.2f, 8.3f, 0}, {}, Vector3::One(), 1);
    m.Append(Mesh::Box({1.6f, 0.4f, 1.6f}), Vector3{0, 0.2f, 0}, {}, Vector3::One(), 2);
    art::AddRenderer(tower, std::move(m), {Shiny(kCraneYellow, 0.4f), Shiny(kGlass, 0.8f), eng::Material(kSteelDark)});
  }
  GameObject& jib = GameObject::Create("Jib", root.transform());
  // Ten long and centred at x = -1, the jib reaches from -6, behind the tower at -5, to 4, beyond
  // the course. It is not put on the crash layer; its underside is at 8.75.
  jib.transform().SetLocalPosition({-1, 9, 0});
  jib.AddComponent<eng::BoxCollider>().SetSize({10, 0.5f, 0.5f});
  {
    Mesh m;
    m.Append(Mesh::Box({10, 0.5f, 0.5f}), Vector3{}, {}, Vector3::One(), 0);
    m.Append(Mesh::Box({1.2f, 1.0f, 0.9f}), Vector3{-5.2f, -0.4f, 0}, {}, Vector3::One(), 1);
    // At x = 1 in the jib's frame, which is -1 + 1 = 0 at the root, so the trolley sits right
    // above the rope.
    m.Append(Mesh::Box({0.5f, 0.3f, 0.6f}), Vector3{1, -0.35f, 0}, {}, Vector3::One(), 1);
    art::AddRenderer(jib, std::move(m), {Shiny(kCraneYellow, 0.4f), eng::Material(kSteelDark)});
  }

  // Rope and pipes are separate children of the root, so what the crane does to the rope object
  // does not carry the pipes along.
  GameObject& rope = GameObject::Create("Rope", root.transform());
  rope.transform().SetLocalPosition({0, 7.2f, 0});
  crane.ropeGo = eng::Ref<GameObject>(rope);
  {
    // From the trolley under the jib down to a sling round the pipes.
    Mesh m;
    m.Append(Mesh::Cylinder(0.04f, 1.5f, 6), Vector3{0, 0.95f, 0}, {}, Vector3::One(), 0);
    m.Append(Mesh::Box({0.3f, 0.25f, 0.2f}), Vector3{0, 0.15f, 0}, {}, Vector3::One(), 1);
    // The factor 50 leans the two slings by 25 degrees, in opposite directions.
    for (float z : {-0.5f, 0.5f})
      m.Append(Mesh::Cylinder(0.025f, 1.45f, 6), Vector3{0, -0.6f, z * 0.55f}, Quaternion::Euler(z * 50, 0, 0),
               Vector3::One(), 0);
    art::AddRenderer(rope, std::move(m), {eng::Material(kRope), Shiny(kShirtOrange, 0.5f)});
  }

  for (int i = 0; i < 3; ++i) {
    const std::string name = "Pipe" + std::to_string(i);
    GameObject& pipe = GameObject::Create(name, root.transform());
    pipe.SetLayer(kCrashLayer);
    // Stacks the pipes as a triangle: pipes 0 and 2 at y = 5.4 and z = -0.45 and 0.45, pipe 1
    // between them at 5.85. Neighbours are about 0.64 apart, more than the 0.44 diameter, so their
    // colliders do not start out overlapping.
    pipe.transform().SetLocalPosition({0, 5.4f + 0.45f * static_cast<float>(i % 2), 0.45f * static_cast<float>(i - 1)});
    auto& shape = pipe.AddComponent<eng::CapsuleCollider>();
    // Direction 0 lays the capsule along x, across the course. The drawn cylinder stands along y
    // and needs the quarter turn about z below to match.
    shape.SetDirection(0);
    shape.SetRadius(0.22f);
    shape.SetHeight(4.5f);
    // Listed so the crane can reach each body; until a body stops being kinematic, its pipe hangs
    // in place whether or not the rope is there.
    crane.pipeBody.emplace_back(&KinematicBody(pipe, 60));
    Mesh m;
    m.Append(Mesh::Cylinder(0.22f, 4.5f, 12), Vector3{}, Quaternion::Euler(0, 0, 90), Vector3::One(), 0);
    // Dark discs set just past the pipe's ends at 2.25, which makes the solid cylinder look
    // hollow.
    for (float x : {-2.26f, 2.26f})
      m.Append(Mesh::Cylinder(0.16f, 0.02f, 12), Vector3{x, 0, 0}, Quaternion::Euler(0, 0, 90), Vector3::One(), 1);
    art::AddRenderer(pipe, std::move(m), {Shiny(kPipeGrey, 0.6f), eng::Material(kSteelDark)});
  }

  AddTriggers(root, crane, 6.5f, 6);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// Orange cones with a white band, red and white barriers, wooden crates, a site fence.
void AddStaticLook(GameObject& root, std::string_view id) {
  // Each branch fills both the mesh and a material list in the order of its part numbers. The ids
  // must match those in MakeStatic, and an id not named here is drawn as the fence.
  Mesh m;
  std::vector<eng::Material> mats;
  if (id == "Barrier") {
    // Six panels of 0.4 centred from -1.0 to 1.0 span 2.4, the width of the barrier's collider.
    // The part i % 2 alternates red and white.
    for (int i = 0; i < 6; ++i) {
      m.Append(Mesh::Box({0.4f, 0.45f, 0.12f}), Vector3{-1.0f + 0.4f * static_cast<float>(i), 0.75f, 0},
               Quaternion::Euler(0, 0, 0), Vector3::One(), i % 2);
    }
    for (float x : {-1.05f, 1.05f}) {
      m.Append(Mesh::Box({0.1f, 1.0f, 0.1f}), Vector3{x, 0.5f, 0}, {}, Vector3::One(), 2);
      m.Append(Mesh::Box({0.2f, 0.06f, 0.35f}), Vector3{x, 0.03f, 0}, {}, Vector3::One(), 2);
    }
    m.Append(Mesh::Sphere(0.07f, 8, 6), Vector3{-1.05f, 1.05f, 0}, {}, Vector3::One(), 3);
    m.Append(Mesh::Sphere(0.07f, 8, 6), Vector3{1.05f, 1.05f, 0}, {}, Vector3::One(), 3);
    mats = {Shiny(kKerbRed, 0.3f), Shiny(kKerbWhite, 0.3f), eng::Material(kSteelDark), Unlit(kShirtOrange)};
  } else if (id == "Cone") {
    m.Append(Mesh::Box({0.45f, 0.05f, 0.45f}), Vector3{0, 0.025f, 0}, {}, Vector3::One(), 0);
    m.Append(Mesh::Cylinder(0.19f, 0.65f, 14, 0.03f), Vector3{0, 0.375f, 0}, {}, Vector3::One(), 0);
    // Made wider than the cone it wraps, or it would vanish inside. At its lower edge, y = 0.36,
    // the cone's radius is about 0.114, while the band's is 0.137 * 1.04, about 0.142.
    m.Append(Mesh::Cylinder(0.137f, 0.12f, 14, 0.112f), Vector3{0, 0.42f, 0}, {}, {1.04f, 1, 1.04f}, 1);
    mats = {Shiny(kConeOrange, 0.3f), Shiny(kWhite, 0.3f)};
  } else if (id == "Crate") {
    m = CrateMesh(1);
    mats = CrateMaterials();
  } else if (id == "CrateStack") {
    const Mesh crate = CrateMesh(1);
    // The turns of 90 and 12 degrees keep the three copies from looking alike. They affect the
    // drawing alone; the colliders in MakeStatic stay square to the course.
    m.Append(crate, Vector3{-0.55f, 0, 0}).Append(crate, Vector3{0.55f, 0, 0}, Quaternion::Euler(0, 90, 0));
    m.Append(crate, Vector3{0, 1, 0}, Quaternion::Euler(0, 12, 0));
    mats = CrateMaterials();
  } else {
    for (float x : {-1.95f, 0.f, 1.95f}) {
      m.Append(Mesh::Box({0.08f, 1.2f, 0.08f}), Vector3{x, 0.6f, 0}, {}, Vector3::One(), 0);
      m.Append(Mesh::Box({0.5f, 0.12f, 0.3f}), Vector3{x, 0.06f, 0}, {}, Vector3::One(), 2);
    }
    for (float y : {0.1f, 1.15f}) m.Append(Mesh::Box({4, 0.06f, 0.06f}), Vector3{0, y, 0}, {}, Vector3::One(), 0);
    m.Append(Mesh::Box({3.9f, 1.0f, 0.02f}), Vector3{0, 0.62f, 0}, {}, Vector3::One(), 1);
    // Despite its name this is a material: the see-through panel, used as part 1.
    eng::Material mesh(eng::Color{0.55f, 0.75f, 0.55f, 0.55f});
    mesh.transparent = true;
    mats = {Shiny(kMetal, 0.6f), mesh, Shiny(kShirtOrange, 0.2f)};
  }
  art::AddRenderer(root, std::move(m), std::move(mats));
}

// A static prop: one or more crash blocks under a TrackProps root.
GameObject& MakeStatic(eng::Engine& engine, std::string_view id) {
  GameObject& root = NewRoot(engine, id, false);
  // Here the root itself is on the crash layer, because the colliders sit directly on it. The
  // moving props keep their root off that layer, since it carries their triggers.
  root.SetLayer(kCrashLayer);
  // Takes the centre of the box, unlike CrashBlock, which takes the foot: a crate of height 1
  // needs y = 0.5 here.
  auto block = [&](Vector3 center, Vector3 size) {
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
  };
  if (id == "Barrier") {
    block({0, 0.5f, 0}, {2.4f, 1.0f, 0.35f});
  } else if (id == "Cone") {
    block({0, 0.35f, 0}, {0.4f, 0.7f, 0.4f});
  } else if (id == "Crate") {
    block({0, 0.5f, 0}, {1, 1, 1});
  } else if (id == "CrateStack") {
    // One box per crate, so the space beside the upper crate stays open instead of being filled by
    // one large block.
    block({-0.55f, 0.5f, 0}, {1, 1, 1});
    block({0.55f, 0.5f, 0}, {1, 1, 1});
    block({0, 1.5f, 0}, {1, 1, 1});
  } else {
    // Also the shape for an id without a branch above, just as AddStaticLook draws it; a new
    // static prop needs a branch in both.
    block({0, 0.6f, 0}, {4, 1.2f, 0.12f});
  }
  AddStaticLook(root, id);
  return root;
}

}  // namespace

// Builds the two trucks, the tipper, the crane and then the static props in the order of
// kStaticPropIds. The truck numbers are length, speed and trigger distance: the long one is
// slower, 10 against 12, so its bands lie further out, 8 against 7, which gives it more time to
// cross.
std::vector<GameObject*> MakeObstacleTemplates(eng::Engine& engine) {
  std::vector<GameObject*> out;
  out.push_back(&MakeTruck(engine, kTruckPropId, 6.5f, 12, 7));
  out.push_back(&MakeTruck(engine, kTruckLongPropId, 9.f, 10, 8));
  out.push_back(&MakeLiftBackTruck(engine));
  out.push_back(&MakeCrane(engine));
  for (std::string_view id : kStaticPropIds) out.push_back(&MakeStatic(engine, id));
  return out;
}

}  // namespace content

// Obstacle templates. Every prop's local frame has the course running along +z through x = 0;
// a level's "ROT" turns the whole prop. Whatever crashes the player lies on layer 6; the trigger
// volumes that set a moving obstacle off sit on its root (layer 0), across the course before and
// after it, so a player coming from either way sets it off in time.
#include <string>

#include "content/templates/Templates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CraneProp.h"
#include "game/characters/LiftBackTruckProp.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/TruckProp.h"
#include "game/level/TrackProps.h"

namespace content {
namespace {

using eng::GameObject;
using eng::Vector3;

constexpr int kCrashLayer = game::PlayerControl::kCrashLayer;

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
  box.SetCenter({0, size.y * 0.5f, 0});
  return go;
}

// Trigger bands across the course at z = -distance and z = +distance.
void AddTriggers(GameObject& root, game::DynamicPropBase& prop, float distance, float width) {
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
  go.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& ps = go.AddComponent<eng::ParticleSystem>();
  ps.main().duration = 0.8f;
  ps.main().looping = false;
  ps.main().startLifetime = eng::ParticleRange(0.6f, 1.f);
  ps.main().startSpeed = eng::ParticleRange(2.f, 3.5f);
  ps.main().startSize = eng::ParticleRange(0.2f, 0.35f);
  ps.main().startColor = eng::ParticleColorRange(eng::Color{1, 0.55f, 0, 1}, eng::Color{1, 0.1f, 0, 1});
  ps.emission().rateOverTime = 0;
  ps.emission().bursts.push_back(eng::ParticleBurst{0, 20, 1, 0.01f});
  ps.shape().type = eng::ParticleShapeType::Cone;
  ps.shape().angle = 20;
  ps.shape().radius = 0.4f;
}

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
  cargo.SetSize({length - 1.8f, 2.8f, 2.4f});
  cargo.SetCenter({0.9f, 1.6f, 0});
  auto& cab = body.AddComponent<eng::BoxCollider>();
  cab.SetSize({1.8f, 2.2f, 2.3f});
  cab.SetCenter({-(length - 1.8f) * 0.5f, 1.3f, 0});
  auto& engineSound = body.AddComponent<eng::AudioSource>();
  engineSound.SetClip(eng::AudioClip::Silent("TruckEngine", 2.f));
  engineSound.SetLoop(true);
  engineSound.SetSpatialBlend(1);
  engineSound.SetDistances(3, 40);
  truck.moveTarget = eng::Ref<eng::Transform>(body.transform());

  AddTriggers(root, truck, triggerDistance, 6);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// Parked beside the course with its rear to it; the carrier hinges at its rear end and tips the
// load out across the course.
GameObject& MakeLiftBackTruck(eng::Engine& engine) {
  GameObject& root = NewRoot(engine, kLiftBackTruckPropId, true);
  auto& lift = root.AddComponent<game::LiftBackTruckProp>();

  CrashBlock(root.transform(), "Cab", {-6.5f, 0, 0}, {1.9f, 2.4f, 2.4f});
  CrashBlock(root.transform(), "Chassis", {-3.4f, 0, 0}, {4.2f, 1.0f, 2.2f});

  GameObject& carrier = GameObject::Create("Carrier", root.transform());
  carrier.transform().SetLocalPosition({-1.2f, 1.2f, 0});
  CrashBlock(carrier.transform(), "Bed", {-2.1f, 0, 0}, {4.2f, 0.2f, 2.3f});
  CrashBlock(carrier.transform(), "FrontWall", {-4.1f, 0.2f, 0}, {0.2f, 1.2f, 2.3f});
  CrashBlock(carrier.transform(), "RailLeft", {-2.1f, 0.2f, -1.1f}, {4.2f, 0.6f, 0.1f});
  CrashBlock(carrier.transform(), "RailRight", {-2.1f, 0.2f, 1.1f}, {4.2f, 0.6f, 0.1f});

  // The load: crates two deep and three across, resting on the bed.
  int n = 0;
  for (float x : {-3.2f, -2.1f, -1.0f}) {
    for (float z : {-0.5f, 0.5f}) {
      const std::string name = "Load" + std::to_string(n++);
      GameObject& crate = CrashBlock(carrier.transform(), name.c_str(), {x, 0.1f, z}, {0.9f, 0.9f, 0.9f});
      KinematicBody(crate, 25);
    }
  }
  lift.carrierTransform = eng::Ref<eng::Transform>(carrier.transform());

  AddTriggers(root, lift, 6.5f, 5);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// A crane whose pipes hang over the course and drop when the rope goes.
GameObject& MakeCrane(eng::Engine& engine) {
  GameObject& root = NewRoot(engine, kCranePropId, true);
  auto& crane = root.AddComponent<game::CraneProp>();

  CrashBlock(root.transform(), "Tower", {-5, 0, 0}, {1, 9, 1});
  GameObject& jib = GameObject::Create("Jib", root.transform());
  jib.transform().SetLocalPosition({-1, 9, 0});
  jib.AddComponent<eng::BoxCollider>().SetSize({10, 0.5f, 0.5f});

  GameObject& rope = GameObject::Create("Rope", root.transform());
  rope.transform().SetLocalPosition({0, 7.2f, 0});
  crane.ropeGo = eng::Ref<GameObject>(rope);

  for (int i = 0; i < 3; ++i) {
    const std::string name = "Pipe" + std::to_string(i);
    GameObject& pipe = GameObject::Create(name, root.transform());
    pipe.SetLayer(kCrashLayer);
    pipe.transform().SetLocalPosition({0, 5.4f + 0.45f * static_cast<float>(i % 2), 0.45f * static_cast<float>(i - 1)});
    auto& shape = pipe.AddComponent<eng::CapsuleCollider>();
    shape.SetDirection(0);
    shape.SetRadius(0.22f);
    shape.SetHeight(4.5f);
    crane.pipeBody.emplace_back(&KinematicBody(pipe, 60));
  }

  AddTriggers(root, crane, 6.5f, 6);
  AddWarningEffect(root, {0, 0.1f, 0});
  return root;
}

// A static prop: one or more crash blocks under a TrackProps root.
GameObject& MakeStatic(eng::Engine& engine, std::string_view id) {
  GameObject& root = NewRoot(engine, id, false);
  root.SetLayer(kCrashLayer);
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
    block({-0.55f, 0.5f, 0}, {1, 1, 1});
    block({0.55f, 0.5f, 0}, {1, 1, 1});
    block({0, 1.5f, 0}, {1, 1, 1});
  } else {
    block({0, 0.6f, 0}, {4, 1.2f, 0.12f});
  }
  return root;
}

}  // namespace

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

// The player character: a 1.8-unit runner on the player layer with a capsule, a rigid body, the
// locomotion and joystick components, a ragdoll of seven limbs, three hair variants, the anchor
// on his shoulder that the carried character rides, and an animator whose lift clip closes his
// hands on her ("PickGirlTrigger") and ends with her on his shoulder ("PickGirlComplete").
#include <memory>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/audio/GameAudio.h"
#include "content/templates/RagdollLimbs.h"
#include "content/templates/Templates.h"
#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/CharacterJoint.h"
#include "eng/physics/Rigidbody.h"
#include "eng/physics/SphereCollider.h"
#include "game/audio/Footsteps.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"

namespace content {
namespace {

using ragdoll::Join;
using ragdoll::Limb;

// The player's limbs lie on the player layer, which the helicopter and the obstacles look for.
Limb MakeLimb(eng::Transform& parent, const char* name, eng::Vector3 localPos, float mass) {
  return ragdoll::MakeLimb(parent, name, localPos, mass, game::PlayerControl::kPlayerLayer);
}

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.3f;
// Root travel of the run cycle at a forward amount of 1, before the player's 1.3 multipliers
// (which apply to both playback and travel): about 5 units a second carrying, 2.5 walking.
constexpr float kRunSpeed = 3.f;
constexpr float kLiftClipLength = 1.6f;
constexpr float kLiftHandsClose = 0.6f;
// Just before the clip's end, so the event fires before the exit transition leaves the state.
constexpr float kLiftEnd = 1.58f;

std::shared_ptr<const eng::AnimatorController> PlayerController() {
  static const std::shared_ptr<const eng::AnimatorController> controller =
      eng::AnimatorControllerBuilder("Player")
          .Float("Forward")
          .Float("Turn")
          .Bool("Crouch")
          .Bool("OnGround", true)
          .Float("Jump")
          .Float("JumpLeg")
          .Trigger(game::PlayerControl::kLiftGirlTrigger)
          .Layer("Base Layer")
          .State(game::PlayerControl::kLocomotionState)
          .Clip("Locomotion", 0.8f)
          .RootMotion(kRunSpeed, "Forward")
          .State("Airborne")
          .Clip("Airborne", 0.6f)
          .State("Lift")
          .Clip("LiftGirl", kLiftClipLength, false)
          .Event(kLiftHandsClose, "PickGirlTrigger")
          .Event(kLiftEnd, "PickGirlComplete")
          .Transition(game::PlayerControl::kLocomotionState, "Airborne")
          .WhenNot("OnGround")
          .Blend(0.1f)
          .Transition("Airborne", game::PlayerControl::kLocomotionState)
          .When("OnGround")
          .Blend(0.1f)
          .TransitionFromAny("Lift")
          .When(game::PlayerControl::kLiftGirlTrigger)
          .Blend(0.1f)
          .Transition("Lift", game::PlayerControl::kLocomotionState)
          .ExitTime(1)
          .Blend(0.2f)
          .Layer("Carry", 0)
          .State("CarryPose")
          .Clip("CarryPose", 1.f)
          .Build();
  return controller;
}

Limb BoxLimb(eng::Transform& parent, const char* name, eng::Vector3 localPos, eng::Vector3 size, float mass) {
  Limb l = MakeLimb(parent, name, localPos, mass);
  auto& box = l.go->AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  l.collider = &box;
  return l;
}

// A limb hanging from its joint: the capsule runs down from the limb's origin.
Limb CapsuleLimb(eng::Transform& parent, const char* name, eng::Vector3 localPos, float length, float radius,
                 float mass) {
  Limb l = MakeLimb(parent, name, localPos, mass);
  auto& cap = l.go->AddComponent<eng::CapsuleCollider>();
  cap.SetRadius(radius);
  cap.SetHeight(length);
  cap.SetCenter({0, -length / 2, 0});
  cap.SetIsTrigger(true);
  l.collider = &cap;
  return l;
}

eng::GameObject* FindTemplate(eng::Engine& engine, std::string_view id) {
  for (eng::GameObject* go : engine.scenes().TemplateScene().GetRootGameObjects())
    if (game::PlayerControl* p = go->GetComponent<game::PlayerControl>(); p && p->playerId == id) return go;
  return nullptr;
}

// Red jacket, dark trousers, white trainers; each hair variant its own cut and colour.
void AddLook(const Limb& hips, const Limb& spine, const Limb& head, const Limb& armL, const Limb& armR,
             const Limb& legL, const Limb& legR, const std::vector<eng::Ref<eng::GameObject>>& hair) {
  using namespace palette;
  art::FigureBones b;
  b.hips = hips.go;
  b.spine = spine.go;
  b.head = head.go;
  b.armL = armL.go;
  b.armR = armR.go;
  b.legL = legL.go;
  b.legR = legR.go;
  art::DressFigure(b, {kSkinLight, kPlayerJacket, kPlayerTrousers, kWhite, kHairBrown});
  // A white stripe down the jacket's front so his facing reads from behind the camera too.
  art::AddVisual(spine.go->transform(), "JacketStripe", eng::Mesh::Box({0.06f, 0.3f, 0.02f}), {eng::Material(kWhite)},
                 {0, -0.02f, 0.135f});
  static constexpr art::HairStyle kStyles[kPlayerHairVariants] = {art::HairStyle::Short, art::HairStyle::Spiky,
                                                                  art::HairStyle::Bob};
  static constexpr eng::Color kColors[kPlayerHairVariants] = {kHairBrown, kHairBlack, kHairBlond};
  for (int i = 0; i < kPlayerHairVariants; ++i) {
    eng::GameObject& h = *hair[static_cast<size_t>(i)].get();
    art::AddRenderer(h, art::HairMesh(kStyles[i], 0.13f, -h.transform().localPosition()), {eng::Material(kColors[i])});
  }
}

}  // namespace

eng::GameObject& MakePlayerTemplate(eng::Engine& engine) {
  if (eng::GameObject* existing = FindTemplate(engine, kPlayerTemplateId)) return *existing;

  eng::GameObject& root = eng::GameObject::Create(std::string(kPlayerTemplateId), &engine.scenes().TemplateScene());
  root.SetLayer(game::PlayerControl::kPlayerLayer);

  auto& body = root.AddComponent<eng::Rigidbody>();
  body.SetMass(70);
  auto& capsule = root.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(kRadius);
  capsule.SetHeight(kHeight);
  capsule.SetCenter({0, kHeight / 2, 0});
  // Root motion sets the speed; friction would only eat it between frames.
  capsule.SetMaterial(0, 0);
  root.AddComponent<eng::Animator>(PlayerController());
  auto& voice = root.AddComponent<eng::AudioSource>();
  voice.SetClip(content::Clips().playerLaugh);
  root.AddComponent<game::Footsteps>().clips = content::Clips().footsteps;
  auto& locomotion = root.AddComponent<game::ThirdPersonCharacter>();
  // The probe reaches a little below the feet: the capsule rests on its collision margin.
  locomotion.m_GroundCheckDistance = 0.3f;
  root.AddComponent<game::ThirdPersonUserControl>();

  // The ragdoll: seven limbs, kinematic triggers while he stands.
  eng::GameObject& armature = eng::GameObject::Create("Armature", root.transform());
  armature.SetLayer(game::PlayerControl::kPlayerLayer);
  eng::Transform& a = armature.transform();
  Limb hips = BoxLimb(a, "Hips", {0, 0.95f, 0}, {0.34f, 0.2f, 0.22f}, 12);
  Limb spine = BoxLimb(a, "Spine", {0, 1.25f, 0}, {0.38f, 0.4f, 0.24f}, 14);
  Limb head = MakeLimb(a, "Head", {0, 1.62f, 0}, 5);
  {
    auto& sphere = head.go->AddComponent<eng::SphereCollider>();
    sphere.SetRadius(0.13f);
    sphere.SetIsTrigger(true);
    head.collider = &sphere;
  }
  Limb armL = CapsuleLimb(a, "UpperArm.L", {-0.26f, 1.42f, 0}, 0.6f, 0.06f, 3);
  Limb armR = CapsuleLimb(a, "UpperArm.R", {0.26f, 1.42f, 0}, 0.6f, 0.06f, 3);
  Limb legL = CapsuleLimb(a, "Thigh.L", {-0.1f, 0.85f, 0}, 0.8f, 0.08f, 8);
  Limb legR = CapsuleLimb(a, "Thigh.R", {0.1f, 0.85f, 0}, 0.8f, 0.08f, 8);
  Join(spine, hips, 20, 15);
  Join(head, spine, 30, 30);
  Join(armL, spine, 70, 30);
  Join(armR, spine, 70, 30);
  Join(legL, hips, 50, 10);
  Join(legR, hips, 50, 10);

  // Hair variants on the head; the first shows.
  std::vector<eng::Ref<eng::GameObject>> hair;
  for (int i = 0; i < kPlayerHairVariants; ++i) {
    eng::GameObject& h = eng::GameObject::Create("Hair" + std::to_string(i), head.go->transform());
    h.SetLayer(game::PlayerControl::kPlayerLayer);
    h.transform().SetLocalPosition({0, 0.1f, 0});
    h.SetActive(i == 0);
    hair.emplace_back(&h);
  }

  // Where she rides: on his shoulder, facing backwards.
  eng::GameObject& pickup = eng::GameObject::Create("GirlPickupPos", spine.go->transform());
  pickup.SetLayer(game::PlayerControl::kPlayerLayer);
  pickup.transform().SetLocalPosition({0.05f, 0.25f, 0});

  // Last, so that everything it caches on creation is already there.
  auto& player = root.AddComponent<game::PlayerControl>();
  player.playerId = std::string(kPlayerTemplateId);
  player.girlPickupPos = eng::Ref<eng::Transform>(pickup.transform());
  player.mainCollider = eng::Ref<eng::Collider>(&capsule);
  player.hairGo = std::move(hair);
  player.playerMidSpine = eng::Ref<eng::Transform>(spine.go->transform());
  for (const Limb& l : {hips, spine, head, armL, armR, legL, legR}) {
    player.radgollColldiers.emplace_back(l.collider);
    player.radgollBody.emplace_back(l.body);
  }
  AddLook(hips, spine, head, armL, armR, legL, legR, player.hairGo);
  root.AddComponent<game::CharacterPose>().cycleLength = 0.8f;
  return root;
}

}  // namespace content

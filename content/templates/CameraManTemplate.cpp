// The camera man: a walker holding a camera (animator layer 1), with hair and hat variants and
// the clicking of his camera. He never falls, so he has no ragdoll.
#include <memory>
#include <string>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/audio/GameAudio.h"
#include "content/templates/Templates.h"
#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/ThirdPersonCharacter.h"

namespace content {
namespace {

using eng::GameObject;

std::shared_ptr<const eng::AnimatorController> CameraManController() {
  eng::AnimatorControllerBuilder b("CameraMan");
  b.Float("Forward").Float("Turn").Bool("Crouch").Bool("OnGround", true).Float("Jump").Float("JumpLeg");
  b.Layer("Base");
  // The navigation agent walks him; the walk clip carries no root travel that would add to it.
  b.State("Grounded").Clip("Walk", 1.0f);
  // Weight 0 until the level starts him: then he holds the camera up whatever his legs do.
  b.Layer("CameraHold", 0);
  b.State("HoldCamera").Clip("HoldCamera", 2.0f);
  return b.Build();
}

// He has no ragdoll: his body is drawn by limbs that only draw, hanging from their joints, with
// a press vest over his shirt and the camera in his hands.
void AddLook(GameObject& root, GameObject& head, GameObject& camera, const game::CameraManControl& cam) {
  using namespace palette;
  eng::Transform& r = root.transform();
  const art::FigureLook look{kSkinTan, kShirtSky, kKhaki, kShoes, kHairBlack};
  art::FigureBones b;
  b.hips = &art::AddNode(r, "Hips", {0, 0.95f, 0});
  b.spine = &art::AddNode(r, "Spine", {0, 1.22f, 0});
  b.head = &head;
  b.armL = &art::AddNode(r, "Arm.L", {-0.24f, 1.38f, 0});
  b.armR = &art::AddNode(r, "Arm.R", {0.24f, 1.38f, 0});
  b.legL = &art::AddNode(r, "Leg.L", {-0.1f, 0.88f, 0});
  b.legR = &art::AddNode(r, "Leg.R", {0.1f, 0.88f, 0});
  b.torsoSize = {0.38f, 0.34f, 0.23f};
  b.headRadius = 0.12f;
  b.armLength = 0.55f;
  b.legLength = 0.88f;
  art::DressFigure(b, look);
  art::AddVisual(b.spine->transform(), "Vest", eng::Mesh::Box({0.4f, 0.26f, 0.25f}), {eng::Material(kShirtOrange)},
                 {0, 0.0f, 0});
  art::AddRenderer(camera, art::CameraMesh(),
                   {Shiny(kCameraBody, 0.6f), Shiny(kLens, 0.9f), Unlit({1, 0.1f, 0.1f, 1})});

  static constexpr art::HairStyle kHair[kCrowdHairVariants] = {art::HairStyle::Short, art::HairStyle::Spiky,
                                                               art::HairStyle::Ponytail, art::HairStyle::Bald};
  for (int i = 0; i < kCrowdHairVariants; ++i) {
    GameObject& h = *cam.hairGo[static_cast<size_t>(i)].get();
    eng::Mesh mesh = art::HairMesh(kHair[i], 0.12f, -h.transform().localPosition());
    if (mesh.vertexCount() > 0) art::AddRenderer(h, std::move(mesh), {eng::Material(look.hair)});
  }
  static constexpr art::HatStyle kHats[kCrowdHatVariants] = {art::HatStyle::Cap, art::HatStyle::Beanie,
                                                             art::HatStyle::Press};
  for (int i = 0; i < kCrowdHatVariants; ++i) {
    GameObject& h = *cam.hatGo[static_cast<size_t>(i)].get();
    art::AddRenderer(h, art::HatMesh(kHats[i], 0.12f, -h.transform().localPosition()),
                     art::HatMaterials(kHats[i], kShirtGreen));
  }
  root.AddComponent<game::CharacterPose>().cycleLength = 1.0f;
}

}  // namespace

GameObject& MakeCameraManTemplate(eng::Engine& engine) {
  GameObject& root = GameObject::Create(std::string(kCameraManTemplateId), &engine.scenes().TemplateScene());

  // Kinematic: the agent walks him and nothing pushes him off his place.
  auto& body = root.AddComponent<eng::Rigidbody>();
  body.SetMass(75);
  body.SetIsKinematic(true);
  body.SetFreezeRotation(eng::AxisLock::All());

  auto& capsule = root.AddComponent<eng::CapsuleCollider>();
  capsule.SetHeight(1.7f);
  capsule.SetRadius(0.3f);
  capsule.SetCenter({0, 0.85f, 0});

  root.AddComponent<eng::Animator>(CameraManController());
  // Held on the navigation mesh a little above the ground: a longer probe keeps him grounded.
  root.AddComponent<game::ThirdPersonCharacter>().m_GroundCheckDistance = 0.3f;

  auto& agent = root.AddComponent<eng::NavMeshAgent>();
  agent.SetSpeed(game::CameraManControl::kWalkSpeed);
  agent.SetAcceleration(8);
  agent.SetStoppingDistance(0.3f);
  agent.SetRadius(0.3f);
  agent.SetHeight(1.8f);
  agent.SetEnabled(false);

  auto& audio = root.AddComponent<eng::AudioSource>();
  audio.SetClip(content::Clips().cameraClicks);
  audio.SetLoop(true);
  audio.SetPlayOnAwake(true);
  audio.SetSpatialBlend(1);
  audio.SetDistances(4, 30);

  auto& cam = root.AddComponent<game::CameraManControl>();
  cam.camID = std::string(kCameraManTemplateId);
  cam.mainCollider = eng::Ref<eng::CapsuleCollider>(capsule);

  GameObject& head = GameObject::Create("Head", root.transform());
  head.transform().SetLocalPosition({0, 1.6f, 0});
  static constexpr const char* kHair[kCrowdHairVariants] = {"HairShort", "HairSpiky", "HairLong", "HairBald"};
  static constexpr const char* kHats[kCrowdHatVariants] = {"HatCap", "HatBeanie", "HatPressCap"};
  for (int i = 0; i < kCrowdHairVariants; ++i) {
    GameObject& hair = GameObject::Create(kHair[i], head.transform());
    hair.SetActive(i == 0);
    cam.hairGo.emplace_back(&hair);
  }
  for (int i = 0; i < kCrowdHatVariants; ++i) {
    GameObject& hat = GameObject::Create(kHats[i], head.transform());
    hat.SetActive(false);
    cam.hatGo.emplace_back(&hat);
  }

  // The camera in his hands: a look only, nothing to bump into.
  GameObject& camera = GameObject::Create("Camera", root.transform());
  camera.transform().SetLocalPosition({0.12f, 1.45f, 0.28f});
  AddLook(root, head, camera, cam);
  return root;
}

}  // namespace content

// The chasing crowd's templates: one per "AiID", each a 1.8 m walker with a ragdoll of seven limbs,
// hair and hat variants, a detect volume in front of its chest and a warning effect over its head.
#include <memory>
#include <string>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/CharacterJoint.h"
#include "eng/physics/Rigidbody.h"
#include "eng/physics/SphereCollider.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/PlayerDetectTrigger.h"
#include "game/characters/ThirdPersonCharacter.h"

namespace content {
namespace {

using eng::GameObject;
using eng::Vector3;
using game::AICharacterControl;

// How each kind of member differs: build, pace and dive.
struct CrowdLook {
  std::string_view id;
  float scale;       // overall size (1 = 1.8 m)
  float agentSpeed;  // the navigation agent's base speed before the chase sets its own
  float diveSpeed;   // units per second; at most 4.5 at 50 physics steps a second
  float runCycle;    // seconds of one run cycle
  int defaultHair;
};

constexpr CrowdLook kLooks[] = {
    {"Man1", 1.00f, 2.5f, 4.0f, 0.80f, 0}, {"Man2", 0.97f, 2.5f, 4.0f, 0.76f, 1},
    {"Man3", 1.04f, 2.4f, 3.8f, 0.82f, 2}, {"Worker", 1.06f, 2.3f, 3.6f, 0.86f, 3},
    {"Fan", 0.95f, 2.7f, 4.2f, 0.74f, 1},  {"Police", 1.03f, 2.8f, 4.4f, 0.78f, 0},
};
static_assert(std::size(kLooks) == std::size(kCrowdTemplateIds), "one look per crowd id");

constexpr int kIdleCount = 9;
constexpr int kWinCount = 8;

std::shared_ptr<const eng::AnimatorController> CrowdController(std::string_view id, float runCycle) {
  eng::AnimatorControllerBuilder b("Crowd_" + std::string(id));
  b.Float("Forward").Float("Turn").Bool("Crouch").Bool("OnGround", true).Float("Jump").Float("JumpLeg");
  b.Float(AICharacterControl::kIdleAnimIndex).Trigger(AICharacterControl::kSetIdle);
  b.Trigger(AICharacterControl::kResetGroundIdle).Trigger(AICharacterControl::kDive);
  b.Float(AICharacterControl::kWinAnimIndex).Trigger(AICharacterControl::kSetWin);

  b.Layer("Base");
  // The navigation agent walks a member at the chase speeds; its run clip carries no root travel
  // of its own, which would add to the agent's and double the pace.
  b.State("Grounded").Clip("Locomotion", runCycle);
  for (int i = 1; i <= kIdleCount; ++i) {
    const std::string idle = "Idle" + std::to_string(i);
    b.State(idle).Clip(idle, 2.f + 0.25f * static_cast<float>(i), false);
  }
  b.State("Dive").Clip("Dive", 1.1f, false);
  for (int i = 1; i <= kWinCount; ++i) {
    const std::string win = "Win" + std::to_string(i);
    b.State(win).Clip(win, 1.5f + 0.2f * static_cast<float>(i));
  }

  b.TransitionFromAny("Dive").When(AICharacterControl::kDive).Blend(0.1f);
  for (int i = 1; i <= kWinCount; ++i)
    b.TransitionFromAny("Win" + std::to_string(i))
        .When(AICharacterControl::kSetWin)
        .WhenEquals(AICharacterControl::kWinAnimIndex, static_cast<float>(i))
        .CanTransitionToSelf()
        .Blend(0.2f);
  b.TransitionFromAny("Grounded").When(AICharacterControl::kResetGroundIdle).Blend(0.15f);
  for (int i = 1; i <= kIdleCount; ++i) {
    const std::string idle = "Idle" + std::to_string(i);
    b.Transition("Grounded", idle)
        .When(AICharacterControl::kSetIdle)
        .WhenEquals(AICharacterControl::kIdleAnimIndex, static_cast<float>(i))
        .Blend(0.2f);
    b.Transition(idle, "Grounded").ExitTime(1).Blend(0.2f);
  }
  return b.Build();
}

struct Limb {
  const char* name;
  Vector3 position;  // local, at scale 1
  enum Shape { Box, Sphere, Capsule } shape;
  Vector3 size;  // box edges; sphere radius in x; capsule radius in x, height in y
  float mass;
  int parent;  // index of the limb it hangs from; -1 for the hips
};

constexpr Limb kLimbs[] = {
    {"Hips", {0, 0.95f, 0}, Limb::Box, {0.34f, 0.2f, 0.22f}, 12, -1},
    {"Spine", {0, 1.22f, 0}, Limb::Box, {0.38f, 0.32f, 0.22f}, 12, 0},
    {"Head", {0, 1.6f, 0}, Limb::Sphere, {0.12f, 0, 0}, 5, 1},
    {"LeftArm", {-0.27f, 1.18f, 0}, Limb::Capsule, {0.06f, 0.62f, 0}, 3, 1},
    {"RightArm", {0.27f, 1.18f, 0}, Limb::Capsule, {0.06f, 0.62f, 0}, 3, 1},
    {"LeftLeg", {-0.1f, 0.44f, 0}, Limb::Capsule, {0.08f, 0.86f, 0}, 8, 0},
    {"RightLeg", {0.1f, 0.44f, 0}, Limb::Capsule, {0.08f, 0.86f, 0}, 8, 0},
};
constexpr int kHeadLimb = 2;

eng::Collider& AddLimbShape(GameObject& go, const Limb& limb, float s) {
  switch (limb.shape) {
    case Limb::Box: {
      auto& c = go.AddComponent<eng::BoxCollider>();
      c.SetSize(limb.size * s);
      return c;
    }
    case Limb::Sphere: {
      auto& c = go.AddComponent<eng::SphereCollider>();
      c.SetRadius(limb.size.x * s);
      return c;
    }
    case Limb::Capsule: break;
  }
  auto& c = go.AddComponent<eng::CapsuleCollider>();
  c.SetRadius(limb.size.x * s);
  c.SetHeight(limb.size.y * s);
  return c;
}

// Limbs hang flat under the root so each keeps a rest pose to go back to when it stands up.
void AddRagdoll(GameObject& root, AICharacterControl& ai, float s) {
  std::vector<eng::Rigidbody*> bodies;
  for (const Limb& limb : kLimbs) {
    GameObject& go = GameObject::Create(limb.name, root.transform());
    go.transform().SetLocalPosition(limb.position * s);
    eng::Collider& col = AddLimbShape(go, limb, s);
    col.SetIsTrigger(true);
    auto& body = go.AddComponent<eng::Rigidbody>();
    body.SetMass(limb.mass);
    body.SetIsKinematic(true);
    if (limb.parent >= 0) {
      auto& joint = go.AddComponent<eng::CharacterJoint>();
      joint.SetConnectedBody(bodies[static_cast<size_t>(limb.parent)]);
      // Pivot halfway to the limb it hangs from.
      joint.SetAnchor((kLimbs[limb.parent].position - limb.position) * (0.5f * s));
      joint.SetAxis(Vector3::Up());
      joint.SetSwingAxis(Vector3::Right());
      joint.SetLimits(40, 25, 20);
    }
    bodies.push_back(&body);
    ai.radgollColldiers.emplace_back(&col);
    ai.radgollBody.emplace_back(&body);
  }
}

void AddVariants(eng::Transform& head, AICharacterControl& ai, float s, int defaultHair, bool police) {
  static constexpr const char* kHair[kCrowdHairVariants] = {"HairShort", "HairSpiky", "HairLong", "HairBald"};
  static constexpr const char* kHats[kCrowdHatVariants] = {"HatCap", "HatBeanie", "HatHelmet"};
  for (int i = 0; i < kCrowdHairVariants; ++i) {
    GameObject& hair = GameObject::Create(kHair[i], head);
    hair.transform().SetLocalPosition({0, 0.1f * s, 0});
    hair.SetActive(i == defaultHair);
    ai.hairGo.emplace_back(&hair);
  }
  for (int i = 0; i < kCrowdHatVariants; ++i) {
    // An officer's first hat is his service cap.
    GameObject& hat = GameObject::Create(police && i == 0 ? "HatPolice" : kHats[i], head);
    hat.transform().SetLocalPosition({0, 0.14f * s, 0});
    hat.SetActive(police && i == 0);
    ai.hatGo.emplace_back(&hat);
  }
}

void AddWarningEffect(GameObject& root, float s) {
  GameObject& go = GameObject::Create("WarningParticle", root.transform());
  go.transform().SetLocalPosition({0, 2.1f * s, 0});
  auto& ps = go.AddComponent<eng::ParticleSystem>();
  ps.main().duration = 0.6f;
  ps.main().looping = false;
  ps.main().startLifetime = eng::ParticleRange(0.5f, 0.8f);
  ps.main().startSpeed = eng::ParticleRange(1.f, 2.f);
  ps.main().startSize = eng::ParticleRange(0.12f, 0.2f);
  ps.main().startColor = eng::ParticleColorRange(eng::Color{1, 0.15f, 0.1f, 1}, eng::Color{1, 0.8f, 0.1f, 1});
  ps.emission().rateOverTime = 0;
  ps.emission().bursts.push_back(eng::ParticleBurst{0, 14, 1, 0.01f});
  ps.shape().type = eng::ParticleShapeType::Hemisphere;
  ps.shape().radius = 0.15f;
  go.transform().SetLocalEulerAngles({-90, 0, 0});
}

// Each kind its own clothes; officers in blue with a badge and a belt.
art::FigureLook Clothes(std::string_view id) {
  using namespace palette;
  if (id == "Man1") return {kSkinLight, kShirtGreen, kJeans, kShoes, kHairBrown};
  if (id == "Man2") return {kSkinTan, kShirtPurple, kKhaki, kShoes, kHairBlack};
  if (id == "Man3") return {kSkinDark, kShirtTeal, kPlayerTrousers, kWhite, kHairBlack};
  if (id == "Worker") return {kSkinTan, kShirtOrange, kJeans, kWoodDark, kHairRed};
  if (id == "Fan") return {kSkinLight, kShirtYellow, kShirtSky, kWhite, kHairBlond};
  return {kSkinLight, kPoliceBlue, kPoliceDark, kShoes, kHairBrown};
}

void AddLook(GameObject& root, const AICharacterControl& ai, const CrowdLook& look) {
  using namespace palette;
  const float s = look.scale;
  art::FigureBones b;
  b.hips = &ai.radgollBody[0]->gameObject();
  b.spine = &ai.radgollBody[1]->gameObject();
  b.head = &ai.radgollBody[kHeadLimb]->gameObject();
  b.armL = &ai.radgollBody[3]->gameObject();
  b.armR = &ai.radgollBody[4]->gameObject();
  b.legL = &ai.radgollBody[5]->gameObject();
  b.legR = &ai.radgollBody[6]->gameObject();
  b.scale = s;
  b.torsoSize = {0.38f, 0.32f, 0.22f};
  b.headRadius = 0.12f;
  // The arm and leg limbs are centred on their capsules; their joints sit above.
  b.armLength = 0.56f;
  b.armTop = 0.19f;
  b.legLength = 0.87f;
  b.legTop = 0.43f;
  const art::FigureLook clothes = Clothes(look.id);
  art::DressFigure(b, clothes);
  if (look.id == AICharacterControl::kPoliceId) {
    art::AddVisual(b.spine->transform(), "Badge", eng::Mesh::Box(Vector3{0.06f, 0.07f, 0.02f} * s),
                   {Shiny(kBadgeGold, 0.8f)}, Vector3{-0.09f, 0.06f, 0.12f} * s);
    art::AddVisual(b.hips->transform(), "Belt", eng::Mesh::Box(Vector3{0.36f, 0.05f, 0.24f} * s), {Shiny(kShoes, 0.5f)},
                   Vector3{0, 0.08f, 0} * s);
  } else if (look.id == "Worker") {
    // A hi-vis stripe round the chest.
    art::AddVisual(b.spine->transform(), "HiVis", eng::Mesh::Box(Vector3{0.4f, 0.05f, 0.25f} * s),
                   {art::HatMaterials(art::HatStyle::Helmet, kHiVisYellow)[0]}, Vector3{0, 0.02f, 0} * s);
  }

  static constexpr art::HairStyle kHair[kCrowdHairVariants] = {art::HairStyle::Short, art::HairStyle::Spiky,
                                                               art::HairStyle::Ponytail, art::HairStyle::Bald};
  for (int i = 0; i < kCrowdHairVariants; ++i) {
    GameObject& h = *ai.hairGo[static_cast<size_t>(i)].get();
    eng::Mesh mesh = art::HairMesh(kHair[i], 0.12f * s, -h.transform().localPosition());
    if (mesh.vertexCount() > 0) art::AddRenderer(h, std::move(mesh), {eng::Material(clothes.hair)});
  }
  const bool police = look.id == AICharacterControl::kPoliceId;
  static constexpr art::HatStyle kHats[kCrowdHatVariants] = {art::HatStyle::Cap, art::HatStyle::Beanie,
                                                             art::HatStyle::Helmet};
  for (int i = 0; i < kCrowdHatVariants; ++i) {
    GameObject& h = *ai.hatGo[static_cast<size_t>(i)].get();
    const art::HatStyle style = police && i == 0 ? art::HatStyle::Police : kHats[i];
    art::AddRenderer(h, art::HatMesh(style, 0.12f * s, -h.transform().localPosition()),
                     art::HatMaterials(style, clothes.top));
  }
  auto& pose = root.AddComponent<game::CharacterPose>();
  pose.cycleLength = look.runCycle;
  pose.armPivotAbove = 0.19f * s;
  pose.legPivotAbove = 0.43f * s;
}

GameObject& MakeCrowdMember(eng::Engine& engine, const CrowdLook& look) {
  const float s = look.scale;
  GameObject& root = GameObject::Create(std::string(look.id), &engine.scenes().TemplateScene());

  // A standing member is not pushed about; arming the chase makes the body simulated. The agent
  // holds it on the navigation mesh (a little above the ground it was baked from), so gravity
  // would only pile up falling speed between the agent's corrections and hurl it through the
  // floor the moment the agent lets go for a dive.
  auto& body = root.AddComponent<eng::Rigidbody>();
  body.SetMass(70);
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  body.SetFreezeRotation(eng::AxisLock::All());

  auto& capsule = root.AddComponent<eng::CapsuleCollider>();
  capsule.SetHeight(AICharacterControl::kStandingHeight);
  capsule.SetRadius(AICharacterControl::kStandingRadius);
  capsule.SetCenter({0, AICharacterControl::kStandingHeight * 0.5f, 0});

  root.AddComponent<eng::Animator>(CrowdController(look.id, look.runCycle));
  // The agent holds a member on the navigation mesh, a little above the ground it was baked from;
  // a longer probe keeps it grounded there.
  root.AddComponent<game::ThirdPersonCharacter>().m_GroundCheckDistance = 0.3f;

  auto& agent = root.AddComponent<eng::NavMeshAgent>();
  agent.SetSpeed(look.agentSpeed);
  agent.SetAcceleration(12);
  agent.SetStoppingDistance(1.0f);
  agent.SetRadius(0.3f);
  agent.SetHeight(1.8f * s);
  agent.SetEnabled(false);

  auto& obstacle = root.AddComponent<eng::NavMeshObstacle>();
  obstacle.SetSize(0.35f, 1.8f * s);
  obstacle.SetEnabled(false);

  auto& audio = root.AddComponent<eng::AudioSource>();
  audio.SetClip(eng::AudioClip::Silent("CrowdDistress", 1.4f));
  audio.SetSpatialBlend(1);
  // Heard from the game camera, some 13 m behind the player, over the music.
  audio.SetDistances(8, 60);

  auto& ai = root.AddComponent<AICharacterControl>();
  ai.aiID = std::string(look.id);
  ai.mainCollider = eng::Ref<eng::CapsuleCollider>(capsule);
  ai.diveSpeed = look.diveSpeed;
  ai.heightReductionSpeed = 0.1f;

  AddRagdoll(root, ai, s);
  AddVariants(ai.radgollBody[kHeadLimb]->transform(), ai, s, look.defaultHair,
              look.id == AICharacterControl::kPoliceId);
  AddWarningEffect(root, s);

  // In front of the chest, reaching 0.35 m past the member's centre: the dive starts within 1 m and
  // slides to where the player stood, so a player who stands still or runs into the diver is
  // caught, and one who keeps running at full pace, or steps aside, gets away.
  GameObject& detect = GameObject::Create("DetectTrigger", root.transform());
  detect.transform().SetLocalPosition({0, 0.9f * s, 0.2f});
  auto& detectBox = detect.AddComponent<eng::BoxCollider>();
  detectBox.SetSize({0.6f, 1.4f * s, 0.3f});
  detectBox.SetIsTrigger(true);
  detect.AddComponent<game::PlayerDetectTrigger>();
  AddLook(root, ai, look);
  return root;
}

}  // namespace

std::vector<GameObject*> MakeCrowdTemplates(eng::Engine& engine) {
  std::vector<GameObject*> out;
  for (const CrowdLook& look : kLooks) out.push_back(&MakeCrowdMember(engine, look));
  return out;
}

}  // namespace content

// The carried characters: a 1.65-unit figure with the trigger volume through which the player's
// contact finds her, a ragdoll of five limbs, three hair variants, the marker that floats over
// her while she waits, her voice and an animator with three idle variations, her lift (in step
// with the player's) and two struggles.
#include <memory>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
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
#include "game/characters/CharacterPose.h"
#include "game/characters/GirlCharacter.h"

namespace content {
namespace {

using ragdoll::Join;
using ragdoll::Limb;
using ragdoll::MakeLimb;

// Sizes the grab capsule and sets the marker's height, so the two move together when it changes:
// the capsule is centred at 0.825 and the marker sits at 1.65 + 0.6 = 2.25.
constexpr float kHeight = 1.65f;
// Wider than her limbs, so the player's capsule meets this volume first.
constexpr float kGrabRadius = 0.45f;
constexpr float kVoiceLength = 1.2f;

// Built once, on the first call, then shared: each girl's Animator is given the same const
// controller, so a change here reaches all of them.
std::shared_ptr<const eng::AnimatorController> GirlController() {
  static const std::shared_ptr<const eng::AnimatorController> controller = [] {
    eng::AnimatorControllerBuilder b("Girl");
    b.Int("Idle").Trigger("LiftGirl").Trigger("Protest1").Trigger("Protest2");
    b.Layer("Base Layer").State("Stand").Clip("Stand", 2.f);
    // Gives Idle1 to Idle3 with lengths 2.5, 3 and 3.5, each played once before blending back to
    // Stand. An Idle value outside 1 to 3 matches no transition and leaves her standing. Nothing
    // here resets Idle, so while it keeps its value the condition out of Stand still holds.
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "Idle" + std::to_string(i);
      b.State(name).Clip(name, 2.f + 0.5f * static_cast<float>(i), false);
      b.Transition("Stand", name).WhenEquals("Idle", static_cast<float>(i)).Blend(0.2f);
      b.Transition(name, "Stand").ExitTime(1).Blend(0.2f);
    }
    b.State("Lifted").Clip("LiftGirl", 1.6f, false);
    b.State("Carried").Clip("Carried", 1.f);
    b.State("Protest1").Clip("Protest1", 1.2f, false);
    b.State("Protest2").Clip("Protest2", 1.4f, false);
    // The lift can start from whichever state she is in, but the protests start from Carried alone
    // and return to it. No transition leads back to Stand once she has been lifted.
    b.TransitionFromAny("Lifted").When("LiftGirl").Blend(0.1f);
    b.Transition("Lifted", "Carried").ExitTime(1).Blend(0.2f);
    b.Transition("Carried", "Protest1").When("Protest1").Blend(0.1f);
    b.Transition("Carried", "Protest2").When("Protest2").Blend(0.1f);
    b.Transition("Protest1", "Carried").ExitTime(1).Blend(0.2f);
    b.Transition("Protest2", "Carried").ExitTime(1).Blend(0.2f);
    return b.Build();
  }();
  return controller;
}

// Adds the limb's collider as a trigger and records it in the Limb, which is why the Limb comes by
// reference. MakeGirl copies that pointer into the girl's collider list, so this must run for each
// limb before the list is filled.
template <class C>
C& Trigger(Limb& l) {
  C& c = l.go->AddComponent<C>();
  c.SetIsTrigger(true);
  l.collider = &c;
  return c;
}

// A dress and long hair; the bride all in white with a veil. Her ragdoll has no arms, so arms
// that only draw hang from her shoulders.
void AddLook(eng::GameObject& root, eng::Transform& armature, const Limb& hips, const Limb& spine, const Limb& head,
             const Limb& legL, const Limb& legR, const std::vector<eng::Ref<eng::GameObject>>& hair, bool bride) {
  using namespace palette;
  const eng::Color dress = bride ? kBrideWhite : kDressPink;
  const art::FigureLook look{kSkinLight, dress, dress, bride ? kBrideWhite : kShirtPurple, kHairBlond};
  art::FigureBones b;
  b.spine = spine.go;
  b.head = head.go;
  b.legL = legL.go;
  b.legR = legR.go;
  // These sizes repeat the spine box and the head sphere in MakeGirl; change both together or the
  // drawing leaves its colliders. The leg length equals the thighs' height of 0.8, so the feet
  // reach the ground.
  b.torsoSize = {0.32f, 0.36f, 0.2f};
  b.headRadius = 0.12f;
  b.legLength = 0.8f;
  // A copy with skin-coloured legs, because the skirt is drawn separately on the hips.
  art::FigureLook legs = look;
  legs.bottom = kSkinLight;
  art::DressFigure(b, legs);
  art::AddRenderer(*hips.go, art::SkirtMesh(0.17f, 0.3f, 0.5f), {eng::Material(dress)});
  for (int side : {-1, 1}) {
    art::AddVisual(armature, side < 0 ? "Arm.L" : "Arm.R", art::ArmMesh(0.55f, 0.05f),
                   {eng::Material(kSkinLight), eng::Material(kSkinLight)}, {0.2f * static_cast<float>(side), 1.3f, 0});
  }
  if (bride) {
    // The veil's near face lies at z = -0.135, just clear of the head's 0.12 radius. Its alpha of
    // 0.7 goes with the transparent flag below.
    eng::Material veil(eng::Color{1, 1, 1, 0.7f});
    veil.transparent = true;
    art::AddVisual(head.go->transform(), "Veil", eng::Mesh::Box({0.26f, 0.4f, 0.03f}), {veil}, {0, -0.05f, -0.15f});
  }
  static constexpr art::HairStyle kStyles[kGirlHairVariants] = {art::HairStyle::Long, art::HairStyle::Ponytail,
                                                                art::HairStyle::Bob};
  static constexpr eng::Color kColors[kGirlHairVariants] = {kHairBlond, kHairRed, kHairBrown};
  for (int i = 0; i < kGirlHairVariants; ++i) {
    eng::GameObject& h = *hair[static_cast<size_t>(i)].get();
    // The negated position is the head's origin seen from the hair object, (0, -0.08, 0.05), so
    // the hair is shaped round the head and not round its own pivot.
    art::AddRenderer(h, art::HairMesh(kStyles[i], 0.12f, -h.transform().localPosition()), {eng::Material(kColors[i])});
  }
  root.AddComponent<game::CharacterPose>().cycleLength = 1.f;
}

// Returns the existing template when a root with this girlId is already in the template scene, so
// a repeated call makes no duplicate.
eng::GameObject& MakeGirl(eng::Engine& engine, std::string_view id) {
  for (eng::GameObject* go : engine.scenes().TemplateScene().GetRootGameObjects())
    if (game::GirlCharacter* g = go->GetComponent<game::GirlCharacter>(); g && g->girlId == id) return *go;

  eng::GameObject& root = eng::GameObject::Create(std::string(id), &engine.scenes().TemplateScene());
  auto& grab = root.AddComponent<eng::CapsuleCollider>();
  grab.SetRadius(kGrabRadius);
  grab.SetHeight(kHeight);
  grab.SetCenter({0, kHeight / 2, 0});
  grab.SetIsTrigger(true);
  root.AddComponent<eng::Animator>(GirlController());
  root.AddComponent<eng::AudioSource>().SetClip(eng::AudioClip::Silent("GirlVoice", kVoiceLength));

  eng::GameObject& armature = eng::GameObject::Create("Armature", root.transform());
  eng::Transform& a = armature.transform();
  Limb hips = MakeLimb(a, "Hips", {0, 0.88f, 0}, 9);
  Trigger<eng::BoxCollider>(hips).SetSize({0.3f, 0.18f, 0.2f});
  Limb spine = MakeLimb(a, "Spine", {0, 1.15f, 0}, 10);
  Trigger<eng::BoxCollider>(spine).SetSize({0.32f, 0.36f, 0.2f});
  Limb head = MakeLimb(a, "Head", {0, 1.5f, 0}, 4);
  Trigger<eng::SphereCollider>(head).SetRadius(0.12f);
  Limb legL = MakeLimb(a, "Thigh.L", {-0.09f, 0.8f, 0}, 6);
  Limb legR = MakeLimb(a, "Thigh.R", {0.09f, 0.8f, 0}, 6);
  // Each capsule is centred 0.39 below its hip pivot and is 0.78 high, so it runs from y = 0.8
  // down to 0.02, just above the ground.
  for (Limb* leg : {&legL, &legR}) {
    auto& cap = Trigger<eng::CapsuleCollider>(*leg);
    cap.SetRadius(0.07f);
    cap.SetHeight(0.78f);
    cap.SetCenter({0, -0.39f, 0});
  }
  // The joints form a tree with the hips at its root: spine and legs join the hips, and the head
  // joins the spine.
  Join(spine, hips, 20, 15);
  Join(head, spine, 30, 30);
  Join(legL, hips, 50, 10);
  Join(legR, hips, 50, 10);

  std::vector<eng::Ref<eng::GameObject>> hair;
  for (int i = 0; i < kGirlHairVariants; ++i) {
    eng::GameObject& h = eng::GameObject::Create("Hair" + std::to_string(i), head.go->transform());
    h.transform().SetLocalPosition({0, 0.08f, -0.05f});
    // Just the first variant starts active. The index is also the one AddLook uses for style and
    // colour: 0 long and blond, 1 ponytail and red, 2 bob and brown.
    h.SetActive(i == 0);
    hair.emplace_back(&h);
  }

  eng::GameObject& marker = eng::GameObject::Create("NotifMarker", root.transform());
  marker.transform().SetLocalPosition({0, kHeight + 0.6f, 0});

  auto& girl = root.AddComponent<game::GirlCharacter>();
  girl.girlId = std::string(id);
  girl.notifGo = eng::Ref<eng::GameObject>(&marker);
  girl.hairGo = std::move(hair);
  // Both lists are filled in one pass, so an index means the same limb in each. The grab capsule
  // on the root is not among them.
  for (const Limb& l : {hips, spine, head, legL, legR}) {
    girl.radgollColldiers.emplace_back(l.collider);
    girl.radgollBody.emplace_back(l.body);
  }
  // Passes girl.hairGo because the local vector was moved from above and must not be read again.
  AddLook(root, a, hips, spine, head, legL, legR, girl.hairGo, id == "Bride");
  return root;
}

}  // namespace

// One template per id, in the order of kGirlTemplateIds. The pointers refer to objects in the
// template scene, and a second call returns the same ones.
std::vector<eng::GameObject*> MakeGirlTemplates(eng::Engine& engine) {
  std::vector<eng::GameObject*> out;
  for (std::string_view id : kGirlTemplateIds) out.push_back(&MakeGirl(engine, id));
  return out;
}

}  // namespace content

// A character's ragdoll through the components: limbs that stand kinematic with trigger colliders
// and follow the pose, collapse when fallen, and stand up again, several times over.
#include <array>

#include "eng/physics/CharacterJoint.h"
#include "eng/physics/HingeJoint.h"
#include "eng/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsComponentsFixture.h"

namespace physics_test {
namespace {

// Builds a runner out of components, with a main capsule on the root and four jointed limbs below
// it, and checks how the ragdoll switches between following the pose and falling. SetUp creates
// the bones from kBones, joins them and lets the Ragdoll collect them. Crash hands control from
// the root to the limbs and StandUp gives it back, each in an order that keeps the main capsule
// and the solid limbs from being active together. The last tests use the switch without StandUp,
// first through the component and then through the free functions.
struct Bone {
  const char* name;
  int parent;  // index into the bones, -1: the character's root
  Vector3 local;
};

constexpr std::array<Bone, 4> kBones{
    {{"Hips", -1, {0, 1, 0}}, {"Chest", 0, {0, 0.4f, 0}}, {"Thigh", 0, {0, -0.35f, 0}}, {"Shin", 2, {0, -0.4f, 0}}}};

class RagdollTest : public PhysicsComponentsFixture {
 protected:
  void SetUp() override {
    PhysicsComponentsFixture::SetUp();
    Ground();
    root = &BodyObject("Runner", {0, 0, 0});
    // Without the freeze the upright main capsule could tip over and take the limbs with it.
    root->GetComponent<Rigidbody>()->SetFreezeRotation(AxisLock::All());
    mainCollider = &root->AddComponent<CapsuleCollider>();
    mainCollider->SetRadius(0.3f);
    mainCollider->SetHeight(1.8f);
    // Half of the height of 1.8, so the capsule's lower end lies at the root's origin and a
    // standing runner has y = 0.
    mainCollider->SetCenter({0, 0.9f, 0});
    for (size_t i = 0; i < kBones.size(); ++i) {
      Transform& parent = kBones[i].parent < 0 ? root->transform() : bones[kBones[i].parent]->transform();
      GameObject& bone = GameObject::Create(kBones[i].name, parent);
      bone.transform().SetLocalPosition(kBones[i].local);
      bone.AddComponent<Rigidbody>().SetIsKinematic(true);
      bone.GetComponent<Rigidbody>()->SetMass(5);
      CapsuleCollider& limb = bone.AddComponent<CapsuleCollider>();
      limb.SetRadius(0.12f);
      limb.SetHeight(0.45f);
      // The limbs lie inside or close to the main capsule; as triggers they do not push against it
      // while the runner stands.
      limb.SetIsTrigger(true);
      bones[i] = &bone;
    }
    auto join = [&](size_t child, Joint& joint) {
      joint.SetConnectedBody(bones[kBones[child].parent]->GetComponent<Rigidbody>());
      // Measured from the child's centre: the thigh at 0.65 is joined at 0.85, the shin at 0.25 is
      // joined at 0.45.
      joint.SetAnchor(Vector3{0, 0.2f, 0});  // the top of the limb
    };
    CharacterJoint& spine = bones[1]->AddComponent<CharacterJoint>();
    spine.SetAxis(Vector3::Up());
    spine.SetSwingAxis(Vector3::Right());
    join(1, spine);
    // The chest hangs above its parent, so its joint belongs at its lower end, at 1.4 - 0.2 = 1.2.
    // This has to come after join, which has just set the upper end.
    spine.SetAnchor({0, -0.2f, 0});
    CharacterJoint& hip = bones[2]->AddComponent<CharacterJoint>();
    hip.SetAxis(Vector3::Up());
    hip.SetSwingAxis(Vector3::Right());
    join(2, hip);
    HingeJoint& knee = bones[3]->AddComponent<HingeJoint>();
    knee.SetAxis(Vector3::Right());
    knee.SetLimits(-90, 0);
    join(3, knee);
    ragdoll = &root->AddComponent<Ragdoll>();
    // Comes after the loop and the joints, so that all four limbs exist when they are collected.
    ragdoll->CollectLimbs();
  }

  // The root turns kinematic first, otherwise it would drop through the ground once its capsule is
  // off. The capsule is off before the limbs turn solid inside it, and the push follows SetFallen
  // because the chest is kinematic until then.
  void Crash() {
    root->GetComponent<Rigidbody>()->SetIsKinematic(true);
    mainCollider->SetEnabled(false);
    ragdoll->SetFallen(true);
    bones[1]->GetComponent<Rigidbody>()->AddForce({2, 0, 0}, ForceMode::VelocityChange);
  }

  // What the animator does when it takes over again: the bind pose.
  void StandUp() {
    // The limbs go back to kinematic triggers before the main capsule returns, so it does not meet
    // solid limbs. The root is simulated again only when its capsule can carry it.
    ragdoll->SetFallen(false);
    mainCollider->SetEnabled(true);
    root->GetComponent<Rigidbody>()->SetIsKinematic(false);
    for (size_t i = 0; i < kBones.size(); ++i) {
      bones[i]->transform().SetLocalPosition(kBones[i].local);
      bones[i]->transform().SetLocalRotation({});
    }
  }

  GameObject* root = nullptr;
  CapsuleCollider* mainCollider = nullptr;
  std::array<GameObject*, 4> bones{};
  Ragdoll* ragdoll = nullptr;
};

// The root has a body and a collider too, so a plain search of the whole hierarchy would find five
// of each instead of four.
TEST_F(RagdollTest, CollectsTheLimbsButNotTheMainBody) {
  EXPECT_EQ(ragdoll->bodies.size(), kBones.size());
  EXPECT_EQ(ragdoll->colliders.size(), kBones.size());
  for (const Ref<Collider>& c : ragdoll->colliders) EXPECT_NE(c.get(), mainCollider);
}

TEST_F(RagdollTest, StandingLimbsFollowThePoseFallenTheyCollapseAndStandUpAgain) {
  for (int round = 0; round < 3; ++round) {
    // Each round starts 3 further along x, so the limbs have to follow a root that was moved, not
    // merely stay where the last round left them.
    root->transform().SetPosition({round * 3.f, 0, 0});
    Steps(5);
    for (GameObject* bone : bones) {
      const Vector3 body = bone->GetComponent<Rigidbody>()->position();
      EXPECT_LT(Vector3::Distance(body, bone->transform().position()), 1e-3f)
          << bone->name() << " follows its bone, round " << round;
    }
    EXPECT_NEAR(root->transform().position().y, 0, 0.02f) << "the runner stands on its main capsule";

    Crash();
    Steps(150);
    EXPECT_LT(bones[1]->transform().position().y, 0.5f) << "the chest came down, round " << round;
    for (GameObject* bone : bones) EXPECT_GT(bone->transform().position().y, 0.05f) << bone->name();
    // Joints hold: each limb keeps its distance to the limb it hangs from.
    for (size_t i = 1; i < kBones.size(); ++i) {
      const float apart =
          Vector3::Distance(bones[i]->transform().position(), bones[kBones[i].parent]->transform().position());
      // The distance between centres also shrinks when a joint bends. For spine and knee, with 0.2
      // on either side of the anchor, a bend of 60 degrees gives 0.4 * cos(30) = 0.346, still
      // within the tolerance of 0.06.
      EXPECT_NEAR(apart, kBones[i].local.Magnitude(), 0.06f) << kBones[i].name << " round " << round;
    }
    EXPECT_NEAR(root->transform().position().x, round * 3.f, 1e-3f) << "the kinematic root stayed";

    StandUp();
    Steps(1);
    for (size_t i = 0; i < kBones.size(); ++i) {
      EXPECT_LT(Vector3::Distance(bones[i]->GetComponent<Rigidbody>()->position(), bones[i]->transform().position()),
                1e-3f)
          << kBones[i].name << " is back on its bone, round " << round;
      // The jump back to the pose must not be taken for motion: half a metre covered in one step
      // of 0.02 s would read as 25 m/s.
      EXPECT_LT(bones[i]->GetComponent<Rigidbody>()->velocity().Magnitude(), 1e-3f) << "standing up flings nothing";
    }
  }
}

TEST_F(RagdollTest, StandingUpAloneBringsEveryLimbBackToItsRestPoseStill) {
  Steps(5);
  Crash();
  Steps(150);
  // The chest stands at 1 + 0.4 = 1.4 above the root. If it had not left that place, the checks
  // for its return below would prove nothing.
  ASSERT_GT(Vector3::Distance(bones[1]->transform().position(), root->transform().position() + Vector3{0, 1.4f, 0}),
            0.3f)
      << "the chest fell away from where it stands";
  ragdoll->SetFallen(false);  // no animator here: the switch itself puts the limbs back
  EXPECT_FALSE(ragdoll->isFallen());
  // No step has run since the switch, so the local poses must already be restored when SetFallen
  // returns.
  for (size_t i = 0; i < kBones.size(); ++i) {
    EXPECT_LT(Vector3::Distance(bones[i]->transform().localPosition(), kBones[i].local), 1e-5f) << kBones[i].name;
    // The dot product of two unit quaternions is 1 when they are equal, so this asks for almost no
    // rotation.
    EXPECT_GT(Quaternion::Dot(bones[i]->transform().localRotation(), Quaternion{}), 1 - 1e-5f) << kBones[i].name;
  }
  // Further steps show that the simulation does not write the fallen pose over the restored one.
  Steps(3);
  for (size_t i = 0; i < kBones.size(); ++i) {
    const Rigidbody& body = *bones[i]->GetComponent<Rigidbody>();
    EXPECT_TRUE(body.isKinematic()) << kBones[i].name;
    EXPECT_LT(Vector3::Distance(body.position(), bones[i]->transform().position()), 1e-3f) << kBones[i].name;
    EXPECT_LT(body.velocity().Magnitude(), 1e-3f) << kBones[i].name << " stands still";
  }
  for (const Ref<Collider>& c : ragdoll->colliders) EXPECT_TRUE(c->isTrigger());
}

TEST_F(RagdollTest, MissingLimbsAreSkippedAndLimbsPastTheRestPosesKeepTheirPose) {
  std::vector<Ref<Rigidbody>> limbs = ragdoll->bodies;
  std::vector<Ref<Collider>> shapes = ragdoll->colliders;
  // The empty entry at index 1 moves the later limbs up by one, giving five entries. The captured
  // poses must keep a slot for it, or the limbs behind it would receive each other's poses.
  limbs.insert(limbs.begin() + 1, Ref<Rigidbody>());
  shapes.emplace_back();
  const LimbRestPoses rest = CaptureLimbPoses(limbs);
  ASSERT_EQ(rest.size(), limbs.size());
  SetRagdollFallen(true, shapes, limbs, rest);
  // Shin and thigh get a place that differs from their rest offsets of -0.4 and -0.35, so a
  // restored limb can be told from one left alone.
  bones[3]->transform().SetLocalPosition({0, -1, 0});
  bones[2]->transform().SetLocalPosition({0, -1, 0});
  // One rest pose fewer than there are limbs: index 4 has none. The expectations below count on
  // the shin being the last collected limb.
  SetRagdollFallen(false, shapes, limbs, LimbRestPoses(rest.begin(), rest.end() - 1));
  EXPECT_LT(Vector3::Distance(bones[2]->transform().localPosition(), kBones[2].local), 1e-5f) << "in the rest poses";
  EXPECT_LT(Vector3::Distance(bones[3]->transform().localPosition(), Vector3{0, -1, 0}), 1e-5f) << "past them";
  for (GameObject* bone : bones) EXPECT_TRUE(bone->GetComponent<Rigidbody>()->isKinematic()) << bone->name();
}

}  // namespace
}  // namespace physics_test

// The procedural pose: it strides with the pace, rests still, lets a ragdoll fall on its own, and
// every template carries what draws it.
#include <gtest/gtest.h>

#include <string>

#include "content/templates/Templates.h"
#include "content/templates/TrackTemplates.h"
#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/physics/Rigidbody.h"
#include "eng/render/MeshRenderer.h"
#include "game/characters/CharacterPose.h"

namespace {

using game::CharacterPose;

// Runs the pose in an empty scene, either on a hand-built walker whose limbs and pace the test
// controls or on copies of the real templates. Log echo is a global switch, so it is turned off in
// SetUp and back on in TearDown.
class CharacterPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("Level", [](eng::Scene&) {});
    engine.scenes().LoadScene("Level");
    engine.Frame();
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  // A walker with the usual limb names, each a kinematic body hanging from its joint.
  eng::GameObject& MakeWalker() {
    // Built once and shared by the walkers of all tests. "Forward" is the parameter the tests set
    // to make a walker run; left alone, he rests.
    static const auto controller = eng::AnimatorControllerBuilder("Walker")
                                       .Float("Forward")
                                       .Layer("Base")
                                       .State("Grounded")
                                       .Clip("Locomotion", 0.8f)
                                       .Build();
    eng::GameObject& root = eng::GameObject::Create("Walker");
    root.AddComponent<eng::Animator>(controller);
    const char* names[] = {"Hips", "Spine", "Head", "UpperArm.L", "UpperArm.R", "Thigh.L", "Thigh.R"};
    const eng::Vector3 at[] = {{0, 0.95f, 0},     {0, 1.25f, 0},     {0, 1.62f, 0},   {-0.26f, 1.42f, 0},
                               {0.26f, 1.42f, 0}, {-0.1f, 0.85f, 0}, {0.1f, 0.85f, 0}};
    // The two arrays are read in parallel, so a name and its position must keep the same index.
    // Every limb hangs directly from the root, which makes these positions root-relative: the head
    // at 1.62 is not measured from the spine.
    for (int i = 0; i < 7; ++i) {
      eng::GameObject& limb = eng::GameObject::Create(names[i], root.transform());
      limb.transform().SetLocalPosition(at[i]);
      limb.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
    }
    // Added last, so the animator and the named limbs already exist when the pose looks for them.
    root.AddComponent<CharacterPose>();
    return root;
  }

  // Dereferences the bone without a check, so a missing limb crashes here; FindsEveryLimbByName
  // covers that case with a readable message.
  static eng::Quaternion Rot(const CharacterPose& pose, CharacterPose::Bone b) { return pose.bone(b)->localRotation(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }

  eng::Engine engine{eng::EngineConfig{}};
};

TEST_F(CharacterPoseTest, FindsEveryLimbByName) {
  auto& pose = *MakeWalker().GetComponent<CharacterPose>();
  engine.Frame();
  for (int b = 0; b < CharacterPose::kBoneCount; ++b)
    EXPECT_NE(pose.bone(static_cast<CharacterPose::Bone>(b)), nullptr) << "bone " << b;
}

TEST_F(CharacterPoseTest, LegsSwingWhileMovingAndTheStrideAdvances) {
  eng::GameObject& go = MakeWalker();
  auto& pose = *go.GetComponent<CharacterPose>();
  go.GetComponent<eng::Animator>()->SetFloat("Forward", 1.f);
  engine.Frame();
  // The baseline is read after a first frame, so only the following 60 frames count towards the
  // stride.
  const float phase0 = pose.phase();
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    // The peak is kept because a single frame may catch the leg just as it passes the vertical,
    // where the angle is near zero even at a full run.
    widest = std::max(widest, eng::Quaternion::Angle(Rot(pose, CharacterPose::kLegL), eng::Quaternion{}));
  }
  EXPECT_GT(pose.phase(), phase0 + 1.f) << "a second of running is more than a radian of stride";
  EXPECT_GT(widest, 25.f) << "a running leg swings well off the vertical";
  // The legs swing against each other.
  const eng::Vector3 footL = Rot(pose, CharacterPose::kLegL) * eng::Vector3{0, -1, 0};
  // Turning a downward vector by the leg's rotation gives the foot's direction, and the sign of
  // its z tells ahead from behind. Feet at 0.4 and -0.4 give a product of -0.16, while two feet on
  // the same side give a positive one. The small tolerance covers both legs being close to
  // vertical.
  const eng::Vector3 footR = Rot(pose, CharacterPose::kLegR) * eng::Vector3{0, -1, 0};
  EXPECT_LE(footL.z * footR.z, 1e-4f) << "one foot ahead while the other is behind";
}

TEST_F(CharacterPoseTest, StandsStillAtRest) {
  eng::GameObject& go = MakeWalker();
  auto& pose = *go.GetComponent<CharacterPose>();
  // Two frames pass before the baseline, so it describes the settled pose and not the walker as he
  // was built.
  Frames(2);
  const eng::Vector3 legAt = pose.bone(CharacterPose::kLegL)->localPosition();
  const float phase0 = pose.phase();
  for (int i = 0; i < 120; ++i) {
    engine.Frame();
    EXPECT_LT(eng::Quaternion::Angle(Rot(pose, CharacterPose::kLegL), eng::Quaternion{}), 0.5f) << "frame " << i;
    // Breathing moves the chest a little, never a stride.
    EXPECT_LT(eng::Quaternion::Angle(Rot(pose, CharacterPose::kSpine), eng::Quaternion{}), 3.f) << "frame " << i;
  }
  // The phase must not creep at all over the 120 frames. A slow drift could stay within the angle
  // limits above and still be wrong.
  EXPECT_FLOAT_EQ(pose.phase(), phase0);
  EXPECT_LT(eng::Vector3::Distance(pose.bone(CharacterPose::kLegL)->localPosition(), legAt), 1e-4f);
}

TEST_F(CharacterPoseTest, LeavesSimulatedRagdollLimbsAlone) {
  eng::GameObject& go = MakeWalker();
  auto& pose = *go.GetComponent<CharacterPose>();
  go.GetComponent<eng::Animator>()->SetFloat("Forward", 1.f);
  // Ten frames of running bring the limbs into the stride first, so an arm that stays put below is
  // one the pose really left alone, with "Forward" still at 1.
  Frames(10);
  eng::Transform& leg = *pose.bone(CharacterPose::kLegR);
  // One simulated limb is enough: the other six stay kinematic, yet the whole pose has to stand
  // back.
  leg.gameObject().GetComponent<eng::Rigidbody>()->SetIsKinematic(false);
  // Where the simulation put it: the pose must not pull it back.
  leg.SetLocalRotation(eng::Quaternion::Euler(0, 0, 80));
  leg.SetLocalPosition({3, 0.2f, 1});
  const eng::Quaternion armBefore = Rot(pose, CharacterPose::kArmL);
  // Called directly instead of through a frame, so no physics step can move the freed leg between
  // placing it and checking it. Any change seen below comes from the pose.
  pose.LateUpdate();
  EXPECT_TRUE(pose.ragdolled());
  EXPECT_LT(eng::Quaternion::Angle(leg.localRotation(), eng::Quaternion::Euler(0, 0, 80)), 0.01f);
  EXPECT_LT(eng::Vector3::Distance(leg.localPosition(), {3, 0.2f, 1}), 1e-5f);
  EXPECT_LT(eng::Quaternion::Angle(Rot(pose, CharacterPose::kArmL), armBefore), 0.01f) << "no limb is posed meanwhile";
}

TEST_F(CharacterPoseTest, EveryTemplateIsDrawn) {
  // Gathers the template makers' results in one list, those returning a vector and those returning
  // a single object. A new maker has to be added here by hand to be covered.
  std::vector<eng::GameObject*> all = content::MakeCrowdTemplates(engine);
  for (eng::GameObject* t : content::MakeObstacleTemplates(engine)) all.push_back(t);
  for (eng::GameObject* t : content::MakeGirlTemplates(engine)) all.push_back(t);
  for (eng::GameObject* t : content::MakeTrackTemplates(engine)) all.push_back(t);
  all.push_back(&content::MakeCameraManTemplate(engine));
  all.push_back(&content::MakePlayerTemplate(engine));
  all.push_back(&content::MakeHelicopterTemplate(engine));
  for (eng::GameObject* t : all) {
    // A copy is examined, not the template, so this also shows that renderers and meshes survive
    // instantiation.
    eng::GameObject& copy = eng::Instantiate(*t);
    const auto renderers = copy.GetComponentsInChildren<eng::MeshRenderer>(true);
    EXPECT_GE(renderers.size(), 1u) << t->name();
    for (const eng::MeshRenderer* r : renderers) {
      // This is an ASSERT because the next line dereferences the mesh.
      ASSERT_TRUE(r->mesh()) << t->name() << "/" << r->gameObject().name();
      EXPECT_GT(r->mesh()->triangleCount(), 0) << t->name() << "/" << r->gameObject().name();
    }
  }
}

TEST_F(CharacterPoseTest, ACharacterCopyPosesItsOwnLimbs) {
  eng::GameObject& copy = eng::Instantiate(content::MakePlayerTemplate(engine));
  // Player copies start inactive, so this one is switched on before its renderers are counted and
  // before the frame in which the pose works.
  copy.SetActive(true);
  auto* pose = copy.GetComponent<CharacterPose>();
  ASSERT_NE(pose, nullptr);
  EXPECT_GE(copy.GetComponentsInChildren<eng::MeshRenderer>().size(), 7u) << "head, torso, hips, arms, legs";
  engine.Frame();
  for (int b = 0; b < CharacterPose::kBoneCount; ++b) {
    // Copying an object could leave the pose holding pointers to the template's limbs. Those would
    // be non-null too, so the null check alone is not enough and the parent chain is checked as
    // well.
    eng::Transform* t = pose->bone(static_cast<CharacterPose::Bone>(b));
    ASSERT_NE(t, nullptr) << "bone " << b;
    EXPECT_TRUE(t->IsChildOf(copy.transform())) << "bone " << b << " belongs to the copy, not the template";
  }
}

}  // namespace

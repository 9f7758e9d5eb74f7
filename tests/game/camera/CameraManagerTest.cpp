/*
 * Drives a camera manager through a small player level and checks the camera's pose after exact
 * numbers of frames. The level start switches following on, and an escape replaces it with an
 * orbit that can turn into a ride on the helicopter. Flags on the camera show which mode holds.
 * The tests move the player or helicopter by hand or by stick, run frames, and compare positions,
 * so the order of those steps matters.
 */
#include "game/camera/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/characters/PlayerControlScene.h"

namespace player_test {
namespace {

class CameraManagerTest : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    rig = &eng::GameObject::Create("CameraRig");
    // The camera starts as a child of the rig, so the tests can tell a return to its first parent
    // from having no parent at all.
    eng::GameObject& go = eng::GameObject::Create("GameCamera", rig->transform());
    cam = &go.AddComponent<game::CameraManager>();
    point = &eng::GameObject::Create("GameCamPos").transform();
    point->SetPosition({0, 9, -9});
    point->SetEulerAngles({40, 0, 0});
  }
  eng::Transform& T() { return cam->transform(); }
  // Yaw of the camera's position about the vertical axis through `centre`, degrees.
  float Bearing(eng::Vector3 centre) {
    const eng::Vector3 d = T().position() - centre;
    // Gives 0 when the camera is on the +z side of the centre and 90 on the +x side. The result
    // wraps at 180, so large turns can't be compared by plain subtraction.
    return std::atan2(d.x, d.z) * 180.f / 3.14159265f;
  }

  eng::GameObject* rig = nullptr;
  game::CameraManager* cam = nullptr;
  eng::Transform* point = nullptr;
};

TEST_F(CameraManagerTest, FollowsThePlayerAtItsOffsetWithoutTurning) {
  EXPECT_EQ(game::CameraManager::Instance(), cam);
  game::PlayerControl& p = MakePlayer({3, 0, 0});
  cam->MoveToTrans(*point, false);
  game::EventBroker::CallAct_StartLevel();
  EXPECT_TRUE(cam->isFollowEnabled);
  EXPECT_EQ(cam->followTrans.get(), &p.transform());
  const eng::Quaternion view = T().rotation();

  Stick(0.7f, 1);
  p.gameObject().GetComponent<game::ThirdPersonUserControl>()->isCharPickedUp = true;
  for (int i = 0; i < 120; ++i) {
    engine.Frame();
    // The player has already moved in this frame, so a camera that followed one frame late would
    // miss the tight tolerance.
    const eng::Vector3 want = p.transform().position() + cam->followOffset;
    ASSERT_LT((T().position() - want).Magnitude(), 1e-4f) << "frame " << i;
    ASSERT_LT(eng::Quaternion::Angle(T().rotation(), view), 1e-3f) << "the level's view rotation stays";
  }
  // Proves that the player really walked; otherwise a motionless camera would pass the loop above.
  EXPECT_GT(p.transform().position().z, 3.f);

  // A viewpoint does not end following: the next frame puts the camera back on the player.
  cam->MoveToTrans(*point, false);
  EXPECT_EQ(T().position(), point->position());
  engine.Frame();
  EXPECT_LT((T().position() - (p.transform().position() + cam->followOffset)).Magnitude(), 1e-4f);
}

TEST_F(CameraManagerTest, ViewpointsCopyThePoseAndParentOnlyWhenAsked) {
  // Set by hand so that the move has a flag to clear.
  cam->isLookAtEnabled = true;
  cam->MoveToTrans(*point, true);
  EXPECT_FALSE(cam->isLookAtEnabled);
  EXPECT_EQ(T().parent(), point);
  EXPECT_LT((T().position() - point->position()).Magnitude(), 1e-5f);
  EXPECT_LT(eng::Quaternion::Angle(T().rotation(), point->rotation()), 1e-3f);
  cam->MoveToTrans(*point, false);
  EXPECT_EQ(T().parent(), &rig->transform()) << "back under the parent it had when created";
  EXPECT_LT((T().position() - point->position()).Magnitude(), 1e-5f);
}

TEST_F(CameraManagerTest, EscapeOrbitsThenRidesTheHelicopterLookingAtTheEscapePoint) {
  game::EscapeHelicopter& heli = MakeHeli({0, content::kHelicopterHoverHeight, 12});
  game::PlayerControl& p = MakePlayer({1, 0, 10});
  cam->MoveToTrans(*point, false);
  game::EventBroker::CallAct_StartLevel();
  engine.Frame();
  const eng::Vector3 escapeAt = p.transform().position();
  const float x = T().position().x;
  cam->OnPlayerEscape(escapeAt, heli.transform());
  // Only x is kept from the following camera. An escape point at y 0, z 10 gives y 5.25 and z
  // 14.75.
  EXPECT_EQ(T().position(), (eng::Vector3{x, escapeAt.y + 5.25f, escapeAt.z + 4.75f}));
  EXPECT_TRUE(cam->isLookAtEnabled);
  EXPECT_FALSE(cam->isFollowEnabled);
  EXPECT_FLOAT_EQ(cam->lookAtOffset.y, -1.9f);

  const float b0 = Bearing(escapeAt);
  engine.RunFrames(40);
  // The camera starts on the +z side, so ten degrees of turn can't cross the wrap at 180.
  EXPECT_NEAR(Bearing(escapeAt) - b0, 40 * 0.25f, 0.01f) << "a quarter degree a frame";
  const eng::Vector3 look = (escapeAt + eng::Vector3{0, 0.95f, 0} - T().position()).Normalized();
  EXPECT_GT(eng::Vector3::Dot(T().forward(), look), 0.9999f) << "looks at the player, 0.95 above his feet";

  // The helicopter rises past 5: the camera boards it in that frame and is still orbited once.
  heli.transform().SetPosition({0, 5.5f, 12});
  engine.Frame();
  EXPECT_TRUE(cam->isHeliCamEnabled);
  EXPECT_FALSE(cam->isLookAtEnabled);
  EXPECT_EQ(T().parent(), &heli.transform());
  const eng::Vector3 boarded = heli.transform().TransformPoint({-1.5f, 0, 1.25f});
  // Turning about the escape point keeps the distance to it, so an equal distance at a different
  // position shows one orbit step after boarding.
  EXPECT_NEAR((T().position() - escapeAt).Magnitude(), (boarded - escapeAt).Magnitude(), 1e-3f);
  EXPECT_GT((T().position() - boarded).Magnitude(), 1e-3f) << "the orbit step of that pass moved it";
  EXPECT_TRUE(p.thisAudioSource->isPlaying()) << "he laughs";

  const eng::Vector3 local = T().localPosition();
  heli.transform().SetPosition({0, 7, 12});
  engine.RunFrames(5);
  EXPECT_LT((T().localPosition() - local).Magnitude(), 1e-4f) << "it rides along, no more orbiting";
  const eng::Vector3 down = (escapeAt - T().position()).Normalized();
  EXPECT_GT(eng::Vector3::Dot(T().forward(), down), 0.9999f) << "looking at the escape point";

  const eng::Vector3 here = T().position();
  cam->ResetCamera();
  EXPECT_FALSE(cam->isHeliCamEnabled || cam->isLookAtEnabled || cam->isFollowEnabled);
  EXPECT_EQ(cam->lookAtOffset, eng::Vector3::Zero());
  EXPECT_EQ(T().parent(), &rig->transform());
  // The parent changes from the helicopter to the rig here, so the world position has to survive
  // the change of parent.
  EXPECT_LT((T().position() - here).Magnitude(), 1e-4f) << "reset leaves the camera where it is";
}

TEST_F(CameraManagerTest, AHelicopterThatNeverRisesAboveFiveKeepsTheOrbitGoing) {
  game::EscapeHelicopter& heli = MakeHeli({0, 1.5f, 12});
  game::PlayerControl& p = MakePlayer({0, 0, 10});
  game::EventBroker::CallAct_StartLevel();
  const eng::Vector3 escapeAt = p.transform().position();
  cam->OnPlayerEscape(escapeAt, heli.transform());
  const float b0 = Bearing(escapeAt);
  engine.RunFrames(600);
  EXPECT_TRUE(cam->isLookAtEnabled);
  EXPECT_FALSE(cam->isHeliCamEnabled);
  // The remainder removes whole turns. A start at 40 ends at 190, which reads as -170; -170 - 40 -
  // 150 is -360, which becomes 0.
  EXPECT_NEAR(std::remainder(Bearing(escapeAt) - b0 - 150.f, 360.f), 0, 0.05f) << "600 frames, 150 degrees";
}

}  // namespace
}  // namespace player_test

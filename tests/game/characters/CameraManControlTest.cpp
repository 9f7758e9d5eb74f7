// Camera men stand through the run and, after the escape, walk to their spots around the player.
#include "game/characters/CameraManControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eng/animation/Animator.h"
#include "eng/audio/AudioSource.h"
#include "eng/navigation/NavMeshAgent.h"
#include "tests/game/characters/AICharacterControlScene.h"

using game::CameraManControl;

namespace {

// Measures distance on the ground plane only: y is left out, so a height difference between a
// man's pivot and his spot does not count against him.
float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CameraManTest : public chase_test::ChaseScene {
 protected:
  void SetUp() override {
    ChaseScene::SetUp();
    tpl = &content::MakeCameraManTemplate(engine);
  }
  // Builds an independent man per call. The offset is stored before the frame and InitChar, so it
  // is in place by the time he is told where to walk.
  CameraManControl& CameraMan(eng::Vector3 at, eng::Vector3 offset) {
    eng::GameObject& go = eng::Instantiate(*tpl);
    go.transform().SetPosition(at);
    auto* cam = go.GetComponent<CameraManControl>();
    cam->offsetPos = offset;
    engine.Frame();
    cam->InitChar();
    return *cam;
  }
  eng::GameObject* tpl = nullptr;
};

}  // namespace

TEST_F(CameraManTest, TemplateCarriesIdVariantsAndAWeightlessCameraLayer) {
  const auto* cam = tpl->GetComponent<CameraManControl>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->camID, content::kCameraManTemplateId);
  EXPECT_EQ(cam->hairGo.size(), static_cast<size_t>(content::kCrowdHairVariants));
  EXPECT_EQ(cam->hatGo.size(), static_cast<size_t>(content::kCrowdHatVariants));
  EXPECT_FLOAT_EQ(tpl->GetComponent<eng::Animator>()->GetLayerWeight(CameraManControl::kCameraHoldLayer), 0);
}

TEST_F(CameraManTest, InitCharRaisesTheCameraAndStandsOnTheMesh) {
  auto& cam = CameraMan({4, 0, 4}, {1, 0, 1});
  EXPECT_FLOAT_EQ(cam.thisAnim->GetLayerWeight(CameraManControl::kCameraHoldLayer), 1);
  EXPECT_FALSE(cam.isGameWin);
  EXPECT_TRUE(cam.agent->isActiveAndEnabled());
  cam.SetHairAndHat(2, 1);
  EXPECT_EQ(cam.GetIndexForHair(), 2);
  EXPECT_EQ(cam.GetIndexForHat(), 1);
  // Both values are out of range, one below and one above. Since 2 and 1 were set just before,
  // reading back -1 shows that a bad index clears the earlier choice instead of keeping it.
  cam.SetHairAndHat(-1, 7);
  EXPECT_EQ(cam.GetIndexForHair(), -1);
  EXPECT_EQ(cam.GetIndexForHat(), -1);
}

TEST_F(CameraManTest, BeforeTheEscapeHeNeverMovesEvenWhenThePlayerRunsIntoHim) {
  auto& player = MakePlayer({0, 0, 0});
  auto& cam = CameraMan({0, 0, 3}, {2, 0, 2});
  const eng::Vector3 start = cam.transform().position();
  for (int i = 0; i < 60; ++i) {
    // The last step puts the player at z = 0.05 * 59 = 2.95, practically on top of the man at z =
    // 3.
    player.transform().SetPosition({0, 0, 0.05f * static_cast<float>(i)});
    engine.Frame();
  }
  EXPECT_NEAR(Flat(cam.transform().position(), start), 0, 0.02f);
  EXPECT_FALSE(cam.agent->hasPath());
}

TEST_F(CameraManTest, AfterTheEscapeHeWalksToHisSpotAndSlowsForTheLastStretch) {
  auto& player = MakePlayer({0, 0, 0});
  auto& cam = CameraMan({0, 0, 12}, {2, 0, -1});
  cam.OnPlayerEscape(player.transform());
  EXPECT_TRUE(cam.isGameWin);
  EXPECT_FALSE(cam.thisAudioSource->isPlaying());
  // With the player at the origin, the spot has the same numbers as the offset.
  const eng::Vector3 spot{2, 0, -1};

  engine.Frame();
  EXPECT_FLOAT_EQ(cam.agent->speed(), CameraManControl::kWalkSpeed);
  bool slowed = false;
  ASSERT_TRUE(Until(
      [&] {
        // The arrival check doubles as a sampler, because the slow stretch is over once he has
        // arrived. Distance and speed must match in the same sample, and the flag then stays set.
        if (cam.agent->remainingDistance() < CameraManControl::kSlowDistance &&
            cam.agent->speed() == CameraManControl::kSlowSpeed)
          slowed = true;
        return Flat(cam.transform().position(), spot) <= cam.agent->stoppingDistance() + 0.1f;
      },
      12))
      << "reaches the spot";
  EXPECT_TRUE(slowed);
  // The same bound is checked again a second later, so a man who merely passes through the spot
  // fails.
  Seconds(1);
  EXPECT_LE(Flat(cam.transform().position(), spot), cam.agent->stoppingDistance() + 0.1f) << "and stays there";
}

TEST_F(CameraManTest, TwoCameraMenWithTheSameOffsetHeadForTheSameSpot) {
  auto& player = MakePlayer({0, 0, 0});
  auto& a = CameraMan({-6, 0, 10}, {1.5f, 0, 1.5f});
  auto& b = CameraMan({6, 0, 10}, {1.5f, 0, 1.5f});
  a.OnPlayerEscape(player.transform());
  b.OnPlayerEscape(player.transform());
  engine.Frame();
  // Destinations are compared, not positions: after one frame the two are still near their starts,
  // 12 units apart. The second check ties the shared point to the player, so two equal but wrong
  // destinations fail.
  EXPECT_LT(Flat(a.agent->destination(), b.agent->destination()), 0.05f);
  EXPECT_LT(Flat(a.agent->destination(), {1.5f, 0, 1.5f}), 0.1f);
}

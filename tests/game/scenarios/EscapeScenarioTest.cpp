// The escape in the real game: he grabs her, runs past the crowd on its far side to the
// helicopter, and boards it; the camera orbits the escape point, then rides the rising helicopter,
// and two seconds after the escape the win is shown and the next level stored. The bystanders
// never stir, from the start to the game-over screen.
#include "eng/settings/StoredSettings.h"
#include "game/progress/LocalDataManager.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

using EscapeScenario = ScenarioGame;

TEST_F(EscapeScenario, BoardingTheHelicopterOrbitsThenRidesItAndWinsTwoSecondsLater) {
  ASSERT_TRUE(PlayLevel(1));
  game::CameraManager* cam = Camera();
  const eng::Quaternion playRotation = cam->transform().rotation();
  ASSERT_TRUE(GrabHer());
  EXPECT_TRUE(cam->isFollowEnabled);
  EXPECT_NEAR((cam->transform().position() - (Player()->transform().position() + cam->followOffset)).Magnitude(), 0,
              0.2f)
      << "the camera follows him";

  // The first level's follower waits on the right: he keeps left of the cone, runs up the left
  // side out of its reach, then back to the middle and under the helicopter.
  game::EscapeHelicopter* heli = Heli();
  ASSERT_TRUE(heli);
  const eng::Vector3 heliStart = heli->transform().position();
  const std::vector<eng::Vector3> way = {{-1.8f, 0, 17.5f}, {-5, 0, 23.5f}, {-5, 0, 30}, {0, 0, 37}, heliStart};
  bool rotationKept = true;
  ASSERT_TRUE(Follow(
      way,
      [&] {
        if (Player()->isEscaped || Player()->isCrashed) return true;
        rotationKept = rotationKept && eng::Quaternion::Angle(cam->transform().rotation(), playRotation) < 0.01f;
        return false;
      },
      Seconds(20)))
      << "he reaches the helicopter";
  ASSERT_FALSE(Player()->isCrashed) << "caught on the way (by " << (crashes.empty() ? "?" : crashes[0].by) << ")";
  EXPECT_TRUE(rotationKept) << "following never turns the camera";
  const int escaped = frame;
  const eng::Vector3 escapePoint = Player()->transform().position();
  EXPECT_TRUE(heli->isTakeoffTrigger && heli->isFinalTrigger);
  EXPECT_EQ(log->Count("Heli Trigger Enter"), 2) << "the approach zone, then the boarding zone";
  EXPECT_FALSE(Player()->thisControl->isEnabled);

  // The orbit: above and behind the escape point, looking at him, circling.
  EXPECT_TRUE(cam->isLookAtEnabled);
  EXPECT_FALSE(cam->isFollowEnabled);
  EXPECT_FALSE(cam->isHeliCamEnabled);
  EXPECT_NEAR(cam->transform().position().y, escapePoint.y + 5.25f, 0.05f);
  const eng::Vector3 look = (escapePoint + eng::Vector3{0, 0.95f, 0} - cam->transform().position()).Normalized();
  EXPECT_GT(eng::Vector3::Dot(cam->transform().forward(), look), 0.999f) << "it looks at him";
  const eng::Vector3 orbitStart = cam->transform().position();

  // The helicopter rises; past a height of 5 the camera rides it, looking down at the escape point.
  ASSERT_TRUE(Until([&] { return cam->isHeliCamEnabled; }, Seconds(2))) << "the helicopter view";
  EXPECT_GT(heli->transform().position().y, 5.f);
  EXPECT_FALSE(cam->isLookAtEnabled);
  EXPECT_GT(FlatDistance(cam->transform().position(), orbitStart), 0.01f) << "the orbit moved the camera";
  EXPECT_EQ(cam->transform().parent(), &heli->transform());
  // The switch frame's last orbit step still moves it a fraction of a degree off its seat.
  const eng::Vector3 seat = cam->transform().localPosition();
  EXPECT_NEAR((seat - eng::Vector3{-1.5f, 0, 1.25f}).Magnitude(), 0, 0.05f);
  Frames(Seconds(0.5f));
  EXPECT_NEAR((cam->transform().localPosition() - seat).Magnitude(), 0, 1e-4f) << "it rides the helicopter";
  EXPECT_GT(eng::Vector3::Dot(cam->transform().forward(), (escapePoint - cam->transform().position()).Normalized()),
            0.999f);

  // Two seconds after the escape: the win, and the next level stored.
  ASSERT_TRUE(Until([] { return GameOverShown(true); }, Seconds(3))) << "the win";
  EXPECT_NEAR(frame - escaped, 2 * kFps, 2) << "two seconds after the escape";
  EXPECT_EQ(Player()->reportedOutcome(), std::optional<bool>(true));
  EXPECT_EQ(game::LocalDataManager::Instance()->PlayerLevel(), 1);
  EXPECT_EQ(game->engine().app().settings().GetInt("com.velmor.brackwin.playerLevel", -1), 1) << "stored at once";
  EXPECT_TRUE(offers.empty());
  EXPECT_TRUE(crashes.empty());

  // The followers that had not seen him are still waiting; nobody celebrates who never chased.
  for (game::AICharacterControl* ai : Crowd(game::AIType::Follower)) EXPECT_TRUE(ai->waitForTargetInRange);
  EXPECT_FALSE(bystanders.empty());
  EXPECT_LT(bystanderMove, 1e-3f) << "bystanders stand where the level put them";
  EXPECT_EQ(bystanderLeftIdle, "");
}

}  // namespace
}  // namespace scenarios

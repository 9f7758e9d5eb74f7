// The win's view from outside, on every shipped level: the reference bot carries her to the
// helicopter, and on every frame from the escape to the game-over screen (the orbit about the
// escape point, then the ride on the rising helicopter) the camera stands clear of the
// helicopter's parts by more than its near distance, so no frame is drawn from inside the cabin,
// the tail or the rotor.
#include <gtest/gtest.h>

#include <limits>

#include "eng/render/Camera.h"
#include "eng/settings/StoredSettings.h"
#include "game/bot/ReferenceBot.h"
#include "game/camera/CameraManager.h"
#include "game/characters/PlayerControl.h"
#include "game/level/LevelManager.h"
#include "game/props/EscapeHelicopter.h"
#include "game/screens/GameOverScreen.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/TestEngine.h"

namespace {

class EscapeView : public testing::TestWithParam<int> {};

TEST_P(EscapeView, TheCameraStaysOutsideTheHelicopter) {
  eng::Log::SetEcho(false);
  const int level = GetParam();
  testing_support::TempDir data;
  {
    testing_support::GameHarness first(data.Path());
    ASSERT_TRUE(first.BootToMenu());
    first.engine().app().settings().SetInt("com.velmor.brackwin.playerLevel", level);
    first.Quit();
  }
  testing_support::GameHarness game(data.Path());
  ASSERT_TRUE(game.BootToMenu());
  auto& bot =
      eng::GameObject::Create("Bot", &game.engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
  bot.runsWanted = 1;
  bot.takeContinue = false;

  int escapeFrames = 0;
  int orbitFrames = 0;
  bool rodeTheHelicopter = false;
  float closest = std::numeric_limits<float>::infinity();
  int closestFrame = -1;
  float heliHeightThen = 0;
  auto escaped = [] {
    game::LevelManager* l = game::LevelManager::Instance();
    game::PlayerControl* p = l ? l->playerControl.get() : nullptr;
    return p && p->isEscaped;
  };
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (!bot.runs.empty()) return true;
        if (!escaped()) return false;
        game::CameraManager* cam = game::CameraManager::Instance();
        game::LevelManager* l = game::LevelManager::Instance();
        game::EscapeHelicopter* heli = l && l->propParent ? game::EscapeHelicopter::FindUnder(*l->propParent) : nullptr;
        if (!cam || !heli) return false;
        const float clear = heli->BodyClearance(cam->transform().position());
        if (clear < closest) {
          closest = clear;
          closestFrame = escapeFrames;
          heliHeightThen = heli->transform().position().y;
        }
        rodeTheHelicopter = rodeTheHelicopter || cam->isHeliCamEnabled;
        if (cam->isLookAtEnabled) ++orbitFrames;
        ++escapeFrames;
        return false;
      },
      60 * 120))
      << "level " << level + 1 << " never ended";
  ASSERT_TRUE(bot.runs[0].won) << "level " << level + 1;
  EXPECT_GT(escapeFrames, 100) << "the escape view runs until the game-over screen";
  EXPECT_TRUE(rodeTheHelicopter) << "the view switched to the helicopter";
  const float nearDistance = eng::Camera::main() ? eng::Camera::main()->nearClipPlane() : 0.3f;
  EXPECT_GT(closest, nearDistance) << "level " << level + 1 << ": " << closest << " m from the helicopter "
                                   << closestFrame << " frames after the escape, the helicopter at a height of "
                                   << heliHeightThen;
  EXPECT_GT(orbitFrames, 0) << "the orbit about the escape point comes first";
  RecordProperty("closest_cm", static_cast<int>(closest * 100));
  RecordProperty("orbit_frames", orbitFrames);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EscapeView, testing::Range(0, 12),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param + 1); });

}  // namespace

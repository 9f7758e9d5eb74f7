// What a run sounds like, played in the real game: steps that follow his pace, the helicopter's
// rotor turning from the start, and the win's tune on the game-over screen.
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "game/audio/Footsteps.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

struct SoundScenario : ScenarioGame {};

TEST_F(SoundScenario, StepsFollowHisPaceTheRotorTurnsAndAWinPlaysItsTune) {
  ASSERT_TRUE(PlayLevel(2));
  game::Footsteps* steps = Player()->gameObject().GetComponent<game::Footsteps>();
  ASSERT_TRUE(steps);
  ASSERT_FALSE(steps->clips.empty());

  eng::AudioSource* rotor = Heli()->gameObject().GetComponent<eng::AudioSource>();
  ASSERT_TRUE(rotor);
  Frames(2);
  EXPECT_TRUE(rotor->isPlaying()) << "the rotor turns while he is still far off";
  EXPECT_TRUE(rotor->loop());
  EXPECT_EQ(rotor->spatialBlend(), 1.f) << "positional: it grows as he nears it";

  Frames(Seconds(1));
  EXPECT_EQ(steps->steps(), 0) << "no steps while he stands";
  // Level 2 is won by holding the stick forward: a walk to her, then a run with her.
  eng::VirtualAxes::Set("PlayerVertical", 1, kStick);
  const int walkFrom = steps->steps();
  Frames(Seconds(2));
  const int walkSteps = steps->steps() - walkFrom;
  ASSERT_TRUE(Until([] { return Player()->isPickedUp && Player()->isLiftComplete(); }, Seconds(10)));
  Frames(Seconds(0.5f));
  const int runFrom = steps->steps();
  Frames(Seconds(2));
  const int runSteps = steps->steps() - runFrom;
  EXPECT_GE(walkSteps, 2) << "a walk has its steps";
  EXPECT_GT(runSteps, walkSteps) << "a run with her has quicker steps";
  EXPECT_LE(runSteps, 12) << "a few steps a second, not a buzz";

  ASSERT_TRUE(Until([] { return GameOverShown(true); }, Seconds(30))) << "holding forward wins level 2";
  LetGo();
  bool tune = false;
  for (eng::AudioSource* s : game->engine().FindObjectsOfType<eng::AudioSource>())
    tune = tune || (s->clip() && s->clip()->name() == "WinJingle" && s->isPlaying());
  EXPECT_TRUE(tune) << "the win's tune plays over the game-over screen";
}

}  // namespace
}  // namespace scenarios

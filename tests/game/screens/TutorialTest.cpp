// The first-level tutorial in the real game: its three steps, each ended by its button, its
// time-out or the player's grab and run, and what a crash or "Back" does to it. The player's
// turn and pick-up reach the tutorial through the player's hooks, called here as the player
// calls them; the crash goes through the player itself.
#include <gtest/gtest.h>

#include "eng/input/Keyboard.h"
#include "eng/settings/StoredSettings.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/HandUIMove.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/TutorialScreen.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

struct TutorialTest : ScreensGame {
  static game::TutorialManager& Tut() { return *game::TutorialManager::Instance(); }
  static game::TutorialScreen* Screen() { return game::TutorialScreen::Instance(); }
  // Step k is the one on view.
  static bool StepShown(int k) {
    game::TutorialScreen* s = Screen();
    if (!Shown(s)) return false;
    // Steps count from 1 and states from 0: for k = 2, states[1] must be active and the others
    // inactive, so two cards up together fail too.
    for (size_t i = 0; i < s->states.size(); ++i)
      if (s->states[i]->tutObject->activeSelf() != (static_cast<int>(i) + 1 == k)) return false;
    return true;
  }
  static bool Blocked() { return Screen()->inputBlocker->activeInHierarchy(); }
  // Falls back to -1, which matches no expected step, so a value that was not written shows as a
  // mismatch.
  int Stored() {
    game::LocalDataManager* data = game::LocalDataManager::Instance();
    return engine().app().settings().GetInt(data->appIdentifier + game::LocalDataManager::kTutorialState, -1);
  }
  static void PlayerTurnsToGrab() { game::PlayerControl::hooks.setNextTutorials(); }
  static void PickUpCompletes() { game::PlayerControl::hooks.setCurrTutorials(); }

  // Plays level 1 up to step 2 on view, step 1 ended by its button. Step 1's own time-out would
  // advance the tutorial once more later on (its own test shows that); these runs go without it.
  void ToStepTwo() {
    PlayFromMenu();
    Screen()->states[0]->tutTime = 0;
    ASSERT_TRUE(Until([] { return StepShown(1) && Accepting(Screen()); }, 2)) << "step 1 comes after a second";
    ASSERT_TRUE(Click("GotIt")) << "step 1's button takes the tap";
    ASSERT_TRUE(Until([] { return StepShown(2); }, 1)) << "step 2 follows";
  }
};

TEST_F(TutorialTest, OnlyTheFirstLevelRunsItAndAlwaysFromStepOne) {
  struct Case {
    int level;
    int stateBefore;
    bool active;
    int stateAfter;
  };
  for (Case c :
       {Case{0, 0, true, 1}, Case{0, 3, true, 1}, Case{0, 7, true, 1}, Case{1, 2, false, 2}, Case{11, 0, false, 0}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " from state " + std::to_string(c.stateBefore));
    Tut().CancelInvoke();
    game::GlobalClass::isTutorialActive = !c.active;
    Tut().currState = c.stateBefore;
    Tut().InitTutorialManager(c.level);
    EXPECT_EQ(game::GlobalClass::isTutorialActive, c.active);
    EXPECT_EQ(Tut().currState, c.stateAfter);
    EXPECT_EQ(Tut().IsInvoking(game::TutorialManager::kSetCurrTutorials), c.active) << "the first step is on its way";
  }
}

TEST_F(TutorialTest, TheThreeStepsFollowTheButtonTheGrabAndTheTimeOut) {
  PlayFromMenu();
  Screen()->states[0]->tutTime = 0;  // ended by its button alone (the time-out's second advance has its own test)
  EXPECT_TRUE(game::GlobalClass::isTutorialActive);
  ASSERT_TRUE(Until([] { return StepShown(1); }, 1.2f)) << "step 1 a second after the start";
  EXPECT_TRUE(Blocked()) << "step 1 waits for its button";
  ASSERT_TRUE(Until([] { return Accepting(Screen()); }, 0.5f));
  ASSERT_TRUE(Click("GotIt"));
  EXPECT_FALSE(Shown(Screen()) && Screen()->states[0]->tutObject->activeSelf())
      << "ended by its button: hidden at once";
  EXPECT_EQ(Tut().currState, 2);
  EXPECT_EQ(Stored(), 2) << "each advance is stored";
  Seconds(0.7f);
  EXPECT_FALSE(StepShown(2)) << "step 2 comes 0.75 s later";
  Seconds(0.1f);
  ASSERT_TRUE(StepShown(2));
  EXPECT_FALSE(Blocked()) << "step 2 lets the player run";

  PlayerTurnsToGrab();
  EXPECT_EQ(Tut().currState, 3);
  EXPECT_EQ(Stored(), 3);
  Seconds(1.5f);
  EXPECT_TRUE(StepShown(2)) << "ended by the turn, step 2 stays until the pick-up";
  PickUpCompletes();
  ASSERT_TRUE(StepShown(3));

  const float timeOut = Screen()->states[2]->tutTime;
  ASSERT_GT(timeOut, 0.f) << "step 3 ends by itself";
  Seconds(timeOut - 0.1f);
  EXPECT_EQ(Tut().currState, 3);
  ASSERT_TRUE(Until([] { return Tut().currState == 4; }, 0.2f)) << "the time-out ends step 3";
  EXPECT_TRUE(StepShown(3)) << "ended by its time-out, the step stays up";
  Seconds(0.7f);
  EXPECT_TRUE(game::GlobalClass::isTutorialActive);
  Seconds(0.1f);
  EXPECT_FALSE(game::GlobalClass::isTutorialActive) << "0.75 s after step 3 the tutorial is over";
  EXPECT_FALSE(Shown(Screen()));
  EXPECT_EQ(Stored(), 4);
}

TEST_F(TutorialTest, ACrashDuringStepThreeEndsTheTutorialTwoAndThreeQuarterSecondsLater) {
  ToStepTwo();
  PlayerTurnsToGrab();
  PickUpCompletes();
  ASSERT_TRUE(StepShown(3));
  Player()->OnCrash();
  // Counted from the crash, the checks fall at 1.9, 2.1, 2.7 and 2.8 s, on either side of the
  // advance at 2 s and the end 0.75 s later. They need step 3's time-out to be longer than 2.1 s,
  // or it would advance the state first.
  Seconds(1.9f);
  EXPECT_EQ(Tut().currState, 3) << "the player's outcome step comes 2 s after the crash";
  Seconds(0.2f);
  EXPECT_EQ(Tut().currState, 4);
  Seconds(0.6f);
  EXPECT_TRUE(game::GlobalClass::isTutorialActive);
  Seconds(0.1f);
  EXPECT_FALSE(game::GlobalClass::isTutorialActive) << "over at 2.75 s";
  EXPECT_FALSE(Shown(Screen()));
  EXPECT_TRUE(OfferShown()) << "the continue offer is not covered";
  // Step 3's time-out is not withdrawn: it still advances once, and nothing is shown.
  Seconds(Screen()->states[2]->tutTime);
  // The time-out has run since the pick-up, before the crash, so one more full tutTime is sure to
  // cover it; the state goes from 4 to 5.
  EXPECT_EQ(Tut().currState, 5);
  EXPECT_FALSE(Shown(Screen()));
}

TEST_F(TutorialTest, BackHidesTheStepButTheTutorialRunsOn) {
  ToStepTwo();
  // The handler is called directly with a new object named "Back", so no such button has to be
  // found on the card.
  Screen()->ButtonClick(eng::GameObject::Create("Back"));
  game->Frames(1);
  EXPECT_FALSE(Shown(Screen()));
  EXPECT_TRUE(game::GlobalClass::isTutorialActive);
  EXPECT_EQ(Tut().currState, 2);
  PlayerTurnsToGrab();
  PickUpCompletes();
  EXPECT_TRUE(StepShown(3)) << "the next step opens the screen again";
}

TEST_F(TutorialTest, AStepEndedByItsButtonIsAdvancedAgainByItsTimeOut) {
  PlayFromMenu();
  // Set before step 1 appears, a second after the start. Three seconds leave room to tap the
  // button and see step 2 while the old time-out is still pending.
  Screen()->states[0]->tutTime = 3;
  ASSERT_TRUE(Until([] { return StepShown(1) && Accepting(Screen()); }, 2));
  ASSERT_TRUE(Click("GotIt"));
  ASSERT_TRUE(Until([] { return StepShown(2); }, 1));
  EXPECT_EQ(Tut().currState, 2);
  ASSERT_TRUE(Until([] { return Tut().currState == 3; }, 3)) << "the old time-out fires";
  EXPECT_EQ(Stored(), 3);
  EXPECT_TRUE(StepShown(2)) << "step 2 waits for the pick-up";
  // No turn is signalled here: the time-out has already moved the state to 3, and the pick-up
  // shows the card for that state.
  PickUpCompletes();
  EXPECT_TRUE(StepShown(3));
}

TEST_F(TutorialTest, ARunEndedOnStepTwoTakesTheCardsAwayWithTheHeadsUpScreen) {
  ToStepTwo();
  Player()->OnCrash();
  ASSERT_TRUE(Until([] { return OfferShown(); }, 3));
  ASSERT_TRUE(Until([this] { return GameOverShown(false); }, 8)) << "the offer runs out";
  game->Frames(2);
  EXPECT_FALSE(Shown(Screen())) << "no card over the game-over screen";
  // Unlike a crash on step 3, one on step 2 does not end the tutorial; just its card goes.
  EXPECT_TRUE(game::GlobalClass::isTutorialActive) << "the tutorial itself is left as it was";
}

TEST_F(TutorialTest, TheRecordingHandsCaptionsWrapAndKeysWaitWhileItIsHidden) {
  eng::GameObject& root = eng::GameObject::Create("Hand");
  eng::GameObject& content = eng::GameObject::Create("HandContent", root.transform());
  game::HandUIMove& hand = root.AddComponent<game::HandUIMove>();
  for (const char* name : {"Caption0", "Caption1", "Caption2"})
    hand.textObject.emplace_back(eng::GameObject::Create(name, content.transform()));
  auto shown = [&] {
    // Gives the index of the single active caption, -1 for none and -2 for two or more, so
    // overlapping captions cannot pass as one.
    int which = -1;
    for (size_t i = 0; i < hand.textObject.size(); ++i)
      if (hand.textObject[i]->activeSelf()) which = which == -1 ? static_cast<int>(i) : -2;
    return which;
  };
  auto key = [&](eng::Key k) {
    eng::Keyboard::Tap(k);
    game->Frames(1);
  };
  game->Frames(1);
  EXPECT_FALSE(content.activeSelf()) << "hidden until Q";
  key(eng::Key::D);
  EXPECT_EQ(hand.textIndex, 0) << "keys wait while it is hidden";
  key(eng::Key::Q);
  EXPECT_TRUE(content.activeSelf());
  EXPECT_EQ(shown(), 0);
  key(eng::Key::A);
  EXPECT_EQ(shown(), 2) << "A before the first shows the last";
  key(eng::Key::D);
  EXPECT_EQ(shown(), 0) << "D past the last shows the first";
  // S hides the captions without losing the place, which is why W can bring back caption 0.
  key(eng::Key::S);
  EXPECT_EQ(shown(), -1) << "S hides every caption";
  key(eng::Key::W);
  EXPECT_EQ(shown(), 0) << "W brings the current one back";
  key(eng::Key::Q);
  EXPECT_FALSE(content.activeSelf());
  key(eng::Key::D);
  EXPECT_EQ(hand.textIndex, 0);
}

// Step 1 goes by itself for a player who just drags; the cards stand high, ahead of the runner
// and clear of the chase behind him, and step aside while the continue offer shows; the
// recording hand is off until Q.
TEST_F(TutorialTest, StepOneTimesOutTheCardsStandHighAndStepAsideForTheOffer) {
  PlayFromMenu();
  ASSERT_TRUE(Until([] { return StepShown(1); }, 1.2f));
  const float timeOut = Screen()->states[0]->tutTime;
  EXPECT_GT(timeOut, 0.f) << "step 1 ends by itself too";
  ASSERT_TRUE(Until([] { return StepShown(2); }, timeOut + 1.f)) << "step 2 follows without the button";
  EXPECT_FALSE(Blocked());

  const float height = static_cast<float>(engine().screenHeight());
  for (auto& state : Screen()->states) {
    eng::Transform& card = *state->transform().GetChild(0);
    const eng::Rect r = eng::RectTransform::FrameOf(card).ScreenRect();
    EXPECT_GT(r.y, height * 0.55f) << state->gameObject().name() << ": above the runner, clear of the chase behind him";
    EXPECT_LT(r.y + r.height, height * 0.8f) << state->gameObject().name() << ": under the heads-up bar";
  }

  game::HandUIMove* hand = Screen()->gameObject().GetComponentInChildren<game::HandUIMove>(true);
  ASSERT_TRUE(hand);
  EXPECT_FALSE(hand->isEnabled) << "the recording hand is off in the shipped game";
  EXPECT_FALSE(hand->screenBaseObj && hand->screenBaseObj->activeInHierarchy());

  Player()->OnCrash();
  ASSERT_TRUE(Until([] { return OfferShown(); }, 3));
  game->Frames(1);
  EXPECT_FALSE(Screen()->states[1]->tutObject->activeSelf()) << "no card sticks out around the offer";
  eng::Ads::SetAnswer(eng::AdAnswer::Grant);
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return !OfferShown(); }, 3));
  game->Frames(1);
  EXPECT_TRUE(StepShown(2)) << "back after the continue";
}

// A runner who grabs her while the first card is still up (it then goes by itself) never sees the
// grab card: the run card follows the first.
TEST_F(TutorialTest, AGrabBeforeTheGrabCardSkipsItForTheRunCard) {
  PlayFromMenu();
  ASSERT_TRUE(Until([] { return StepShown(1); }, 1.2f));
  game::LevelManager* level = game::LevelManager::Instance();
  ASSERT_TRUE(level && level->girlControl);
  // He comes up to her from the front of the course, the way he runs.
  Player()->transform().SetPosition(level->girlControl->transform().position() - eng::Vector3{0, 0, 0.6f});
  ASSERT_TRUE(Until([] { return Player()->isPickedUp && Player()->isLiftComplete(); }, 4)) << "he lifts her";
  bool grabCardSeen = false;
  ASSERT_TRUE(Until(
      [&] {
        grabCardSeen = grabCardSeen || StepShown(2);
        return StepShown(3);
      },
      Screen()->states[0]->tutTime + 1.f))
      << "the run card comes after the first";
  EXPECT_FALSE(grabCardSeen);
  EXPECT_EQ(Tut().currState, 3);
}

}  // namespace
}  // namespace screens_test

// The animator's playing state: parameters, triggers, transitions, events and root travel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/animation/AnimatorRuntime.h"
#include "eng/core/Log.h"

using namespace eng;

namespace {

// Sixty steps to the second, so the frame counts in these tests convert directly: 0.25 s is frame
// 15 and the 0.2 s blend is 12 frames.
constexpr float kFrame = 1.f / 60.f;
// Parameters can be reached by hash or by name, and the tests mix the two on purpose-built calls:
// either form must find the same parameter.
constexpr int kForward = AnimatorHash("Forward");
constexpr int kLiftGirl = AnimatorHash("LiftGirl");

// A character's controller in miniature: a looping locomotion state with a footstep, a one-shot
// lift with a start marker and the two lift events, and a carrying layer that starts weightless.
std::shared_ptr<const AnimatorController> CharacterController() {
  // Each builder call applies to whatever was opened last: Clip, RootMotion and Event to the
  // latest state, When, Blend and ExitTime to the latest transition, and State to the latest
  // layer. Moving a line can therefore attach it to something else. The first state named in a
  // layer is the one it starts in.
  return AnimatorControllerBuilder("Character")
      .Float("Forward")
      .Float("Turn")
      .Bool("OnGround", true)
      .Trigger("LiftGirl")
      .Int("Idle")
      .Layer("Base")
      .State("Grounded")
      .Clip("Locomotion", 1.f)
      .RootMotion(2.f, "Forward")
      .RootTurn(90.f, "Turn")
      .Event(0.25f, "FootL")
      .State("Lift")
      .Clip("LiftGirl", 2.f, false)
      .Event(0.f, "LiftStart")
      .Event(1.f, "PickGirlTrigger")
      .Event(2.f, "PickGirlComplete")
      .Transition("Grounded", "Lift")
      .When("LiftGirl")
      .Blend(0.2f)
      .Transition("Lift", "Grounded")
      .ExitTime(1)
      .Blend(0.25f)
      .Layer("Carry", 0)
      .State("Hold")
      .Clip("Hold", 0.5f)
      .Event(0.1f, "Grip")
      .Build();
}

// Gives the events of the latest Update alone, in firing order, since each Update starts a new
// list.
std::vector<std::string> Names(const AnimatorRuntime& a) {
  std::vector<std::string> out;
  for (const FiredAnimationEvent& e : a.firedEvents()) out.push_back(e.event->name);
  return out;
}

// Steps frame by frame, recording the frame index (1-based) of every event.
std::vector<std::pair<int, std::string>> RunFrames(AnimatorRuntime& a, int frames) {
  // Events are collected after every step because the next Update replaces them. The frame index
  // starts again at 1 on each call, so it does not count frames run earlier.
  std::vector<std::pair<int, std::string>> out;
  for (int f = 1; f <= frames; ++f) {
    a.Update(kFrame);
    for (const std::string& n : Names(a)) out.emplace_back(f, n);
  }
  return out;
}

// Every test gets a new runtime in its default states. Echo is switched off for the duration and
// put back on afterwards, so that the setting does not leak into other tests.
struct AnimatorRuntimeTest : ::testing::Test {
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  AnimatorRuntime anim{CharacterController()};
};

}  // namespace

TEST_F(AnimatorRuntimeTest, StartsInDefaultsAndDefaultStates) {
  EXPECT_TRUE(anim.GetBool("OnGround")) << "bool default";
  EXPECT_EQ(anim.GetFloat(kForward), 0.f);
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Grounded"));
  EXPECT_TRUE(anim.GetCurrentStateInfo(1).IsName("Hold"));
  EXPECT_EQ(anim.GetLayerIndex("Carry"), 1);
  EXPECT_EQ(anim.GetLayerWeight(0), 1.f);
  EXPECT_EQ(anim.GetLayerWeight(1), 0.f) << "the carrying layer starts weightless";
}

TEST_F(AnimatorRuntimeTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  anim.SetTrigger(kLiftGirl);
  anim.SetTrigger(kLiftGirl);  // setting twice is still one lift
  anim.Update(kFrame);
  ASSERT_TRUE(anim.IsInTransition(0));
  // A trigger reads as a bool that is true while it waits to be used.
  EXPECT_FALSE(anim.GetBool(kLiftGirl)) << "taking the transition clears its trigger";
  // Three seconds cover the 2 s lift, whose exit time is its end, and the 0.25 s blend back.
  RunFrames(anim, 60 * 3);  // the lift plays out and blends back to locomotion
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Grounded"));
  RunFrames(anim, 60);
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Grounded")) << "a consumed trigger does not lift again";
}

TEST_F(AnimatorRuntimeTest, TriggerWaitsUntilATransitionCanUseIt) {
  anim.SetTrigger(kLiftGirl);
  anim.Update(kFrame);
  // Half a second outlasts the 0.2 s blend, so the lift is the current state and no longer merely
  // the next one.
  RunFrames(anim, 30);
  ASSERT_TRUE(anim.GetCurrentStateInfo(0).IsName("Lift"));
  anim.SetTrigger(kLiftGirl);  // nothing leaves the lift on this trigger
  // The lift is now about 0.8 s in, well before its exit at 2 s, so the base layer has no
  // transition it could take.
  RunFrames(anim, 20);
  EXPECT_TRUE(anim.GetBool(kLiftGirl)) << "still set while no transition tests it";
  anim.ResetTrigger(kLiftGirl);
  // Long enough to return to Grounded, but too short for a second lift to finish. Had the trigger
  // survived the reset, the state found here would be Lift.
  RunFrames(anim, 60 * 3);
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Grounded")) << "a reset trigger is gone";
}

TEST_F(AnimatorRuntimeTest, DampedFloatApproachesLikeACriticallyDampedSpring) {
  std::vector<float> values;
  for (int f = 0; f < 60; ++f) {
    // Damping advances by the time passed in here, so no Update is needed for the value to move.
    anim.SetFloat(kForward, 1.f, 0.1f, kFrame);
    values.push_back(anim.GetFloat(kForward));
  }
  for (size_t i = 1; i < values.size(); ++i) {
    EXPECT_GE(values[i], values[i - 1]) << "never turns back, at frame " << i;
    EXPECT_LE(values[i], 1.f) << "never overshoots, at frame " << i;
  }
  // A critically damped approach covers 1 - (1 + 2) e^-2 of the way in one damp time.
  EXPECT_NEAR(values[5], 0.594f, 0.03f) << "after 0.1 s";
  // The same formula at five damp times gives 1 - (1 + 10) e^-10, about 0.9995, so the bound
  // leaves plenty of room.
  EXPECT_GT(values[29], 0.99f) << "settled after 0.5 s";
  anim.SetFloat(kForward, 0.f);
  EXPECT_EQ(anim.GetFloat(kForward), 0.f) << "an outright set is exact at once";
  anim.SetFloat(kForward, 1.f, 0.1f, kFrame);
  EXPECT_LT(anim.GetFloat(kForward), values[0] + 1e-4f) << "and damping restarts from rest";
}

TEST_F(AnimatorRuntimeTest, LoopingEventFiresOncePerLoopOnItsFrame) {
  // 150 frames are 2.5 s and cross the footstep at 0.25, 1.25 and 2.25 s.
  auto events = RunFrames(anim, 150);
  std::vector<std::pair<int, std::string>> expected = {{15, "FootL"}, {75, "FootL"}, {135, "FootL"}};
  EXPECT_EQ(events, expected) << "0.25 s into each one-second loop, on frame 15 + 60k";
}

TEST_F(AnimatorRuntimeTest, LargeStepFiresEachEventOnceInClipOrder) {
  // This step passes 0.25, 1.25, 2.25 and 3.25 s, yet an event is reported at most once per Update
  // however many loops the step spans.
  anim.Update(3.7f);
  EXPECT_EQ(Names(anim), std::vector<std::string>{"FootL"}) << "three loops crossed, one footstep";
  anim.Play("Lift");
  // The step runs far past the 2 s clip. All three markers fire in clip order, including those at
  // its very start and end, and the exit time then begins the way back to Grounded.
  anim.Update(5.f);
  EXPECT_EQ(Names(anim), (std::vector<std::string>{"LiftStart", "PickGirlTrigger", "PickGirlComplete"}));
  anim.Update(5.f);
  EXPECT_EQ(Names(anim), std::vector<std::string>{"FootL"})
      << "only the locomotion blending back in fires; the finished lift fires nothing more";
}

TEST_F(AnimatorRuntimeTest, EventAtTimeZeroFiresWhenTheStateStarts) {
  anim.SetTrigger(kLiftGirl);
  // A transition is taken at the end of a step, after time has advanced, so the lift is still at
  // time zero and has not played yet.
  anim.Update(kFrame);  // takes the transition
  EXPECT_TRUE(Names(anim).empty());
  anim.Update(kFrame);
  EXPECT_EQ(Names(anim), std::vector<std::string>{"LiftStart"}) << "first step of the lift";
  anim.Update(kFrame);
  EXPECT_TRUE(Names(anim).empty()) << "only once";

  // The start point is normalised: 0.5 of a 2 s clip is 1 s. A marker exactly at the start point
  // counts, while LiftStart at zero lies behind it and is skipped.
  anim.Play("Lift", 0, 0.5f);  // one second in: the marker at one second is the start
  anim.Update(0);
  EXPECT_EQ(Names(anim), std::vector<std::string>{"PickGirlTrigger"}) << "a zero step still starts the state";
}

TEST_F(AnimatorRuntimeTest, TransitionBlendsOverItsDuration) {
  // Puts locomotion in the middle of its loop, so the blend does not begin with both clips at
  // zero.
  anim.Update(0.5f);
  anim.SetTrigger(kLiftGirl);
  anim.Update(kFrame);
  ASSERT_TRUE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetNextStateInfo(0).IsName("Lift"));
  float last = anim.GetAnimatorTransitionInfo(0).progress;
  // The blend lasts 12 frames counted from the step after the one that took the transition. These
  // 11 must leave it running, and the single Update after the loop completes it.
  for (int f = 0; f < 11; ++f) {
    anim.Update(kFrame);
    ASSERT_TRUE(anim.IsInTransition(0)) << "0.2 s blend still running at frame " << f;
    float p = anim.GetAnimatorTransitionInfo(0).progress;
    EXPECT_GT(p, last);
    last = p;
    EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Grounded")) << "the source stays current while blending";
  }
  anim.Update(kFrame);
  EXPECT_FALSE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Lift"));
  // The incoming state's clock runs during the blend: 0.2 s of a 2 s clip is 0.1.
  EXPECT_NEAR(anim.GetCurrentStateInfo(0).normalizedTime, 0.2f / 2.f, 1e-3f) << "the lift played during the blend";
}

TEST_F(AnimatorRuntimeTest, ExitTimeEndsAOneShotAndItsLastEventStillFires) {
  anim.Play("Lift");
  // The clip ends on frame 120, and one more frame is run. Grounded's first footstep is 0.25 s
  // away, so the lift's last event must still be the latest in the list.
  auto events = RunFrames(anim, 121);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<int, std::string>{120, "PickGirlComplete"})) << "at 2 s, the clip's end";
  EXPECT_TRUE(anim.IsInTransition(0)) << "exit time 1 starts the way back at the end";
  EXPECT_TRUE(anim.GetNextStateInfo(0).IsName("Grounded"));
}

TEST_F(AnimatorRuntimeTest, ExitTimeBelowOneOnALoopWaitsForThatPointOfALoop) {
  // Without a Layer call the states go on layer 0. With no Blend given, the change completes
  // within the Update that takes it, which is why B is already current at the end.
  auto c = AnimatorControllerBuilder("Loop")
               .Bool("Go")
               .State("A")
               .Clip("A", 1.f)
               .State("B")
               .Transition("A", "B")
               .When("Go")
               .ExitTime(0.5f)
               .Build();
  AnimatorRuntime a(c);
  // At 0.7 the halfway point of the first loop has passed. An exit time below one is tested as a
  // crossing in each loop, so setting Go now has to wait for 1.5 and not act at once.
  a.Update(0.7f);
  a.SetBool("Go", true);
  a.Update(0.5f);  // to 1.2: the half of this loop is still ahead
  EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("A"));
  a.Update(0.4f);  // crosses 1.5
  EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("B"));
}

TEST_F(AnimatorRuntimeTest, SpeedsScaleTimeAndRootTravel) {
  anim.SetFloat(kForward, 0.5f);
  anim.SetFloat("Turn", -1.f);
  anim.Update(0.1f);
  EXPECT_NEAR(anim.rootMotion().forward, 2.f * 0.5f * 0.1f, 1e-6f) << "speed x forward amount x time";
  // 90 degrees a second x -1 x 0.1 s.
  EXPECT_NEAR(anim.rootMotion().turnDegrees, -9.f, 1e-5f);
  anim.SetSpeed(1.3f);
  anim.Update(0.1f);
  // Root motion is what the latest Update produced, not a running total: 0.1 s at speed 1.3 is
  // 0.13 s of travel, giving 0.13 and not 0.23.
  EXPECT_NEAR(anim.rootMotion().forward, 2.f * 0.5f * 0.13f, 1e-6f) << "playback speed moves the root faster";
  // The clip's clock does add up: 0.1 + 0.13 on a one-second clip.
  EXPECT_NEAR(anim.GetCurrentStateInfo(0).normalizedTime, 0.23f, 1e-5f);
  anim.SetSpeed(-1.f);
  EXPECT_EQ(anim.speed(), 0.f) << "animators do not play backwards";
}

TEST_F(AnimatorRuntimeTest, RootTravelBlendsOutWithTheTransition) {
  anim.SetFloat(kForward, 1.f);
  anim.SetTrigger(kLiftGirl);
  // The step that takes the transition still belongs wholly to Grounded, so it travels at full
  // speed.
  anim.Update(kFrame);
  float full = anim.rootMotion().forward;
  EXPECT_NEAR(full, 2.f * kFrame, 1e-6f);
  anim.Update(0.1f);  // halfway through the 0.2 s blend into a state without travel
  // The whole step is weighted by the blend as it stands at the step's end, 0.5, giving 0.1. An
  // average over the step would be 0.75 and give 0.15.
  EXPECT_NEAR(anim.rootMotion().forward, 0.5f * 2.f * 0.1f, 1e-5f);
  // Finishes the blend. The check waits for one more frame, which is played by the lift alone and
  // must travel exactly zero.
  anim.Update(0.2f);
  anim.Update(kFrame);
  EXPECT_EQ(anim.rootMotion().forward, 0.f);
}

TEST_F(AnimatorRuntimeTest, LayerWeightsClampAndGateEvents) {
  anim.SetLayerWeight(1, 2.f);
  EXPECT_EQ(anim.GetLayerWeight(1), 1.f);
  anim.SetLayerWeight(0, 0.f);
  EXPECT_EQ(anim.GetLayerWeight(0), 1.f) << "the first layer always weighs 1";
  anim.SetLayerWeight(1, 0.f);
  // The step passes Grip at 0.1 s but stops short of the footstep at 0.25 s, so an empty list is
  // down to the layer's weight.
  anim.Update(0.2f);
  EXPECT_TRUE(Names(anim).empty()) << "a weightless layer fires nothing";
  anim.SetLayerWeight(1, 1.f);
  anim.Update(0.4f);  // the carrying clip crosses 0.6, 0.1 into its second loop
  // The base layer goes from 0.2 to 0.6 s in this step and passes its footstep at 0.25 s.
  EXPECT_EQ(Names(anim), (std::vector<std::string>{"FootL", "Grip"})) << "layers in order";
}

TEST_F(AnimatorRuntimeTest, UnknownOrMismatchedParameterWarnsOnceAndChangesNothing) {
  LogCapture log;
  anim.SetFloat("Speed", 1.f);
  anim.SetFloat("Speed", 2.f);
  EXPECT_EQ(anim.GetFloat("Speed"), 0.f);
  anim.SetTrigger(AnimatorHash("Jumped"));
  // The name exists but is a bool, so this takes the mismatched-type path; "Speed" above takes the
  // unknown-name path.
  anim.SetFloat("OnGround", 0.f);
  anim.SetFloat("OnGround", 0.f);
  EXPECT_TRUE(anim.GetBool("OnGround")) << "a float write does not reach a bool";
  int speed = 0, onGround = 0, byHash = 0;
  for (const LogRecord& r : log.Records()) {
    EXPECT_EQ(r.level, LogLevel::Warning) << r.text;
    // Each find result adds 0 or 1, so these sums count the records that mention each parameter.
    speed += r.text.find("'Speed'") != std::string::npos;
    onGround += r.text.find("'OnGround'") != std::string::npos;
    // A hash that matches no parameter has no name to print, so its warning is recognised by the #
    // sign.
    byHash += r.text.find("#") != std::string::npos;
  }
  EXPECT_EQ(speed, 1) << "one warning for the unknown name, however often it is used";
  EXPECT_EQ(onGround, 1);
  EXPECT_EQ(byHash, 1);
}

namespace {
// One comparison to try: the integer is given to the runtime and tested against the threshold,
// which the builder takes as a float.
struct ConditionCase {
  const char* label;
  ConditionMode mode;
  float threshold;
  int intValue;
  bool expectTaken;
};
}  // namespace

TEST(AnimatorConditions, EachModeComparesAsDocumented) {
  // Each mode is tried on both sides of its boundary. Greater and Less are strict, so 2 against a
  // threshold of 2 passes neither.
  const ConditionCase cases[] = {
      {"greater, above", ConditionMode::Greater, 2, 3, true},
      {"greater, equal", ConditionMode::Greater, 2, 2, false},
      {"less, below", ConditionMode::Less, 2, 1, true},
      {"less, equal", ConditionMode::Less, 2, 2, false},
      {"equals, same", ConditionMode::Equals, 2, 2, true},
      {"equals, other", ConditionMode::Equals, 2, 3, false},
      {"not equal, other", ConditionMode::NotEqual, 2, 3, true},
      {"not equal, same", ConditionMode::NotEqual, 2, 2, false},
  };
  for (const ConditionCase& c : cases) {
    auto controller = AnimatorControllerBuilder("Cond")
                          .Int("Idle")
                          .Bool("Moving")
                          .State("A")
                          .State("B")
                          .Transition("A", "B")
                          .When("Idle", c.mode, c.threshold)
                          .WhenNot("Moving")
                          .Build();
    AnimatorRuntime a(controller);
    a.SetInteger("Idle", c.intValue);
    a.Update(kFrame);
    EXPECT_EQ(a.GetCurrentStateInfo(0).IsName("B"), c.expectTaken) << c.label;
    // The blocked run says something only where the comparison passes; elsewhere the runtime would
    // stay in A whatever Moving was.
    if (!c.expectTaken) continue;
    AnimatorRuntime blocked(controller);
    blocked.SetInteger("Idle", c.intValue);
    blocked.SetBool("Moving", true);
    blocked.Update(kFrame);
    EXPECT_TRUE(blocked.GetCurrentStateInfo(0).IsName("A")) << c.label << ": every condition must hold";
  }
}

TEST(AnimatorAnyState, TakesItFromAnyStateButRestartsOnlyWhenAllowed) {
  // Two ways into Dive from any state. Only the trigger's transition is given the self setting;
  // the one on Down is left at the default, which does not re-enter the state already playing.
  auto build = [](bool toSelf) {
    return AnimatorControllerBuilder("Any")
        .Trigger("Dive")
        .Bool("Down")
        .State("Run")
        .State("Dive")
        .Clip("Dive", 1.f, false)
        .TransitionFromAny("Dive")
        .When("Dive")
        .CanTransitionToSelf(toSelf)
        .TransitionFromAny("Dive")
        .When("Down")
        .Build();
  };
  AnimatorRuntime a(build(false));
  a.SetTrigger("Dive");
  // The dive is entered at the end of this step and so stands at zero. The next 0.5 s and the 0.1
  // s after it bring it to the 0.6 checked below.
  a.Update(0.5f);
  ASSERT_TRUE(a.GetCurrentStateInfo(0).IsName("Dive"));
  a.Update(0.5f);
  a.SetTrigger("Dive");
  a.SetBool("Down", true);
  a.Update(0.1f);
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-5f) << "no restart, by trigger or by bool";
  EXPECT_TRUE(a.GetBool("Dive")) << "an unused trigger is not consumed";

  AnimatorRuntime b(build(true));
  b.SetTrigger("Dive");
  b.Update(0.5f);
  b.Update(0.5f);
  b.SetTrigger("Dive");
  b.Update(0.1f);
  // The restart is again taken at the end of the step, so none of the 0.1 s counts towards the new
  // dive.
  EXPECT_NEAR(b.GetCurrentStateInfo(0).normalizedTime, 0.f, 1e-5f) << "restarted";
}

#ifndef NDEBUG
TEST(AnimatorControllerBuilderDeathTest, MisspeltNamesAreCaughtWhenBuilding) {
  // EXPECT_DEATH matches against what the dying process writes to stderr, so echo must be on for
  // the log text to be found there.
  Log::SetEcho(true);
  EXPECT_DEATH(AnimatorControllerBuilder("Bad")
                   .Trigger("LiftGirl")
                   .State("A")
                   .State("B")
                   .Transition("A", "B")
                   .When("LiftGrl")
                   .Build(),
               "unknown parameter 'LiftGrl'");
  // A transition may not point at a state that was never declared, even when it has no conditions.
  EXPECT_DEATH(AnimatorControllerBuilder("Bad").State("A").Transition("A", "Nowhere").Build(),
               "names a state that does not exist");
}
#endif

// The animator component in the frame loop: events reach the object's components by name, root
// motion moves the object or is handed to a component that takes it over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/core/Engine.h"

using namespace eng;

namespace {

std::shared_ptr<const AnimatorController> WalkerController() {
  return AnimatorControllerBuilder("Walker")
      .Float("Forward")
      .Trigger("LiftGirl")
      .State("Grounded")
      .Clip("Locomotion", 1.f)
      .RootMotion(2.f, "Forward")
      .State("Lift")
      .Clip("Lift", 1.f, false)
      .Event(0.5f, "PickGirlTrigger")
      .Event(1.f, "PickGirlComplete")
      .Event(1.f, "Unheard")
      .Transition("Grounded", "Lift")
      .When("LiftGirl")
      .Transition("Lift", "Grounded")
      .ExitTime(1)
      .Build();
}

// Receives the lift events by name and records the frame they came in.
class LiftListener : public Component {
 public:
  ENG_COMPONENT(LiftListener)
  ENG_METHODS()
  std::vector<std::pair<int64_t, std::string>> heard;
  // Makes the first event destroy the listener's own object while the animator is still delivering
  // that event.
  bool destroyOnTrigger = false;
  void PickGirlTrigger() {
    heard.emplace_back(Time::frameCount(), "PickGirlTrigger");
    // This comes after the recording, since the component goes away with its object and none of
    // its members may be touched afterwards.
    if (destroyOnTrigger) DestroyImmediate(&gameObject());
  }
  void PickGirlComplete() { heard.emplace_back(Time::frameCount(), "PickGirlComplete"); }
};
// The strings must match the event names in WalkerController exactly, because events find their
// receiver by name.
ENG_METHOD_TABLE(LiftListener, Component, Bind("PickGirlTrigger", &LiftListener::PickGirlTrigger),
                 Bind("PickGirlComplete", &LiftListener::PickGirlComplete))

// Takes root motion over, the way a character with a body does.
class BodyMover : public Component, public RootMotionHandler {
 public:
  // Deriving from RootMotionHandler is what takes the motion over. MoveWatcher overrides the same
  // OnAnimatorMove without that base, and its object is still moved by the animator.
  ENG_COMPONENT(BodyMover)
  Vector3 received;
  int calls = 0;
  void OnAnimatorMove() override {
    ++calls;
    // deltaPosition is the displacement of one frame, so the sum over the calls is the whole
    // distance handed over.
    received += gameObject().GetComponent<Animator>()->deltaPosition();
  }
};

// Listens to root motion without taking it over.
class MoveWatcher : public Component {
 public:
  ENG_COMPONENT(MoveWatcher)
  int calls = 0;
  void OnAnimatorMove() override { ++calls; }
};

// Pulls the trigger in its per-frame step, before the animation phase.
class TriggerPuller : public Component {
 public:
  ENG_COMPONENT(TriggerPuller)
  bool pull = false;
  void Update() override {
    if (pull) gameObject().GetComponent<Animator>()->SetTrigger("LiftGirl");
    // Cleared after one pull; left set, it would set the trigger again in each frame.
    pull = false;
  }
};

// The tests count on frames of 1/60 s under the default configuration, so 60 frames are one second
// of animation. Each test has its own engine and starts after one frame with the empty scene.
struct AnimatorFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }
  void TearDown() override { Log::SetEcho(true); }
  GameObject& Walker(Vector3 facingEuler = {}) {
    GameObject& go = GameObject::Create("Walker");
    go.transform().SetEulerAngles(facingEuler);
    go.AddComponent<Animator>(WalkerController());
    return go;
  }
};

}  // namespace

TEST_F(AnimatorFixture, RootMotionMovesTheObjectAlongItsFacing) {
  // A yaw of 90 degrees turns forward from +z to +x, so motion applied along the world axes
  // instead would show up in z.
  GameObject& go = Walker({0, 90, 0});
  Animator& anim = *go.GetComponent<Animator>();
  anim.SetFloat("Forward", 0.5f);
  engine.RunFrames(60);
  Vector3 p = go.transform().position();
  EXPECT_NEAR(p.x, 2.f * 0.5f, 1e-3f) << "one second at 2 units per second times the forward amount, facing +x";
  EXPECT_NEAR(p.z, 0.f, 1e-3f);
  EXPECT_NEAR(anim.velocity().x, 1.f, 1e-3f);

  // The object stands at x = 1 by now. Another 30 frames would bring it to 1.5 if the motion were
  // still applied.
  anim.SetApplyRootMotion(false);
  engine.RunFrames(30);
  EXPECT_NEAR(go.transform().position().x, 1.f, 1e-3f) << "not applied, not moved";
  EXPECT_GT(anim.deltaPosition().x, 0.f) << "the displacement is still reported";
}

TEST_F(AnimatorFixture, HandlerTakesRootMotionOverAndOthersOnlyWatch) {
  GameObject& handled = Walker();
  BodyMover& body = handled.AddComponent<BodyMover>();
  GameObject& watched = Walker();
  MoveWatcher& watcher = watched.AddComponent<MoveWatcher>();
  for (GameObject* go : {&handled, &watched}) go->GetComponent<Animator>()->SetFloat("Forward", 1.f);
  // Half a second at 2 units per second is 1 unit along +z for both walkers, which differ only in
  // the component beside the animator.
  engine.RunFrames(30);
  EXPECT_EQ(body.calls, 30);
  EXPECT_NEAR(body.received.z, 1.f, 1e-3f) << "half a second of displacement handed over";
  EXPECT_EQ(handled.transform().position(), Vector3::Zero()) << "the handler moves the body, not the animator";
  EXPECT_EQ(watcher.calls, 30);
  EXPECT_NEAR(watched.transform().position().z, 1.f, 1e-3f);

  body.SetEnabled(false);
  // The transform ends at 1, not 2: the half second that went to the handler is not made up once
  // the animator moves the object again.
  engine.RunFrames(30);
  EXPECT_EQ(body.calls, 30) << "a disabled handler is not called";
  EXPECT_NEAR(handled.transform().position().z, 1.f, 1e-3f) << "and no longer takes the motion over";
}

// Acts on its own object from inside the root-motion step.
class MoveMeddler : public Component {
 public:
  ENG_COMPONENT(MoveMeddler)
  std::function<void()> act;
  void OnAnimatorMove() override {
    // The action is moved into a local first, so the running callable stays alive even when it
    // destroys this component and act along with it.
    if (auto a = std::move(act)) a();
  }
};

// Counts its root-motion calls somewhere that outlives it.
class OutlivedWatcher : public Component {
 public:
  ENG_COMPONENT(OutlivedWatcher)
  int* calls = nullptr;
  // There is no null check, so calls must be set before the first root-motion step reaches this
  // component.
  void OnAnimatorMove() override { ++*calls; }
};

// Handlers that change the object during the root-motion step: the step goes over the
// components the object had when it began, skips those switched off or destroyed meanwhile,
// calls none added meanwhile, and stops when the object goes.
TEST_F(AnimatorFixture, RootMotionStepSeesTheComponentsAsTheyWereWhenItBegan) {
  for (int extra : {0, 10}) {  // the usual handful, and more than fit on the stack
    SCOPED_TRACE(extra);
    GameObject& go = Walker();
    for (int i = 0; i < extra; ++i) go.AddComponent<MoveWatcher>();
    // Components take their turn in the order they were added. The meddler stands before the two
    // it acts on, so its changes land before the step reaches them.
    MoveMeddler& meddler = go.AddComponent<MoveMeddler>();
    MoveWatcher& switchedOff = go.AddComponent<MoveWatcher>();
    int destroyedCalls = 0;
    OutlivedWatcher& destroyed = go.AddComponent<OutlivedWatcher>();
    destroyed.calls = &destroyedCalls;
    MoveWatcher* added = nullptr;
    meddler.act = [&] {
      switchedOff.SetEnabled(false);
      Destroy(&destroyed);
      added = &go.AddComponent<MoveWatcher>();
    };
    engine.Frame();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(switchedOff.calls, 0);
    EXPECT_EQ(destroyedCalls, 1) << "destroyed at the end of the frame, so still called in it";
    EXPECT_EQ(added->calls, 0) << "not one of the components the step began with";
    engine.Frame();
    EXPECT_EQ(added->calls, 1);

    int afterCalls = 0;
    // Added after the meddler, so its turn would come after the object is destroyed. The counter
    // lives in the test body and can still be read then.
    go.AddComponent<OutlivedWatcher>().calls = &afterCalls;
    Ref<GameObject> ref(&go);
    meddler.act = [&] { DestroyImmediate(&go); };
    engine.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(afterCalls, 0) << "gone in the middle of the step, which stopped there";
  }
}

TEST_F(AnimatorFixture, EventsReachComponentsByNameOnTheirFrames) {
  GameObject& go = Walker();
  LiftListener& ear = go.AddComponent<LiftListener>();
  TriggerPuller& hand = go.AddComponent<TriggerPuller>();
  // Created before the frames run, so that the message about Unheard lands in it.
  LogCapture log;
  int64_t start = Time::frameCount();
  hand.pull = true;
  engine.Frame();  // the trigger set in Update is taken in the same frame's animation phase
  EXPECT_TRUE(go.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Lift"));
  // 80 frames go past the end of the lift, so an event fired twice would show up as an extra entry
  // in heard.
  engine.RunFrames(80);
  // Lift is entered at time 0 in frame start + 1. Each later frame adds 1/60 s, so 0.5 s is
  // reached 30 frames on and 1 s 60 frames on.
  std::vector<std::pair<int64_t, std::string>> expected = {{start + 1 + 30, "PickGirlTrigger"},
                                                           {start + 1 + 60, "PickGirlComplete"}};
  EXPECT_EQ(ear.heard, expected) << "0.5 s and 1 s into the lift";
  EXPECT_EQ(log.Count("Animator: animation event 'Unheard' has no receiver"), 1) << "warned once";
}

TEST_F(AnimatorFixture, DisabledAnimatorHoldsStillAndAHandlerMayDestroyTheObject) {
  GameObject& go = Walker();
  Animator& anim = *go.GetComponent<Animator>();
  LiftListener& ear = go.AddComponent<LiftListener>();
  anim.SetTrigger("LiftGirl");
  engine.Frame();
  anim.SetEnabled(false);
  // Long enough to pass both lift events if the animator were still playing.
  engine.RunFrames(60);
  EXPECT_TRUE(ear.heard.empty()) << "a disabled animator fires nothing";
  EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f, 1e-6f) << "and keeps its state";

  anim.SetEnabled(true);
  ear.destroyOnTrigger = true;
  Ref<GameObject> ref(&go);
  // The event comes about halfway through, and the remaining frames run without the object. From
  // here on go, anim and ear dangle, so only ref may be asked.
  engine.RunFrames(60);
  EXPECT_FALSE(ref) << "destroyed from inside an event, and the loop carried on";
}

TEST_F(AnimatorFixture, TemplateCopiesPlayOnTheirOwn) {
  GameObject& tpl = GameObject::Create("Tpl", &engine.scenes().TemplateScene());
  tpl.AddComponent<Animator>(WalkerController()).SetFloat("Forward", 1.f);
  GameObject& a = Instantiate(tpl);
  GameObject& b = Instantiate(tpl);
  // Changing b must leave a and the template at 1, which shows that parameter values belong to
  // each animator. In half a second a then moves 2 * 1 * 0.5 = 1 unit.
  b.GetComponent<Animator>()->SetFloat("Forward", 0.f);
  engine.RunFrames(30);
  EXPECT_NEAR(a.transform().position().z, 1.f, 1e-3f) << "the copy keeps the template's parameters";
  EXPECT_EQ(b.transform().position(), Vector3::Zero());
  EXPECT_EQ(tpl.transform().position(), Vector3::Zero()) << "templates never play";
}

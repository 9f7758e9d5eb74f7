/*
 * Drives an engine frame by frame and checks in which frame coroutines, delayed calls and messages
 * by name take effect. The fixture loads an empty scene and runs one frame, so each fixture test
 * starts in frame 1 with a fresh `Runner`. The runner's routines and bound methods append to its
 * `log`, which the tests compare with exact lists, so both the order and the frame numbers count.
 * One more frame in the setup would shift the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Engine.h"

using namespace eng;

namespace {

WaitForEndOfFrame g_eof;
WaitForFixedUpdate g_fixed;

class Runner : public Component {
 public:
  ENG_COMPONENT(Runner)
  std::vector<std::string> log;
  int ticks = 0;

  // With n = 2 it logs at the start and after the first wait, then writes "done" after the second,
  // so n frames pass before it ends.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("frame" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
    log.push_back("done");
  }
  Routine Seconds(float s) {
    co_await WaitForSeconds(s);
    log.push_back("after " + std::to_string(Time::frameCount()));
  }
  Routine RealSeconds(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real " + std::to_string(Time::frameCount()));
  }
  Routine EndOfFrame() {
    co_await g_eof;
    log.push_back("eof");
  }
  Routine Fixed() {
    co_await g_fixed;
    log.push_back("fixed");
  }
  Routine Child() {
    co_await NextFrame();
    log.push_back("child");
  }
  // The child's routine runs inside this one; once it finishes, the parent goes on in the same
  // frame, so both entries appear after one `Frame()`.
  Routine Parent() {
    co_await Child();
    log.push_back("parent");
  }
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  // Guards the order within a frame: had the end-of-frame wait resumed before LateUpdate, this
  // would add an entry and the exact comparison would fail. It looks at the last entry alone, so a
  // test running a further frame after "eof" would get the marker too.
  void LateUpdate() override {
    if (!log.empty() && log.back() == "eof") log.push_back("late-before-eof?");
  }
  void StartUpdate() { log.push_back("StartUpdate@" + std::to_string(Time::frameCount())); }
  // `std::any_cast<int>` throws if the argument holds another type, even a long, so senders must
  // pass an int.
  void OnPing(const MessageArg& a) { log.push_back("ping " + std::to_string(std::any_cast<int>(a))); }
  ENG_METHODS()
};

// Delayed calls and messages find the methods by these strings, so each must match the text the
// tests pass, whatever the C++ method is called.
ENG_METHOD_TABLE(Runner, Component, Bind("StartUpdate", &Runner::StartUpdate), Bind("OnPing", &Runner::OnPing))

// A routine member of another component, started on `Runner`: it must stop when its own object dies.
class Target : public Component {
 public:
  ENG_COMPONENT(Target)
  int steps = 0;
  Routine Chase() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
};

struct RoutineFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  Runner* runner = nullptr;
  void SetUp() override {
    engine.scenes().Register("S", [](Scene&) {});
    engine.scenes().LoadScene("S");
    // The scene switch waits for a frame to run, so the runner is created after it, in the new
    // scene.
    engine.Frame();
    runner = &GameObject::Create("R").AddComponent<Runner>();
  }
};

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceThenOncePerFrame) {
  runner->StartCoroutine(runner->Frames(2));
  // No frame has run since the start: StartCoroutine itself carries the body up to its first wait.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame1"}));
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame1", "frame2", "done"}));
}

TEST_F(RoutineFixture, WaitsForScaledAndRealSeconds) {
  Time::SetTimeScale(0.5f);
  runner->StartCoroutine(runner->Seconds(0.1f));      // 0.1 s of game time = 12 frames at half speed
  runner->StartCoroutine(runner->RealSeconds(0.1f));  // 6 frames
  // Both waits begin in frame 1, so six frames end in frame 7 and twelve in frame 13. The
  // real-time wait was started second but logs first.
  engine.RunFrames(20);
  ASSERT_EQ(runner->log.size(), 2u);
  EXPECT_EQ(runner->log[0], "real 7");
  EXPECT_EQ(runner->log[1], "after 13");
}

TEST_F(RoutineFixture, EndOfFrameAndPhysicsStepWaits) {
  runner->StartCoroutine(runner->EndOfFrame());
  runner->StartCoroutine(runner->Fixed());
  engine.Frame();  // frame 2: 2/60 s owes one physics step
  EXPECT_EQ(runner->log, (std::vector<std::string>{"fixed", "eof"}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutine) {
  runner->StartCoroutine(runner->Parent());
  EXPECT_TRUE(runner->log.empty());
  engine.Frame();
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineFixture, StopAndDeactivationEndRoutines) {
  RoutineHandle h = runner->StartCoroutine(runner->Forever());
  engine.RunFrames(3);
  // One tick at the start and one in each of three frames make 4.
  EXPECT_EQ(runner->ticks, 4);
  runner->StopCoroutine(h);
  engine.RunFrames(3);
  EXPECT_EQ(runner->ticks, 4);
  // The restart adds the fifth tick at once; a routine that outlived the deactivation would reach
  // 8 after the three frames.
  runner->StartCoroutine(runner->Forever());
  runner->gameObject().SetActive(false);
  runner->gameObject().SetActive(true);
  engine.RunFrames(3);
  EXPECT_EQ(runner->ticks, 5) << "deactivation stops the object's routines";
}

TEST_F(RoutineFixture, RoutineOfADestroyedObjectStopsSafely) {
  GameObject& t = GameObject::Create("T");
  Target& target = t.AddComponent<Target>();
  // The routine's `this` is the target while its owner is the runner, so destroying the target
  // leaves the owner alive with a routine that must not resume.
  runner->StartCoroutine(target.Chase());
  engine.RunFrames(2);
  EXPECT_EQ(target.steps, 3);
  DestroyImmediate(&t);
  engine.RunFrames(3);  // must not touch the freed target (ASan proves it)
  EXPECT_EQ(engine.routines().CountFor(*runner), 0);
}

TEST_F(RoutineFixture, InactiveObjectCannotStartRoutines) {
  runner->gameObject().SetActive(false);
  EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
}

TEST_F(RoutineFixture, DelayedCallsByNameAndCancelling) {
  // Both calls stay pending under one name and fire by due time, not by order of asking: 0.05 s is
  // 3 frames, giving frame 4, and 0.1 s is 6, giving frame 7.
  runner->Invoke("StartUpdate", 0.1f);
  runner->Invoke("StartUpdate", 0.05f);
  EXPECT_TRUE(runner->IsInvoking("StartUpdate"));
  engine.RunFrames(10);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"StartUpdate@4", "StartUpdate@7"}));
  runner->Invoke("StartUpdate", 0.1f);
  runner->CancelInvoke("StartUpdate");
  engine.RunFrames(10);
  EXPECT_EQ(runner->log.size(), 2u);
  LogCapture cap;
  Log::SetEcho(false);
  runner->Invoke("NoSuchStep", 0.1f);
  Log::SetEcho(true);
  EXPECT_TRUE(cap.ContainsSubstring("NoSuchStep")) << "an unknown step is reported, not ignored";
}

TEST_F(RoutineFixture, MessagesReachHandlersAndSkipOthers) {
  GameObject& child = GameObject::Create("Child", runner->transform());
  Runner& second = child.AddComponent<Runner>();
  child.AddComponent<Target>();  // has no handler: skipped
  runner->gameObject().SendMessage("OnPing", 1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"ping 1"}));
  EXPECT_TRUE(second.log.empty());
  // A broadcast goes down to the children, where SendMessage stayed on the object itself.
  runner->gameObject().BroadcastMessage("OnPing", 2);
  EXPECT_EQ(second.log, (std::vector<std::string>{"ping 2"}));
}

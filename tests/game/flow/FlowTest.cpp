/*
 * Checks small rules that the game's flow rests on: how events keep and call their handlers, how
 * text becomes a bool, how angles wrap, when haptics play and which screens count as wide. Most
 * tests call static functions or use a bare GameEvent; only the screen test needs an engine.
 * GlobalClass holds static state shared by the whole process, so tests that change it reset it
 * before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/platform/Haptics.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"

using namespace game;

namespace {

// Counts its calls. The event pointer is needed only by HearAndLeave and must be set before the
// event is raised.
struct Listener {
  int calls = 0;
  GameEvent* event = nullptr;
  void Hear() { ++calls; }
  void HearAndLeave() {
    ++calls;
    // A newly bound handler finds the subscribed one, because handlers match by object and
    // function.
    event->Unsubscribe(GameEvent::Bind(this, &Listener::HearAndLeave));
  }
};

}  // namespace

TEST(EventBroker, RaiseSubscribeAndUnsubscribe) {
  GameEvent ev;
  ev.Raise();  // nobody listens: nothing happens
  Listener a, b;
  auto ha = GameEvent::Bind(&a, &Listener::Hear);
  ev.Subscribe(ha);
  ev.Subscribe(ha);
  ev.Raise();
  EXPECT_EQ(a.calls, 2) << "a handler subscribed twice runs twice";
  // Takes away one of the two subscriptions, so the next raise adds a single call: 2 + 1 = 3.
  ev.Unsubscribe(ha);
  ev.Raise();
  EXPECT_EQ(a.calls, 3);
  ev.Unsubscribe(GameEvent::Bind(&b, &Listener::Hear));  // never subscribed: no change
  EXPECT_EQ(ev.Count(), 1u);
  ev.Unsubscribe(GameEvent::Bind(&a, &Listener::HearAndLeave));  // same object, other function
  EXPECT_EQ(ev.Count(), 1u);
}

TEST(EventBroker, HandlerThatLeavesDuringARaiseFinishesIt) {
  GameEvent ev;
  Listener a, b;
  a.event = &ev;
  ev.Subscribe(GameEvent::Bind(&a, &Listener::HearAndLeave));
  ev.Subscribe(GameEvent::Bind(&b, &Listener::Hear));
  // The first handler removes itself while the raise is under way; the second must still be
  // called.
  ev.Raise();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1) << "the raise calls the handlers it took";
  ev.Raise();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
}

// Just three spellings of "true" count. Other text, empty text and an absent value all give false,
// with no trimming of spaces.
TEST(GlobalClass, ToBoolAndStartValues) {
  GlobalClass::ResetToDefaults();
  EXPECT_EQ(GlobalClass::currLevelIndex, 0);
  struct Case {
    std::optional<std::string_view> text;
    bool expected;
  };
  for (Case c : {Case{"true", true}, Case{"True", true}, Case{"TRUE", true}, Case{"tRUE", false}, Case{" true", false},
                 Case{"1", false}, Case{"", false}, Case{std::nullopt, false}})
    EXPECT_EQ(GlobalClass::ToBool(c.text), c.expected) << (c.text ? std::string(*c.text) : "(absent)");
}

// Whole turns are added or taken off until the angle lies from 0 up to, but not including, 360:
// -370 + 720 = 350, and 360 itself becomes 0.
TEST(GamePlayManager, ClampAngle) {
  struct Case {
    float in, out;
  };
  for (Case c : {Case{370, 10}, Case{360, 0}, Case{-10, 350}, Case{0, 0}, Case{720, 0}, Case{-370, 350}})
    EXPECT_NEAR(GamePlayManager::ClampAngle(c.in), c.out, 1e-3f) << c.in;
}

TEST(GamePlayManager, HapticKindsFollowTheVibrationSwitch) {
  std::vector<eng::HapticKind> played;
  int id = eng::Haptics::AddListener([&](eng::HapticKind k) { played.push_back(k); });
  GlobalClass::VibrationLevel = 1;
  // Six levels give four haptics, so two of them play nothing.
  for (int level : {0, 1, 2, 3, 4, 5}) GamePlayManager::SetVibration(level);
  EXPECT_EQ(played, (std::vector<eng::HapticKind>{eng::HapticKind::LightImpact, eng::HapticKind::Failure,
                                                  eng::HapticKind::MediumImpact, eng::HapticKind::Warning}));
  played.clear();
  // With the switch at 0, both the numbered haptics and the button click must stay silent.
  GlobalClass::VibrationLevel = 0;
  GamePlayManager::SetVibration(1);
  GamePlayManager::OnButtonClick();
  EXPECT_TRUE(played.empty());
  GlobalClass::VibrationLevel = 1;
  GamePlayManager::OnButtonClick();
  EXPECT_EQ(played, (std::vector<eng::HapticKind>{eng::HapticKind::Selection}));
  eng::Haptics::RemoveListener(id);
  GlobalClass::ResetToDefaults();
}

// The director reads the screen's shape once, when it is created: height over width below 1.5 is
// a wide screen.
TEST(MainDirector, WideScreenIsAHeightOverWidthBelowOneAndAHalf) {
  struct Case {
    int width, height;
    bool wide;
  };
  // 1200 x 1800 is exactly 1.5 and so not wide, while one more pixel of width gives about 1.499,
  // which is.
  for (Case c : {Case{1080, 1920, false}, Case{1440, 2000, true}, Case{1200, 1800, false}, Case{1201, 1800, true},
                 Case{1920, 1080, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Clears the flag left by the case before, so a wide result cannot carry over.
    GlobalClass::ResetToDefaults();
    eng::Engine engine;
    // Has to come before the director is added, since a later change of size would not be seen.
    engine.SetScreenSize(c.width, c.height);
    engine.scenes().Register("Boot", [](eng::Scene&) {});
    engine.scenes().LoadScene("Boot");
    engine.Frame();
    eng::GameObject::Create("MainDirector").AddComponent<MainDirector>();
    EXPECT_EQ(GlobalClass::isWide, c.wide);
  }
  GlobalClass::ResetToDefaults();
}

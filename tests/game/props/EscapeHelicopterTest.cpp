/*
 * Follows the rescue helicopter through its two contacts with the player. The first accepted
 * contact starts a short climb and switches the approach zone off; a later one ends the level,
 * provided he carries the girl. One test plays this out by walking, while others call
 * OnTriggerEnter directly with the player parked at x = 20, where no real contact can interfere.
 * Which contact it is depends on the flags already set, so the order of calls matters.
 */
#include "game/props/EscapeHelicopter.h"

#include <gtest/gtest.h>

#include "tests/game/characters/PlayerControlScene.h"

namespace player_test {
namespace {

struct EscapeCount {
  int escapes = 0;
  void OnEscape() { ++escapes; }
};

// Counts escape events and captures the log, where each accepted contact leaves a "Heli Trigger
// Enter" line.
class EscapeHelicopterTest : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    game::EventBroker::Act_PlayerEscape.Subscribe(game::GameEvent::Bind(&count, &EscapeCount::OnEscape));
  }
  static eng::Collider& Main(game::PlayerControl& p) { return *p.mainCollider; }

  EscapeCount count;
  eng::LogCapture log;
};

TEST_F(EscapeHelicopterTest, CarryingHerIntoTheZonesLiftsOffAndThenEscapes) {
  const eng::Vector3 pad{0, content::kHelicopterHoverHeight, 14};
  game::EscapeHelicopter& heli = MakeHeli(pad);
  game::PlayerControl& p = MakePlayer();
  MakeGirl({0, 0, 1.5f});
  // The stick stays pushed forward for the rest of the test: he picks her up on the way and runs
  // on into both zones.
  Stick(0, 1);
  ASSERT_TRUE(Until([&] { return p.isLiftComplete(); }, 4));
  ASSERT_TRUE(Until([&] { return heli.isTakeoffTrigger; }, 6)) << "runs into the approach zone";
  EXPECT_EQ(log.Count("Heli Trigger Enter"), 1);
  EXPECT_FALSE(heli.initCollider->enabled()) << "the approach zone is used once";
  ASSERT_TRUE(Until([&] { return p.isEscaped; }, 4)) << "the boarding zone reaches the ground";
  EXPECT_TRUE(heli.isFinalTrigger);
  EXPECT_EQ(count.escapes, 1);
  // At least two, not exactly two, as further contacts may be logged once he has escaped.
  EXPECT_GE(log.Count("Heli Trigger Enter"), 2);
}

TEST_F(EscapeHelicopterTest, LiftsOffWithoutHerButWaitsForHerToEscape) {
  game::EscapeHelicopter& heli = MakeHeli({0, content::kHelicopterHoverHeight, 10});
  game::PlayerControl& p = MakePlayer({20, 0, 0});  // away from the zones: contacts come by hand
  const float y0 = heli.transform().position().y;
  heli.OnTriggerEnter(Main(p));
  EXPECT_TRUE(heli.isTakeoffTrigger);
  EXPECT_FALSE(heli.isFinalTrigger);
  // The second contact is accepted but changes nothing while isPickedUp is false, and it does not
  // use up the chance to escape later.
  heli.OnTriggerEnter(Main(p));
  EXPECT_FALSE(heli.isFinalTrigger) << "no escape without her";
  EXPECT_EQ(count.escapes, 0);

  // The lift-off: 2 units a second, 3 units up, ending just short of the point.
  Seconds(0.5f);
  EXPECT_NEAR(heli.transform().position().y - y0, 1, 0.05f);
  // Three units at 2 a second take 1.5 s, so the climb is over after 2.5 s in all. It stops
  // between 2.85 and 3 units up.
  Seconds(2);
  const float risen = heli.transform().position().y - y0;
  EXPECT_LE(risen, 3.f);
  EXPECT_GT(risen, 3 - 0.15f);
  Seconds(1);
  EXPECT_EQ(heli.transform().position().y - y0, risen) << "the routine has ended";

  p.isPickedUp = true;  // he came back with her
  heli.OnTriggerEnter(Main(p));
  EXPECT_TRUE(heli.isFinalTrigger);
  EXPECT_TRUE(p.isEscaped);
  // Repeated contacts must not raise the event again, or the win would be handled several times.
  for (int i = 0; i < 3; ++i) heli.OnTriggerEnter(Main(p));
  EXPECT_EQ(count.escapes, 1) << "the escape is handed over once";
}

TEST_F(EscapeHelicopterTest, OnlyThePlayersOwnColliderCounts) {
  game::EscapeHelicopter& heli = MakeHeli({0, content::kHelicopterHoverHeight, 10});
  game::PlayerControl& p = MakePlayer({20, 0, 0});  // away from the zones: contacts come by hand
  heli.OnTriggerEnter(*p.radgollColldiers[0]);      // a limb: layer 7 without PlayerControl
  eng::GameObject& crate = eng::GameObject::Create("Crate");
  heli.OnTriggerEnter(crate.AddComponent<eng::BoxCollider>());
  // PlayerControl alone is not enough: the object must be on the player layer as well, so both
  // conditions are tested apart.
  p.gameObject().SetLayer(0);
  heli.OnTriggerEnter(Main(p));  // PlayerControl, off the player layer
  EXPECT_FALSE(heli.isTakeoffTrigger);
  EXPECT_EQ(log.Count("Heli Trigger Enter"), 0) << "ignored contacts are not logged";
}

TEST_F(EscapeHelicopterTest, ResetArmsItAgainWhereItStands) {
  game::EscapeHelicopter& heli = MakeHeli({0, content::kHelicopterHoverHeight, 10});
  game::PlayerControl& p = MakePlayer({20, 0, 0});  // away from the zones: contacts come by hand
  p.isPickedUp = true;
  heli.OnTriggerEnter(Main(p));
  heli.OnTriggerEnter(Main(p));
  // Longer than the 1.5 s climb, so the position read next is final and any change would come from
  // the reset.
  Seconds(3);
  const eng::Vector3 up = heli.transform().position();
  // Clears both flags and switches the approach zone back on, but does not lower the helicopter.
  // Whoever reuses it has to place it again.
  heli.ResetHeli();
  EXPECT_FALSE(heli.isTakeoffTrigger);
  EXPECT_FALSE(heli.isFinalTrigger);
  EXPECT_TRUE(heli.initCollider->enabled());
  EXPECT_EQ(heli.transform().position(), up) << "it keeps the height it rose to";
}

// The search covers the given parent's children and returns null when none qualifies, so callers
// must check. With two candidates, the one attached first wins.
TEST_F(EscapeHelicopterTest, FindsTheFirstActiveHelicopterUnderAParent) {
  eng::GameObject& props = eng::GameObject::Create("Props");
  game::EscapeHelicopter& first = MakeHeli({0, 2, 5});
  game::EscapeHelicopter& second = MakeHeli({0, 2, 25});
  EXPECT_EQ(game::EscapeHelicopter::FindUnder(props.transform()), nullptr) << "neither is under it yet";
  first.transform().SetParent(&props.transform());
  second.transform().SetParent(&props.transform());
  EXPECT_EQ(game::EscapeHelicopter::FindUnder(props.transform()), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(game::EscapeHelicopter::FindUnder(props.transform()), &second) << "an inactive one is passed over";
}

}  // namespace
}  // namespace player_test

/*
 * Follows the girl through her states: waiting with idle variations, turning to the player who
 * steals her, protesting while carried, falling as a ragdoll, and being revived or returned to her
 * pool. The tests call the events directly and mostly let game time pass between them, because the
 * idle and protest loops are coroutines that wait random times. These loops are the delicate part:
 * one started earlier may still be asleep when the state changes, and it must end quietly on
 * waking. The fixture records the time and clip index of each cry through the static
 * femaleDistressClip hook.
 */
#include "game/characters/GirlCharacter.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/level/TemplatePool.h"
#include "tests/game/characters/PlayerControlScene.h"

namespace player_test {
namespace {

class GirlCharacterTest : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    // The hook records the request and returns a silent clip, so a cry can be counted without any
    // sound files. Index 0 asks for the first clip and -1 for a random one.
    game::GirlCharacter::femaleDistressClip = [this](int i) {
      cries.push_back({engine.time().time, i});
      return eng::AudioClip::Silent("cry", 1);
    };
  }

  // Runs `seconds`, noting when the girl's base layer enters a protest state.
  void Watch(game::GirlCharacter& g, float seconds) {
    // The state is sampled after each frame, and only the change from outside to inside counts, so
    // a struggle lasting many frames is one entry. The flags are members, so a struggle still
    // running between two calls is not counted twice.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.Frame();
      auto info = g.thisAnim->GetCurrentAnimatorStateInfo(0);
      const bool p1 = info.IsName("Protest1"), p2 = info.IsName("Protest2");
      if (p1 && !inProtest1) ++protest1;
      if (p2 && !inProtest2) ++protest2;
      inProtest1 = p1;
      inProtest2 = p2;
    }
  }

  struct Cry {
    double time;
    int index;
  };
  std::vector<Cry> cries;
  int protest1 = 0, protest2 = 0;
  bool inProtest1 = false, inProtest2 = false;
};

TEST_F(GirlCharacterTest, IdlesWithVariationsEveryFiveToNineSecondsUntilStolen) {
  game::GirlCharacter& g = MakeGirl({0, 0, 3});
  // The level's start-up and a builder's InitGirl may both start the loop: it runs once.
  g.StartCoroutine(g.IdleRoutine());
  g.InitGirl();
  // The variation is set and put back to 0 within one frame; the animator, evaluated between
  // the two, shows it as a visit to one of the idle states.
  std::vector<double> starts;
  bool wasIdling = false;
  for (int i = 0; i < 40 * 60; ++i) {
    engine.Frame();
    EXPECT_EQ(g.thisAnim->GetInteger("Idle"), 0) << "back to plain standing by the frame's end";
    const auto info = g.thisAnim->GetCurrentAnimatorStateInfo(0);
    const bool idling = info.IsName("Idle1") || info.IsName("Idle2") || info.IsName("Idle3");
    if (idling && !wasIdling) starts.push_back(engine.time().time);
    wasIdling = idling;
  }
  // Even with the longest wait of 9 s, variations would start near 9, 18, 27 and 36 s, so 40 s
  // must show at least four.
  ASSERT_GE(starts.size(), 4u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 5 - 0.05) << "variation " << i;
    EXPECT_LE(starts[i] - starts[i - 1], 9 + 0.1) << "variation " << i;
  }

  game::PlayerControl& p = MakePlayer({2, 0, 0});
  g.StartSteal(p.transform());
  EXPECT_FALSE(g.isInIdle);
  EXPECT_FALSE(g.notifGo->activeSelf());
  engine.Frame();
  // The aim is a quarter unit to his left. For an unturned player at x = 2 that is (1.75, 0, 0),
  // seen from her place at z = 3.
  const eng::Vector3 aim = p.transform().position() - p.transform().right() * 0.25f;
  const eng::Vector3 want = (aim - g.transform().position()).Normalized();
  EXPECT_GT(eng::Vector3::Dot(g.transform().forward(), want), 0.9999f) << "she turns toward his left side";
  Seconds(4);  // the pass under way runs out
  // Twelve seconds exceed the longest wait of 9, so a loop still alive would have to show a
  // variation here.
  for (int i = 0; i < 12 * 60; ++i) {
    engine.Frame();
    ASSERT_TRUE(g.thisAnim->GetCurrentAnimatorStateInfo(0).IsName("Stand")) << "the idle loop has run out";
  }
}

TEST_F(GirlCharacterTest, ProtestsEveryThreeToFourSecondsOnceLifted) {
  game::GirlCharacter& g = MakeGirl({0, 0, 3});
  const double lift = engine.time().time;
  g.OnPickTrigger();
  ASSERT_EQ(cries.size(), 1u);
  EXPECT_EQ(cries[0].index, 0) << "the first cry is clip 0";
  EXPECT_EQ(g.thisAudioSource->clip()->name(), "cry");
  EXPECT_TRUE(g.isKidnapped);
  Watch(g, 60);
  // With at most 4 s between cries, 60 s hold about 15 of them besides the one at the lift.
  ASSERT_GE(cries.size(), 15u);
  EXPECT_GE(cries[1].time - lift, 3 - 0.02) << "no protest before three seconds";
  for (size_t i = 1; i < cries.size(); ++i) {
    EXPECT_EQ(cries[i].index, -1) << "later cries are random";
    const double gap = cries[i].time - (i == 1 ? lift : cries[i - 1].time);
    EXPECT_GE(gap, 3 - 0.02);
    EXPECT_LE(gap, 4 + 0.02);
  }
  EXPECT_GT(protest1, 2) << "both struggles come up";
  EXPECT_GT(protest2, 2);
  // A struggle shows once its blend has run: leave out a cry of the last moments.
  const double end = engine.time().time;
  int settled = 0;
  // Cries of the last half second are left out of the lower bound, as their struggle may not have
  // become the current state yet.
  for (size_t i = 1; i < cries.size(); ++i) settled += cries[i].time < end - 0.5 ? 1 : 0;
  EXPECT_GE(protest1 + protest2, settled) << "one struggle per protest";
  // The upper bound leaves out the first cry, which comes with the lift and has no struggle of its
  // own.
  EXPECT_LE(protest1 + protest2, static_cast<int>(cries.size()) - 1);
}

TEST_F(GirlCharacterTest, DropsAsARagdollAndAContinueStartsTheProtestsAfresh) {
  game::PlayerControl& p = MakePlayer();
  game::GirlCharacter& g = MakeGirl({0, 0, 3});
  eng::Transform* home = g.initParent.get();
  const eng::Vector3 hipsRest = g.radgollBody[0]->transform().localPosition();
  g.OnPickTrigger();
  // She is hung on the player's carrying point without keeping her world place, so the crash below
  // has a parent to undo.
  g.transform().SetParent(p.girlPickupPos.get(), false);
  Seconds(1);

  const eng::Vector3 at = g.transform().position();
  g.OnCrashDetect();
  EXPECT_FALSE(g.isKidnapped);
  // She must return to her first parent, or she would go on moving with the player while lying on
  // the ground. Her world position is kept across the change.
  EXPECT_EQ(g.transform().parent(), home);
  EXPECT_LT((g.transform().position() - at).Magnitude(), 1e-4f) << "she drops where she was";
  EXPECT_FALSE(g.thisAnim->enabled());
  for (size_t i = 0; i < g.radgollBody.size(); ++i) {
    EXPECT_FALSE(g.radgollBody[i]->isKinematic());
    EXPECT_FALSE(g.radgollColldiers[i]->isTrigger());
  }
  Seconds(0.5f);
  // The count is taken before the revival, so a cry made by OnRewardVideo itself would be noticed
  // too.
  const size_t criesBefore = cries.size();
  g.OnRewardVideo();
  EXPECT_TRUE(g.thisAnim->enabled());
  EXPECT_TRUE(g.isKidnapped);
  for (size_t i = 0; i < g.radgollBody.size(); ++i) {
    EXPECT_TRUE(g.radgollBody[i]->isKinematic());
    EXPECT_TRUE(g.radgollColldiers[i]->isTrigger());
  }
  EXPECT_LT((g.radgollBody[0]->transform().localPosition() - hipsRest).Magnitude(), 1e-4f) << "limbs at rest";
  // The loop from before the crash wakes within this time: it must stay silent.
  Seconds(2.95f);
  // The old loop, started 4.45 s ago, had to wake within 4 s of the lift, so its chance has
  // passed. The new one cannot cry before 3 s, and just 2.95 s have gone by.
  EXPECT_EQ(cries.size(), criesBefore) << "the new loop waits its own 3 to 4 seconds";
  Seconds(8);
  // Starting one past criesBefore compares cries of the new loop with each other and leaves out
  // the gap across the crash.
  for (size_t i = criesBefore + 1; i < cries.size(); ++i)
    EXPECT_GE(cries[i].time - cries[i - 1].time, 3 - 0.02) << "one protest loop, not two";
}

TEST_F(GirlCharacterTest, AfterTheCrashTheProtestsStopWithoutAnotherCry) {
  game::GirlCharacter& g = MakeGirl({0, 0, 3});
  g.OnPickTrigger();
  Seconds(1);
  g.OnCrashDetect();
  Seconds(10);
  // The single cry is the one from the lift. Ten seconds are more than twice the longest wait, so
  // the sleeping loop has woken and ended without a sound.
  EXPECT_EQ(cries.size(), 1u);
  g.OnPlayerEscape();
  EXPECT_FALSE(g.isKidnapped);
}

TEST_F(GirlCharacterTest, HairVariants) {
  game::GirlCharacter& g = MakeGirl({0, 0, 3});
  struct Case {
    int hair, expected;
  };
  // Valid indices run from 0 to kGirlHairVariants - 1; a value outside gives -1 and shows no
  // variant. The final 0 proves that a bad index does not block later choices.
  for (Case c : {Case{1, 1}, Case{-1, -1}, Case{content::kGirlHairVariants, -1}, Case{0, 0}}) {
    g.SetHair(c.hair);
    EXPECT_EQ(g.GetIndexForHair(), c.expected) << "SetHair(" << c.hair << ")";
  }
}

TEST_F(GirlCharacterTest, ResetPutsHerBackInHerPoolReadyToWait) {
  eng::GameObject& poolGo = eng::GameObject::Create("GirlPool");
  engine.BeginBuild();
  auto& pool = poolGo.AddComponent<game::TemplatePool>();
  pool._poolName = "Girl";
  pool._prefab = eng::Ref<eng::Transform>(content::MakeGirlTemplates(engine).front()->transform());
  pool._initialCount = 1;
  engine.EndBuild();
  eng::Transform* t = pool.GetInstance({0, 0, 3});
  ASSERT_NE(t, nullptr);
  auto* g = t->gameObject().GetComponent<game::GirlCharacter>();
  EXPECT_EQ(g->_pool.get(), &pool) << "the pool introduced itself";
  engine.Frame();
  // Any transform will do as the thief here, so her own saves making a player. The three calls
  // leave her notification hidden, her animator off and her limbs loose, which gives the reset
  // something to undo in each.
  g->StartSteal(t->gameObject().transform());
  g->OnPickTrigger();
  g->OnCrashDetect();
  // The single instance must still be out, otherwise the count of 1 after the reset would prove
  // nothing.
  ASSERT_EQ(pool.FreeCount(), 0u);

  g->ResetGirl();
  EXPECT_EQ(pool.FreeCount(), 1u);
  EXPECT_FALSE(t->gameObject().activeSelf());
  EXPECT_FALSE(g->isKidnapped);
  EXPECT_TRUE(g->notifGo->activeSelf());
  EXPECT_TRUE(g->thisAnim->enabled());
  EXPECT_TRUE(g->radgollBody[0]->isKinematic());
  EXPECT_TRUE(g->radgollColldiers[0]->isTrigger());
}

}  // namespace
}  // namespace player_test

/*
 * Checks how pooled copies of a template are created, handed out, taken back and found by name.
 * The fixture runs an engine with one loaded scene and keeps a template outside it, and MakePool
 * builds pools from whatever tpl points to at that moment. A probe component on the template's
 * child records the pool's messages, and captured logs show when a pool had to grow. Further tests
 * go through the manager that picks a pool by name, the catalogue that looks up templates by
 * identifier, and a particle effect that returns itself to its pool.
 */
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/particles/ParticleSystem.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/PoolManager.h"
#include "game/level/PooledParticleSystem.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"

using namespace game;

namespace {

// Records the pool messages with the object's active state at that moment.
class MessageProbe : public eng::Component {
 public:
  ENG_COMPONENT(MessageProbe)
  ENG_METHODS()
  std::vector<std::string> seen;
  // The probe sits on a child, so it asks for the state in the hierarchy: the child's own flag
  // would stay on even while the copy above it is switched off.
  void OnPoolCreate(TemplatePool*) {
    seen.push_back(gameObject().activeInHierarchy() ? "create:active" : "create:inactive");
  }
  void OnPoolRelease(TemplatePool*) {
    seen.push_back(gameObject().activeInHierarchy() ? "release:active" : "release:inactive");
  }
};
// Lists the handlers under their message names; the strings must match the messages exactly for
// the probe to hear them.
ENG_METHOD_TABLE(MessageProbe, eng::Component, eng::Bind("OnPoolCreate", &MessageProbe::OnPoolCreate),
                 eng::Bind("OnPoolRelease", &MessageProbe::OnPoolRelease))

struct PoolFixture : ::testing::Test {
  eng::Engine engine;
  eng::GameObject* tpl = nullptr;
  // The frame after LoadScene lets the load finish, so the objects that follow are created in a
  // scene that is in place.
  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    // The template lives in the template scene, apart from the copies that the pools make of it.
    tpl = &eng::GameObject::Create("Cone", &engine.scenes().TemplateScene());
    tpl->AddComponent<TrackPiece>().trackID = "cone";
    eng::GameObject::Create("Tip", tpl->transform()).AddComponent<MessageProbe>();
  }
  void TearDown() override { eng::Log::SetEcho(true); }
  TemplatePool& MakePool(const char* name, int count, eng::Transform* parent = nullptr) {
    eng::GameObject& go = parent ? eng::GameObject::Create(name, *parent) : eng::GameObject::Create(name);
    // Between BeginBuild and EndBuild the new component does not start up yet, so it sees its
    // name, prefab and count when it does. Without the bracket the pool would fill itself from
    // fields that are still unset.
    engine.BeginBuild();
    TemplatePool& p = go.AddComponent<TemplatePool>();
    p._poolName = name;
    p._prefab = eng::Ref<eng::Transform>(tpl->transform());
    p._initialCount = count;
    engine.EndBuild();
    return p;
  }
};

}  // namespace

// Three idle copies meet four requests: the first three use them up, and the fourth makes the pool
// log once and grow to four.
TEST_F(PoolFixture, GrowsWhenEmptyAndReusesLastReleasedFirst) {
  TemplatePool& pool = MakePool("cone", 3);
  ASSERT_EQ(pool.TotalCount(), 3u);
  for (auto& r : pool._allInstances) {
    EXPECT_FALSE(r->gameObject().activeSelf());
    EXPECT_EQ(r->gameObject().name(), "Cone");
  }
  eng::LogCapture log;
  std::vector<eng::Transform*> out;
  for (int i = 0; i < 4; ++i) out.push_back(pool.GetInstance({1, 2, 3}));
  EXPECT_EQ(log.Count("cone pool ran out of instances!"), 1);
  EXPECT_EQ(pool.TotalCount(), 4u);
  // The copy made on demand must be placed like the idle ones, at the requested y of 2.
  EXPECT_NEAR(out[3]->position().y, 2.f, 1e-5f);
  for (auto* t : out) pool.ReleaseInstance(*t);
  log.Clear();
  // The four copies are all idle again, so four more requests must neither log nor raise the
  // total.
  for (int i = 0; i < 4; ++i) pool.GetInstance({});
  EXPECT_EQ(log.Count("cone pool ran out of instances!"), 0) << "released copies are reused";
  EXPECT_EQ(pool.TotalCount(), 4u);
  // Released in the order 1, 2, so a last-in, first-out pool returns copy 2; a queue would return
  // copy 1.
  pool.ReleaseInstance(*out[1]);
  pool.ReleaseInstance(*out[2]);
  EXPECT_EQ(pool.GetInstance({}), out[2]) << "last released comes out first";
}

TEST_F(PoolFixture, MessagesComeWhileTheCopyIsActive) {
  TemplatePool& pool = MakePool("cone", 1);
  eng::Transform* t = pool.GetInstance({});
  // Child 0 is the "Tip" that the fixture put below the template.
  MessageProbe* probe = t->GetChild(0)->gameObject().GetComponent<MessageProbe>();
  ASSERT_NE(probe, nullptr);
  // Drops what was recorded while the pool filled and during the first request, leaving just the
  // pair under test.
  probe->seen.clear();
  pool.ReleaseInstance(*t);
  pool.GetInstance({});
  // Release must be announced before the copy is switched off and creation after it is switched
  // on, so handlers can work on a live object both times.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"release:active", "create:active"}));
  EXPECT_EQ(t->gameObject().GetComponent<TrackPiece>()->_pool.get(), &pool);
  pool.ReleaseInstance(*t);
  // Cleared after the release, so anything recorded from here on could come only from
  // ReleaseAllInstances, which finds no copy in use.
  probe->seen.clear();
  pool.ReleaseAllInstances();
  EXPECT_TRUE(probe->seen.empty()) << "nothing to release: no message";
}

TEST_F(PoolFixture, ManagerFindsPoolsByNameFirstFoundWins) {
  eng::GameObject& root = eng::GameObject::Create("Pools");
  eng::GameObject& tracks = eng::GameObject::Create("Tracks", root.transform());
  TemplatePool& first = MakePool("cone", 1, &tracks.transform());
  // A second pool with the same name under the same parent. The manager keeps both, which is why
  // its list holds 2, but a lookup stops at the first.
  MakePool("cone", 1, &tracks.transform());
  engine.BeginBuild();
  PoolManager& pm = root.AddComponent<PoolManager>();
  // Set inside the build bracket because the manager collects the pools below this parent when it
  // starts up.
  pm.trackParent = eng::Ref<eng::Transform>(tracks.transform());
  engine.EndBuild();
  ASSERT_EQ(pm.trackPool.size(), 2u);
  eng::Transform* t = pm.GetTrackForID("cone");
  ASSERT_NE(t, nullptr);
  // Both pools copy the same template, so the pool reference stored in the piece is what tells
  // them apart.
  EXPECT_EQ(t->gameObject().GetComponent<TrackPiece>()->_pool.get(), &first);
  eng::LogCapture log;
  EXPECT_EQ(pm.GetTrackForID("nope"), nullptr);
  EXPECT_TRUE(log.Records().empty()) << "an unknown pool name is silent";
  // The piece knows its pool and can hand itself back, which shows as the copy being switched off.
  t->gameObject().GetComponent<TrackPiece>()->ResetTrack();
  EXPECT_FALSE(t->gameObject().activeSelf());
}

// Two templates with the same identifier: the catalogue gives the one earlier in its array, for
// every kind it holds, and logs nothing.
TEST_F(PoolFixture, CatalogueGivesTheEarlierOfTwoTemplatesWithOneIdentifier) {
  // Both templates get one identifier but different object names, and the object name reveals
  // which of them a lookup returned.
  auto track = [&](const char* name) {
    eng::GameObject& go = eng::GameObject::Create(name, &engine.scenes().TemplateScene());
    TrackPiece& t = go.AddComponent<TrackPiece>();
    t.trackID = "Road";
    return &t;
  };
  auto prop = [&](const char* name) {
    eng::GameObject& go = eng::GameObject::Create(name, &engine.scenes().TemplateScene());
    TrackProps& p = go.AddComponent<TrackProps>();
    p.propId = "Cone";
    return &p;
  };
  ObjectDictionary& dict = eng::GameObject::Create("Catalogue").AddComponent<ObjectDictionary>();
  dict.trackArray = {track("RoadA"), track("RoadB")};
  dict.propArray = {prop("ConeA"), prop("ConeB")};
  eng::LogCapture log;
  struct Case {
    const char* kind;
    eng::GameObject* got;
    const char* expected;
  };
  // The lookups run while this list is built, after the capture began, so a message from any of
  // them would be caught.
  for (Case c : {Case{"track", dict.GetTrack("Road"), "RoadA"}, Case{"prop", dict.GetProp("Cone"), "ConeA"}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(c.got, nullptr);
    EXPECT_EQ(c.got->name(), c.expected);
  }
  EXPECT_TRUE(log.Records().empty());
  EXPECT_EQ(dict.GetTrack("road"), nullptr) << "identifiers compare exactly";
  EXPECT_TRUE(log.Contains("Unknown road"));
}

// A pooled particle effect goes back to its pool by itself once its particles are gone, or at
// once when it is released early; either way it is given back once, and the pool hands out the
// same copy again without growing.
TEST_F(PoolFixture, APooledEffectGoesBackOnceWhenItEndsOrIsReleased) {
  eng::GameObject& fx = eng::GameObject::Create("Spark", &engine.scenes().TemplateScene());
  eng::ParticleSystem& ps = fx.AddComponent<eng::ParticleSystem>();
  // A single burst of three particles at time 0, without looping and with a 0.2 s lifetime, makes
  // the effect run out by itself soon after it starts.
  ps.main().duration = 0.1f;
  ps.main().looping = false;
  ps.main().startLifetime = 0.2f;
  ps.emission().bursts = {{.time = 0, .count = 3}};
  fx.AddComponent<PooledParticleSystem>();
  // Redirects the fixture's template, so MakePool below copies the effect instead of the cone.
  tpl = &fx;

  struct Case {
    const char* what;
    bool releaseEarly;
  };
  for (Case c : {Case{"its particles run out", false}, Case{"released while alive", true}}) {
    SCOPED_TRACE(c.what);
    // Each case has its own pool with a single copy, so a copy returned twice or not at all shows
    // in the very next requests.
    TemplatePool& pool = MakePool("spark", 1);
    eng::LogCapture log;
    eng::Transform* copy = pool.GetInstance({1, 2, 3});
    ASSERT_NE(copy, nullptr);
    auto* effect = copy->gameObject().GetComponent<PooledParticleSystem>();
    eng::ParticleSystem* system = effect->thisParticleSystem.get();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->renderer().enabled);
    // The burst needs a frame to be emitted before the particles can be counted.
    engine.Frame();
    ASSERT_TRUE(copy->gameObject().activeSelf()) << "playing";
    EXPECT_GT(system->particleCount(), 0);
    if (c.releaseEarly) {
      effect->ReleaseParticleEffect();
      EXPECT_FALSE(copy->gameObject().activeSelf()) << "given back at once";
    } else {
      int frames = 0;
      // The limit of 120 frames ends the loop if the effect never returns; the check after it then
      // asks for fewer than 30.
      while (copy->gameObject().activeSelf() && frames < 120) {
        engine.Frame();
        ++frames;
      }
      EXPECT_LT(frames, 30) << "back soon after its 0.2 s particles died";
    }
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_FALSE(system->renderer().enabled);
    EXPECT_EQ(system->particleCount(), 0);
    effect->ReleaseParticleEffect();  // a second release gives nothing back twice
    engine.Frame();
    EXPECT_EQ(pool.GetInstance({}), copy) << "the same copy, handed out again";
    EXPECT_FALSE(log.ContainsSubstring("pool ran out of instances"));
    // The one copy is in use again by now. Had it been returned twice, it would still be listed as
    // idle and come out a second time.
    EXPECT_NE(pool.GetInstance({}), copy) << "given back once, not twice: the next request needs a new copy";
    EXPECT_TRUE(log.Contains("spark pool ran out of instances!"));
  }
}

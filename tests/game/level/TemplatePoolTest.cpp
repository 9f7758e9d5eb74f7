/*
 * Checks how pools of template copies are filled, grow, reuse and release, and how a manager looks
 * pools up by name. The fixture builds one inactive-scene template, a track piece with a probe on
 * its child, and MakePool wraps it in a pool. Copies then go out through GetInstance and come back
 * through ReleaseInstance or the piece's own ResetTrack. Pool and manager fields have to be set
 * between BeginBuild and EndBuild, since the components read them when the build ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/level/PoolManager.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackPiece.h"

using namespace game;

namespace {

// Records the pool messages with the object's active state at that moment.
class MessageProbe : public eng::Component {
 public:
  ENG_COMPONENT(MessageProbe)
  ENG_METHODS()
  std::vector<std::string> seen;
  // The state in the whole hierarchy is recorded, so the probe on a child also notices when the
  // copy's root is inactive.
  void OnPoolCreate(TemplatePool*) { seen.push_back(gameObject().activeInHierarchy() ? "create:active" : "create:inactive"); }
  void OnPoolRelease(TemplatePool*) { seen.push_back(gameObject().activeInHierarchy() ? "release:active" : "release:inactive"); }
};
// Binds the message names to the probe's methods, so both strings must match the messages the pool
// sends.
ENG_METHOD_TABLE(MessageProbe, eng::Component, eng::Bind("OnPoolCreate", &MessageProbe::OnPoolCreate),
                 eng::Bind("OnPoolRelease", &MessageProbe::OnPoolRelease))

struct PoolFixture : ::testing::Test {
  eng::Engine engine;
  eng::GameObject* tpl = nullptr;
  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    tpl = &eng::GameObject::Create("Cone", &engine.scenes().TemplateScene());
    tpl->AddComponent<TrackPiece>().trackID = "cone";
    // The probe sits on a child, so the tests also show that pool messages reach below the root of
    // a copy.
    eng::GameObject::Create("Tip", tpl->transform()).AddComponent<MessageProbe>();
  }
  void TearDown() override { eng::Log::SetEcho(true); }
  TemplatePool& MakePool(const char* name, int count, eng::Transform* parent = nullptr) {
    eng::GameObject& go = parent ? eng::GameObject::Create(name, *parent) : eng::GameObject::Create(name);
    // AddComponent comes before the fields are set, so the build bracket holds back the pool's
    // start. Without it the pool would fill before it had its prefab and count.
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

// Three copies are made up front, so the fourth request logs the shortage once and adds one copy,
// making four. After that the same four are enough.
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
  // The copy added on demand is placed at the requested position just like a prepared one.
  EXPECT_NEAR(out[3]->position().y, 2.f, 1e-5f);
  for (auto* t : out) pool.ReleaseInstance(*t);
  log.Clear();
  for (int i = 0; i < 4; ++i) pool.GetInstance({});
  EXPECT_EQ(log.Count("cone pool ran out of instances!"), 0) << "released copies are reused";
  EXPECT_EQ(pool.TotalCount(), 4u);
  // All four copies are out at this point. Releasing out[1] and then out[2] puts out[2] on top, so
  // it is handed out next.
  pool.ReleaseInstance(*out[1]);
  pool.ReleaseInstance(*out[2]);
  EXPECT_EQ(pool.GetInstance({}), out[2]) << "last released comes out first";
}

TEST_F(PoolFixture, MessagesComeWhileTheCopyIsActive) {
  TemplatePool& pool = MakePool("cone", 1);
  eng::Transform* t = pool.GetInstance({});
  MessageProbe* probe = t->GetChild(0)->gameObject().GetComponent<MessageProbe>();
  ASSERT_NE(probe, nullptr);
  // Drops the create message of the first GetInstance. With a single copy in the pool, the next
  // request returns this same object, so the probe pointer stays valid.
  probe->seen.clear();
  pool.ReleaseInstance(*t);
  pool.GetInstance({});
  // Release is announced before the copy is switched off and create after it is switched on, so
  // handlers may rely on an active object in both.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"release:active", "create:active"}));
  EXPECT_EQ(t->gameObject().GetComponent<TrackPiece>()->_pool.get(), &pool);
  pool.ReleaseInstance(*t);
  probe->seen.clear();
  pool.ReleaseAllInstances();
  EXPECT_TRUE(probe->seen.empty()) << "nothing to release: no message";
}

TEST_F(PoolFixture, ManagerFindsPoolsByNameFirstFoundWins) {
  eng::GameObject& root = eng::GameObject::Create("Pools");
  eng::GameObject& tracks = eng::GameObject::Create("Tracks", root.transform());
  TemplatePool& first = MakePool("cone", 1, &tracks.transform());
  MakePool("cone", 1, &tracks.transform());
  // trackParent has to be set before the build ends, because the manager collects the pools below
  // it then.
  engine.BeginBuild();
  PoolManager& pm = root.AddComponent<PoolManager>();
  pm.trackParent = eng::Ref<eng::Transform>(tracks.transform());
  engine.EndBuild();
  // A duplicate name is kept in the list; it is the lookup that settles on the first one.
  ASSERT_EQ(pm.trackPool.size(), 2u);
  eng::Transform* t = pm.GetTrackForID("cone");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject().GetComponent<TrackPiece>()->_pool.get(), &first);
  eng::LogCapture log;
  EXPECT_EQ(pm.GetTrackForID("nope"), nullptr);
  EXPECT_TRUE(log.Records().empty()) << "an unknown pool name is silent";
  // The piece returns itself through its _pool reference, with no call to the pool here.
  t->gameObject().GetComponent<TrackPiece>()->ResetTrack();
  EXPECT_FALSE(t->gameObject().activeSelf());
}

/*
 * Checks how scenes replace one another and how a template tree is copied. The fixture registers
 * three scene builders by name; a load is only requested by `LoadScene` and is carried out by the
 * next `Frame()`, so the tests run a frame before looking at the result. `Holder` records its
 * value at the moment it wakes, which shows whether an object was set up before Awake ran.
 */
#include <gtest/gtest.h>

#include "eng/core/Engine.h"

using namespace eng;

namespace {

class Holder : public Component {
 public:
  ENG_COMPONENT(Holder)
  Ref<Transform> inside;   // points into the same tree
  Ref<Transform> outside;  // points elsewhere
  int value = 0;
  // Starts at -1, a number the tests never put in `value`, so "never woke" can be told from "woke
  // with 0".
  int awakeValue = -1;
  void Awake() override { awakeValue = value; }
  // Both references are offered to the remapper without sorting them here; the copy test expects
  // the one inside the copied tree to change and the other to stay. A new `Ref` field has to be
  // passed here as well to take part.
  void RemapRefs(RefRemap& r) override {
    r(inside);
    r(outside);
  }
};

struct SceneFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  void SetUp() override {
    engine.scenes().Register("Boot", [](Scene&) {
      GameObject& keeper = GameObject::Create("Keeper");
      GameObject::Create("KeeperChild", keeper.transform());
      GameObject& idle = GameObject::Create("InactiveRoot");
      idle.SetActive(false);
      GameObject::Create("Plain");
    });
    engine.scenes().Register("Level 1",
                             [](Scene&) { GameObject::Create("LevelThing").AddComponent<Holder>().value = 7; });
    engine.scenes().Register("Level 2", [](Scene&) { GameObject::Create("OtherThing"); });
  }
};

}  // namespace

TEST_F(SceneFixture, SingleLoadKeepsOnlySurvivorsWithTheirChildren) {
  engine.scenes().LoadScene("Boot");
  engine.Frame();
  ASSERT_EQ(engine.scenes().ActiveScene()->name(), "Boot");
  for (GameObject* root : engine.ActiveRootObjects())
    if (root->name() == "Keeper") engine.DontDestroyOnLoad(*root);
  // Success means the request was accepted; "Plain" is still there until the frame below ends.
  ASSERT_TRUE(engine.scenes().LoadScene("Level 1"));
  EXPECT_NE(engine.FindObject("Plain"), nullptr) << "the switch waits for the end of the frame";
  engine.Frame();
  EXPECT_EQ(engine.scenes().ActiveScene()->name(), "Level 1");
  EXPECT_NE(engine.FindObject("Keeper"), nullptr);
  EXPECT_NE(engine.FindObject("KeeperChild"), nullptr);
  EXPECT_EQ(engine.FindObject("Plain"), nullptr);
  Holder* h = engine.FindObjectOfType<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->awakeValue, 7) << "a scene builder's objects wake after they are configured";
  // A second switch shows that the survivors outlast more than one load, while "LevelThing", which
  // was not marked, goes with its scene.
  engine.scenes().LoadScene("Level 2");
  engine.Frame();
  EXPECT_EQ(engine.FindObject("LevelThing"), nullptr);
  EXPECT_NE(engine.FindObject("OtherThing"), nullptr);
  EXPECT_NE(engine.FindObject("KeeperChild"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneIsRefused) {
  engine.scenes().LoadScene("Boot");
  engine.Frame();
  LogCapture cap;
  Log::SetEcho(false);
  EXPECT_FALSE(engine.scenes().LoadScene("Level 99"));
  Log::SetEcho(true);
  // Gives a load that was queued in spite of the refusal the chance to show itself.
  engine.Frame();
  EXPECT_EQ(engine.scenes().ActiveScene()->name(), "Boot");
  EXPECT_TRUE(cap.ContainsSubstring("Level 99"));
}

TEST_F(SceneFixture, TemplateCopyRemapsInnerReferences) {
  engine.scenes().LoadScene("Boot");
  engine.Frame();
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  GameObject& tpl = GameObject::Create("Crowd", &engine.scenes().TemplateScene());
  GameObject& hand = GameObject::Create("Hand", tpl.transform());
  // The hand sits at x = 0 in the template, so x = 5 on the copied reference can come only from
  // the copy's position.
  hand.transform().SetLocalPosition({0, 1, 0});
  Holder& h = tpl.AddComponent<Holder>();
  h.inside = Ref<Transform>(hand.transform());
  h.outside = Ref<Transform>(elsewhere.transform());
  h.value = 3;
  EXPECT_EQ(h.awakeValue, -1) << "templates never wake";

  GameObject& copy = Instantiate(tpl, {5, 0, 0}, Quaternion::Identity());
  Holder* ch = copy.GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 3);
  EXPECT_EQ(ch->awakeValue, 3);
  ASSERT_TRUE(ch->inside);
  // Compares addresses, since the template's hand and the copy's hand share a name and would look
  // alike by it.
  EXPECT_EQ(&ch->inside->gameObject(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(ch->outside.get(), &elsewhere.transform());
  EXPECT_NEAR(ch->inside->position().x, 5.f, 1e-5f);
  EXPECT_FALSE(copy.isTemplate());
}

// A recording component proves the order of the steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng/core/Engine.h"

using namespace eng;

namespace {

// Where the recorders write. It is null while no Journal exists, and Note then drops the line.
std::vector<std::string>* g_journal = nullptr;

class Recorder : public Component {
 public:
  ENG_COMPONENT(Recorder)
  std::string tag = "r";
  // Lines have the form tag, colon, step, such as "r:Update", and the tests compare them
  // literally.
  void Note(const char* what) {
    if (g_journal) g_journal->push_back(tag + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Points g_journal at its own lines for as long as it lives. Only one may exist at a time, since
// the destructor sets the pointer to null and doesn't restore an earlier one.
struct Journal {
  std::vector<std::string> lines;
  Journal() { g_journal = &lines; }
  ~Journal() { g_journal = nullptr; }
};

struct CoreFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  // Declared after engine and so destroyed before it. Recorders that are destroyed with the engine
  // then find g_journal null and don't write into lines that are gone.
  Journal journal;
  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
    journal.lines.clear();
  }
};

}  // namespace

TEST_F(CoreFixture, FirstFramesRunStepsInOrder) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  // 1/60 s frames against 0.02 s physics steps: five frames of six owe one step; frame 1 (the
  // fixture's) owed none, frames 2 to 4 each owe one.
  engine.Frame();
  engine.Frame();
  engine.Frame();
  // Time adds up to 2/60 = 0.033, 0.05 and 0.067 s over these frames, which is one, two and three
  // whole steps of 0.02 s. That is why each frame has exactly one FixedUpdate, placed before its
  // Update.
  std::vector<std::string> expected = {"r:Awake",      "r:OnEnable",    "r:Start",       "r:FixedUpdate",
                                       "r:Update",     "r:LateUpdate",  "r:FixedUpdate", "r:Update",
                                       "r:LateUpdate", "r:FixedUpdate", "r:Update",      "r:LateUpdate"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(CoreFixture, InactiveObjectAwakesOnFirstActivation) {
  GameObject& parent = GameObject::Create("P");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("C", parent.transform());
  child.AddComponent<Recorder>();
  engine.Frame();
  EXPECT_TRUE(journal.lines.empty()) << "nothing runs under an inactive parent";
  parent.SetActive(true);
  // No frame runs between the activation and this check, so SetActive itself must call Awake and
  // OnEnable on the child.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(journal.lines.back(), "r:OnEnable");
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:Awake"), 1);
}

TEST_F(CoreFixture, DisabledComponentAwakesButDoesNotUpdate) {
  GameObject& go = GameObject::Create("A");
  // Inside the build bracket OnEnable is held back, so the component can be disabled before it is
  // ever enabled. Without the bracket, AddComponent would already have called OnEnable.
  engine.BeginBuild();
  Recorder& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  engine.EndBuild();
  engine.Frame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:Awake"}));
  r.SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update",
                                                     "r:LateUpdate"}));
}

// Enabled, then switched off (the component, or its object) before its first frame: no Start
// while it stays off, however many frames pass; one Start, before its first Update, once back on.
TEST_F(CoreFixture, SwitchedOffBeforeItsFirstFrameStartsOnceWhenBackOn) {
  for (bool byObject : {false, true}) {
    SCOPED_TRACE(byObject ? "object deactivated" : "component disabled");
    journal.lines.clear();
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>();
    // The argument means "off", so both setters get its negation, and the same steps serve for the
    // object and for the component.
    auto off = [&](bool o) { byObject ? go.SetActive(!o) : r.SetEnabled(!o); };
    off(true);
    for (int i = 0; i < 5; ++i) engine.Frame();
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:Start"), 0);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:Update"), 0);
    // On, off and on again with no frame between them: being enabled twice before a first frame
    // must still lead to a single Start.
    off(false);
    off(true);
    off(false);
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:Start"), 1);
    auto start = std::find(journal.lines.begin(), journal.lines.end(), "r:Start");
    auto update = std::find(journal.lines.begin(), journal.lines.end(), "r:Update");
    EXPECT_LT(start, update);
    // Removed at once, so that this pass's recorder can't write into the journal of the next pass.
    DestroyImmediate(&go);
  }
}

TEST_F(CoreFixture, ComponentsRunInCreationOrder) {
  engine.BeginBuild();
  for (const char* t : {"a", "b", "c"}) GameObject::Create(t).AddComponent<Recorder>().tag = t;
  engine.EndBuild();
  engine.Frame();
  std::vector<std::string> updates;
  // The colon matters: ":Update" doesn't match "r:FixedUpdate" or "r:LateUpdate", which a search
  // for "Update" would also pick up.
  for (auto& l : journal.lines)
    if (l.find(":Update") != std::string::npos) updates.push_back(l);
  EXPECT_EQ(updates, (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}));
}

TEST_F(CoreFixture, DestroyWaitsForTheEndOfTheFrameAndRefsGoAbsent) {
  GameObject& go = GameObject::Create("A");
  GameObject& child = GameObject::Create("Child", go.transform());
  child.AddComponent<Recorder>().tag = "child";
  Ref<GameObject> ref(go);
  Ref<Recorder> childRec(child.GetComponent<Recorder>());
  engine.Frame();
  // Only the parent is destroyed. The child and its recorder must go with it, which childRec and
  // the last journal line show.
  Destroy(&go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  engine.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRec);
  EXPECT_EQ(journal.lines.back(), "child:OnDestroy");
}

TEST_F(CoreFixture, ParentingKeepsOrDropsWorldPlacement) {
  GameObject& a = GameObject::Create("A");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  GameObject& b = GameObject::Create("B");
  b.transform().SetPosition({10, 0, 5});
  // With true the world position stays and the local one is worked out anew. The parent's x axis
  // points along world -z after the turn, so the offset of 5 along +z becomes local x = -5.
  b.transform().SetParent(&a.transform(), true);
  EXPECT_NEAR(b.transform().position().z, 5.f, 1e-4f);
  EXPECT_NEAR(b.transform().localPosition().x, -5.f, 1e-4f) << "local is in the parent's turned frame";
  GameObject& c = GameObject::Create("C");
  c.transform().SetPosition({1, 0, 0});
  // With false the local values stay as they are, so (1, 0, 0) now means one unit along the
  // parent's x axis, and the world position becomes (10, 0, -1).
  c.transform().SetParent(&a.transform(), false);
  EXPECT_NEAR(c.transform().position().z, -1.f, 1e-4f);
  EXPECT_EQ(a.transform().Find("C"), &c.transform());
}

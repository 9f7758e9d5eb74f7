// The message list and its rows on a bare engine: rows copied from a template row, pushed out
// beyond the most kept, fading over the end of their real-time life, kept forever when time-outs
// are off, and posts that reach no list.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "game/screens/widgets/Ticker.h"
#include "game/screens/widgets/TickerItem.h"

namespace {

using game::Ticker;
using game::TickerItem;

// A quarter is a power of two, so sums of it carry no rounding: twelve frames make exactly 3 s,
// and the frame in which a row expires can be predicted.
constexpr float kFrame = 0.25f;  // a frame time that adds up exactly
const eng::Color kAmber{1.f, 0.5f, 0.25f, 1.f};

eng::EngineConfig QuarterSecondFrames() {
  eng::EngineConfig c;
  c.fixedFrameTime = kFrame;
  return c;
}

struct TickerFixture : ::testing::Test {
  eng::Engine engine{QuarterSecondFrames()};
  eng::Canvas* canvas = nullptr;
  TickerItem* row = nullptr;  // the template row, in the template store

  void SetUp() override {
    eng::Log::SetEcho(false);
    // The three events are static and shared by every list, so each test starts with no
    // subscribers left from an earlier one.
    Ticker::OnTickerShowMessageSimple.Clear();
    Ticker::OnTickerShowMessage.Clear();
    Ticker::OnTickerClear.Clear();
    engine.scenes().Register("UI", [](eng::Scene&) {});
    engine.scenes().LoadScene("UI");
    engine.Frame();
    canvas = &eng::GameObject::Create("Canvas").AddComponent<eng::Canvas>();

    // The template lives in the template scene, not under a list, so it is never counted among the
    // list's rows.
    eng::GameObject& tpl = eng::GameObject::Create("Row", &engine.scenes().TemplateScene());
    tpl.AddComponent<eng::RectTransform>().SetSizeDelta({900, 80});
    eng::Text& text = tpl.AddComponent<eng::Text>();
    // Differs from kAmber in every channel but alpha, so a test can tell a colour kept from the
    // template from one given with the post.
    text.SetColor({0.2f, 0.9f, 0.3f, 1.f});
    row = &tpl.AddComponent<TickerItem>();
    row->tickerText = eng::Ref<eng::Text>(text);
    row->timeToLive = 5;
    row->fadeTime = 2;
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  // The reference is set between BeginBuild and EndBuild, so it is in place when the list wakes.
  // Without a template, the list has already logged its error by the time this returns.
  Ticker& MakeTicker(bool withTemplate = true) {
    eng::RectTransform& list = eng::RectTransform::Create("Messages", canvas->transform());
    engine.BeginBuild();
    Ticker& t = list.gameObject().AddComponent<Ticker>();
    if (withTemplate) t.tickerItemTemplate = eng::Ref<TickerItem>(row);
    engine.EndBuild();
    return t;
  }

  static std::string TextOf(const eng::Ref<TickerItem>& item) { return item->tickerText->text(); }
  // A listed row that no longer exists reads as "<gone>", so it shows up as a mismatch instead of
  // being dereferenced.
  static std::vector<std::string> Texts(const Ticker& t) {
    std::vector<std::string> out;
    for (const auto& item : t.items) out.push_back(item ? TextOf(item) : "<gone>");
    return out;
  }
  // Counts the child objects, not the entries in items. A pushed-out row leaves items at once but
  // its object goes only by the end of the frame, so the tests run a frame before comparing this
  // after a removal.
  static size_t Rows(const Ticker& t) { return t.transform().children().size(); }
};

TEST_F(TickerFixture, EleventhMessagePushesTheOldestRowOutAtOnce) {
  Ticker& ticker = MakeTicker();
  for (int i = 0; i < 10; ++i) Ticker::AddItem("m" + std::to_string(i));
  ASSERT_EQ(ticker.items.size(), 10u);
  // Taken before the eleventh post, because items lets go of m0 then and this is the only way left
  // to look at it.
  eng::Ref<TickerItem> oldest = ticker.items.front();

  Ticker::AddItem("m10");
  ASSERT_EQ(ticker.items.size(), 10u) << "the default list keeps ten rows";
  EXPECT_EQ(Texts(ticker).front(), "m1");
  EXPECT_EQ(Texts(ticker).back(), "m10");
  // Destruction is marked at once but completed later, so the reference still resolves here and
  // turns empty only after the frame below.
  ASSERT_TRUE(oldest);
  EXPECT_TRUE(oldest->gameObject().isDestroyed()) << "the pushed-out row is destroyed in the same call";

  engine.Frame();
  EXPECT_FALSE(oldest) << "gone by the end of the frame";
  EXPECT_EQ(Rows(ticker), 10u);
}

TEST_F(TickerFixture, NewRowsStartFromTheTemplateOrFromThePost) {
  struct Case {
    const char* what;
    bool timeout;
    bool timed;  // posted with a lifespan and colour
    float life;
    eng::Color color;
  };
  // Rows that never time out carry the largest float as their life, which can be compared exactly.
  const float forever = std::numeric_limits<float>::max();
  const Case cases[] = {
      {"plain post keeps the template's life and text colour", true, false, 5, {0.2f, 0.9f, 0.3f, 1.f}},
      {"timed post takes its lifespan and colour", true, true, 1.5f, kAmber},
      {"plain post with time-outs off lives forever", false, false, forever, {0.2f, 0.9f, 0.3f, 1.f}},
      {"timed post with time-outs off lives forever", false, true, forever, kAmber},
  };
  Ticker& ticker = MakeTicker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the row of the case before, so that the front item is the one just posted.
    Ticker::Clear();
    ticker.allowMessageTimeout = c.timeout;
    if (c.timed) Ticker::AddItem("hello", 1.5f, kAmber);
    else Ticker::AddItem("hello");
    ASSERT_EQ(ticker.items.size(), 1u);
    const TickerItem& item = *ticker.items.front();
    EXPECT_EQ(item.tickerText->text(), "hello");
    EXPECT_EQ(item.timeToLive, c.life);
    EXPECT_EQ(item.fadeTime, 2.f) << "the fade time always comes from the template";
    EXPECT_EQ(item.fullColor, c.color);
    // No frame runs between the post and this check, so even the row with a 1.5 s life, shorter
    // than its 2 s fade, still shows its full colour.
    EXPECT_EQ(item.tickerText->color(), c.color);
    EXPECT_EQ(&item.transform().parent()->gameObject(), &ticker.gameObject()) << "rows go under the list";
  }
}

// Life 3 s, fade 1 s, counted in real time even with the game paused.
TEST_F(TickerFixture, RowKeepsItsColourThenFadesLinearlyOverItsLastSecond) {
  // Must come before the post: the row copies its fade time from the template when it is created.
  row->fadeTime = 1;
  Ticker& ticker = MakeTicker();
  eng::Time::SetTimeScale(0);
  Ticker::AddItem("fading", 3, kAmber);
  eng::Ref<TickerItem> item = ticker.items.front();

  struct Sample {
    float at;  // seconds since the post
    float alpha;
  };
  // Within the fade, alpha is the life left divided by the fade time: at 2.25 s, 0.75 s of the 3 s
  // is left, and 0.75 / 1 gives 0.75. At 2 s exactly one second is left, so alpha is still 1.
  const Sample samples[] = {{0.25f, 1}, {1.f, 1}, {2.f, 1}, {2.25f, 0.75f}, {2.5f, 0.5f}, {2.75f, 0.25f}};
  float now = 0;
  for (const Sample& s : samples) {
    // Runs only the frames missing since the last sample, for example four from 1 s to 2 s. The
    // exact frame time makes the loop stop right on the sample.
    while (now < s.at) {
      engine.Frame();
      now += kFrame;
    }
    SCOPED_TRACE(s.at);
    ASSERT_TRUE(item) << "alive before its life runs out";
    const eng::Color c = item->tickerText->color();
    EXPECT_FLOAT_EQ(c.a, s.alpha);
    EXPECT_EQ(eng::Color(c.r, c.g, c.b), eng::Color(kAmber.r, kAmber.g, kAmber.b)) << "only the alpha fades";
  }

  int expiries = 0;
  item->OnItemExpired.Subscribe(this, [&] { ++expiries; });
  // The samples ended at 2.75 s, so this twelfth frame uses up the last 0.25 s.
  engine.Frame();  // 3 s
  EXPECT_EQ(expiries, 1);
  EXPECT_FALSE(item) << "the row removes itself when its life runs out";
  EXPECT_TRUE(ticker.items.empty()) << "and leaves the list";
  eng::Time::SetTimeScale(1);
}

TEST_F(TickerFixture, WithoutTimeoutsRowsNeverFadeAndLeaveOnlyWhenPushedOutOrCleared) {
  Ticker& ticker = MakeTicker();
  ticker.allowMessageTimeout = false;
  ticker.maxNumberOfItem = 2;
  Ticker::AddItem("a");
  Ticker::AddItem("b", 0.5f, kAmber);
  // 60 / 0.25 is 240 frames. Row "b" asked for 0.5 s and would be gone after two of them if its
  // lifespan counted.
  engine.RunFrames(static_cast<int>(60 / kFrame));  // a minute
  ASSERT_EQ(Texts(ticker), (std::vector<std::string>{"a", "b"}));
  for (const auto& item : ticker.items) EXPECT_EQ(item->tickerText->color().a, 1.f) << TextOf(item);

  // The list holds at most two here, so the third post pushes "a" out although no row has timed
  // out.
  Ticker::AddItem("c");
  engine.Frame();
  EXPECT_EQ(Texts(ticker), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Rows(ticker), 2u);

  Ticker::Clear();
  EXPECT_TRUE(ticker.items.empty());
  engine.Frame();
  EXPECT_EQ(Rows(ticker), 0u);
}

// A row pushed out lives on until the end of the frame; if its life runs out in that frame its
// expiry must not take the row after it out of the list.
TEST_F(TickerFixture, PushedOutRowExpiringInTheSameFrameLeavesTheNextRowListed) {
  Ticker& ticker = MakeTicker();
  ticker.maxNumberOfItem = 1;
  // With room for one row, the second post pushes "short" out while it has exactly one frame of
  // life left. The single frame below therefore both runs out its life and completes its
  // destruction.
  Ticker::AddItem("short", kFrame, kAmber);
  Ticker::AddItem("long", 10, kAmber);
  engine.Frame();
  EXPECT_EQ(Texts(ticker), (std::vector<std::string>{"long"}));
  EXPECT_EQ(Rows(ticker), 1u);
}

TEST_F(TickerFixture, PostsReachingNoEnabledListDoNothingAndReportNothing) {
  struct Case {
    const char* what;
    void (*prepare)(Ticker&);
  };
  const Case cases[] = {
      {"list disabled", [](Ticker& t) { t.SetEnabled(false); }},
      {"list object hidden", [](Ticker& t) { t.gameObject().SetActive(false); }},
      {"list destroyed", [](Ticker& t) { eng::DestroyImmediate(&t.gameObject()); }},
  };
  {
    SCOPED_TRACE("no list at all");
    // Runs before any list is made, so the events cleared in SetUp have no subscriber.
    eng::LogCapture log;
    Ticker::AddItem("x");
    Ticker::AddItem("x", 1, kAmber);
    Ticker::Clear();
    engine.Frame();
    EXPECT_TRUE(log.Records().empty());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ticker& ticker = MakeTicker();
    // One case destroys the list, after which the plain reference must not be used. The checks at
    // the end go through this one, which then tests false and skips them.
    eng::Ref<Ticker> ref(ticker);
    c.prepare(ticker);
    // Capturing starts after the list is prepared, so only what the posts, the clear and the frame
    // report is counted.
    eng::LogCapture log;
    Ticker::AddItem("x");
    Ticker::AddItem("x", 1, kAmber);
    Ticker::Clear();
    engine.Frame();
    EXPECT_TRUE(log.Records().empty());
    if (ref) {
      EXPECT_TRUE(ref->items.empty());
      EXPECT_EQ(Rows(*ref), 0u);
    }
  }
}

TEST_F(TickerFixture, MissingReferencesAreReportedWhenCreated) {
  {
    // The capture must be open before the list is built, since the missing template is reported
    // during the build.
    eng::LogCapture log;
    Ticker& ticker = MakeTicker(false);
    EXPECT_EQ(log.Records().size(), 1u) << "an error names the missing row template";
    Ticker::AddItem("x");
    Ticker::AddItem("x", 1, kAmber);
    EXPECT_TRUE(ticker.items.empty());
    EXPECT_EQ(Rows(ticker), 0u);
  }
  {
    eng::LogCapture log;
    eng::GameObject& bare = eng::GameObject::Create("Bare", canvas->transform());
    // Added outside a BeginBuild block, the row wakes within this call, so its error is already
    // logged on the next line.
    TickerItem& item = bare.AddComponent<TickerItem>();
    EXPECT_TRUE(log.Contains("TickerItem - Missing reference to text component!"));
    // One frame of life against four frames run: a row that did count down would have changed this
    // value.
    item.timeToLive = kFrame;
    engine.RunFrames(4);
    EXPECT_EQ(item.timeToLive, kFrame) << "a row without a text does not count down";
    item.SetColor(kAmber);
    EXPECT_EQ(item.fullColor, kAmber) << "the colour is kept even without a text";
  }
}

}  // namespace

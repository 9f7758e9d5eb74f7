/*
 * Runs two small behaviours frame by frame: one turns an object while it is drawn, the other
 * blinks renderers on and off. Neither test needs real rendering, because a static hook in
 * RendererQuery tells the code which components count as renderers, and the fixture points it at a
 * fake. The hook is shared by the whole process, so it is set before each test and cleared
 * afterwards. Expected values assume 60 frames a second.
 */
#include "game/props/CircleRotate.h"

#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "game/props/SimpleBlinker.h"

namespace {

// Stands in for a renderer: a component whose switch says whether its object is drawn.
class FakeRenderer : public eng::Component {
 public:
  ENG_COMPONENT(FakeRenderer)
};

class SmallBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    game::RendererQuery::isRenderer = [](const eng::Component& c) {
      return dynamic_cast<const FakeRenderer*>(&c) != nullptr;
    };
  }
  void TearDown() override { game::RendererQuery::isRenderer = nullptr; }
  eng::Engine engine;
};

// At 50 degrees a second, 0.6 s turns the first object by 30 degrees. The second has an axis
// length of 2 and direction -1, so it turns by -60, which reads back as 300.
TEST_F(SmallBehaviourTest, CircleRotateTurnsByFrameTimeInEitherSenseOnlyWhileDrawn) {
  eng::GameObject& a = eng::GameObject::Create("Forward");
  auto& fa = a.AddComponent<FakeRenderer>();
  auto& ra = a.AddComponent<game::CircleRotate>();
  ra.rotateAxis = {0, 1, 0};
  eng::GameObject& b = eng::GameObject::Create("Backward");
  b.AddComponent<FakeRenderer>();
  auto& rb = b.AddComponent<game::CircleRotate>();
  rb.rotateAxis = {0, 2, 0};
  rb.direction = -1;
  engine.RunFrames(36);  // 0.6 s; the first frame's Update comes after its Start
  EXPECT_NEAR(a.transform().localEulerAngles().y, 50 * 0.6f, 0.01f);
  EXPECT_NEAR(b.transform().localEulerAngles().y, 360 - 2 * 50 * 0.6f, 0.01f) << "the other way, twice the weight";

  fa.SetEnabled(false);
  engine.RunFrames(30);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 30, 0.01f) << "a hidden object does not turn";

  eng::Engine::Get().time().timeScale = 0.5f;
  fa.SetEnabled(true);
  // Sixty frames at half time scale are 0.5 s of game time, which adds 25 degrees to the 30 kept
  // while hidden.
  engine.RunFrames(60);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 30 + 25, 0.01f) << "it follows game time, not frames";
}

TEST_F(SmallBehaviourTest, BlinkerTogglesEveryIntervalPlusOneFrames) {
  eng::GameObject& go = eng::GameObject::Create("Marker");
  auto& own = go.AddComponent<FakeRenderer>();
  auto& child = eng::GameObject::Create("Glow", go.transform()).AddComponent<FakeRenderer>();
  auto& blink = go.AddComponent<game::SimpleBlinker>();
  blink.isActive = true;  // set on the object: the timer starts at 0
  engine.Frame();
  // The blinker drives its own object's renderer and the child's together.
  EXPECT_EQ(blink.thisRenderers.size(), 2u);
  EXPECT_FALSE(own.enabled()) << "toggles on its first frame";
  EXPECT_FALSE(child.enabled());
  EXPECT_TRUE(blink.isInvisible);
  std::vector<bool> shown;
  for (int i = 0; i < 8; ++i) {
    engine.Frame();
    shown.push_back(own.enabled());
  }
  // The first toggle hid them on frame 1, the next come on frames 5 and 9. That is a period of
  // four frames, an interval of 3 plus one.
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true, true, true, false}));

  // Disabling shows the renderers but leaves isInvisible true, so the flag and the screen disagree
  // until the next toggle.
  blink.DisableBlinker();
  EXPECT_TRUE(own.enabled());
  EXPECT_TRUE(child.enabled());
  EXPECT_TRUE(blink.isInvisible) << "left as it was";
  engine.RunFrames(5);
  EXPECT_TRUE(own.enabled());

  // Unlike setting isActive directly, this starts a full wait: three frames pass and the fourth
  // toggles. That toggle flips isInvisible to false and enables renderers that are already on, so
  // the first visible change comes four frames later.
  blink.EnableBlinker();
  engine.RunFrames(3);
  EXPECT_TRUE(own.enabled());
  engine.Frame();
  EXPECT_TRUE(own.enabled()) << "stopped while invisible: the first toggle switches them on";
  EXPECT_FALSE(blink.isInvisible);
  engine.RunFrames(4);
  EXPECT_FALSE(own.enabled());
}

TEST_F(SmallBehaviourTest, BlinkerWithIntervalZeroTogglesEveryFrame) {
  eng::GameObject& go = eng::GameObject::Create("Marker");
  auto& own = go.AddComponent<FakeRenderer>();
  auto& blink = go.AddComponent<game::SimpleBlinker>();
  blink.blinkInterval = 0;
  engine.Frame();
  // With an interval of 0 there is no wait after enabling, so the very next frame already toggles.
  blink.EnableBlinker();
  bool last = own.enabled();
  for (int i = 0; i < 6; ++i) {
    engine.Frame();
    EXPECT_NE(own.enabled(), last) << "frame " << i;
    last = own.enabled();
  }
}

}  // namespace

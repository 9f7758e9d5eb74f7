// The marker over a world point: hidden until Init, then placed each frame, after the frame's
// updates, where the main camera sees the point (in canvas units from the canvas's centre), and
// left alone once hidden again.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/core/Engine.h"
#include "eng/render/Camera.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "game/screens/GuiController.h"
#include "game/screens/widgets/InGameUI.h"

namespace {

using game::InGameUI;

// A vertical field of view of 90 degrees puts the top edge of the view one unit up per unit
// ahead, which keeps the expected places easy to read.
constexpr float kAhead = 10.f;

struct InGameUIFixture : ::testing::Test {
  eng::Engine engine;
  eng::Canvas* canvas = nullptr;
  eng::Camera* camera = nullptr;
  InGameUI* marker = nullptr;
  eng::GameObject* meter = nullptr;

  void SetUp() override {
    eng::Log::SetEcho(false);
    engine.scenes().Register("UI", [](eng::Scene&) {});
    engine.scenes().LoadScene("UI");
    engine.Frame();
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    camera = &cam.AddComponent<eng::Camera>();
    camera->SetFieldOfView(90);

    eng::GameObject& root = eng::GameObject::Create("UI");
    root.AddComponent<eng::CanvasScaler>();
    root.AddComponent<game::GuiController>();
    canvas = &root.AddComponent<eng::Canvas>();

    eng::RectTransform& m = eng::RectTransform::Create("Marker", canvas->transform());
    eng::RectTransform& content = eng::RectTransform::Create("Meter", m.transform());
    content.gameObject().AddComponent<eng::Image>();
    meter = &content.gameObject();
    engine.BeginBuild();
    marker = &m.gameObject().AddComponent<InGameUI>();
    marker->baseObj = eng::Ref<eng::GameObject>(meter);
    engine.EndBuild();
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  eng::Vector2 MarkerAt() const {
    eng::Vector3 p = marker->transform().localPosition();
    return {p.x, p.y};
  }
  // Half the view's width at one unit ahead.
  float HalfWidthPerUnit() const {
    return static_cast<float>(engine.screenWidth()) / static_cast<float>(engine.screenHeight());
  }
};

TEST_F(InGameUIFixture, HiddenUntilInitAndGivesTheCanvasTheUiView) {
  EXPECT_FALSE(meter->activeSelf()) << "the content is hidden when the marker wakes";
  EXPECT_FALSE(marker->isVisible);
  EXPECT_EQ(marker->canvasCamera.get(), game::GuiController::GetGuiCam());
  EXPECT_EQ(marker->canvasPlaneDistance, 20.f);

  marker->transform().SetLocalPosition({123, 45, 0});
  engine.Frame();
  EXPECT_EQ(MarkerAt(), eng::Vector2(123, 45)) << "a hidden marker is not placed";

  marker->Init({0, 0, kAhead});
  EXPECT_TRUE(meter->activeSelf());
  EXPECT_EQ(marker->targetPos, eng::Vector3(0, 0, kAhead));
}

TEST_F(InGameUIFixture, SitsWhereTheMainCameraSeesTheTargetPlusItsOffset) {
  struct Case {
    const char* what;
    int screenW, screenH;  // the canvas stays 1080 x 1920 units on either screen
    eng::Vector3 target;
    eng::Vector3 offset;
    eng::Vector2 expected;  // canvas units from the centre
  };
  const float sideways = HalfWidthPerUnit() * kAhead;  // the right edge at kAhead
  const Case cases[] = {
      {"straight ahead", 1080, 1920, {0, 0, kAhead}, {}, {0, 0}},
      {"top edge", 1080, 1920, {0, kAhead, kAhead}, {}, {0, 960}},
      {"bottom quarter", 1080, 1920, {0, -kAhead / 2, kAhead}, {}, {0, -480}},
      {"right edge", 1080, 1920, {sideways, 0, kAhead}, {}, {540, 0}},
      {"offset lifts it", 1080, 1920, {0, 0, kAhead}, {0, kAhead / 2, 0}, {0, 480}},
      {"half-size screen, same canvas units", 540, 960, {0, kAhead, kAhead}, {}, {0, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetScreenSize(c.screenW, c.screenH);
    marker->localOffset = c.offset;
    marker->Init(c.target);
    engine.Frame();
    EXPECT_NEAR(MarkerAt().x, c.expected.x, 0.5f);
    EXPECT_NEAR(MarkerAt().y, c.expected.y, 0.5f);
    EXPECT_EQ(marker->transform().localPosition().z, 0.f);
  }
}

// Something moves the camera in its own Update (as the game camera follows the player); the
// marker, placed after the updates, matches the camera of the same frame.
class CameraMover : public eng::Component {
 public:
  ENG_COMPONENT(CameraMover)
  void Update() override { transform().SetPosition(transform().position() + eng::Vector3(0, step, 0)); }
  float step = 0;
};

TEST_F(InGameUIFixture, FollowsTheCameraOfTheSameFrameAndStopsWhenHidden) {
  // Created after the marker, so its Update would come too late for a marker placed in Update.
  CameraMover& mover = camera->gameObject().AddComponent<CameraMover>();
  marker->Init({0, 0, kAhead});
  engine.Frame();
  ASSERT_NEAR(MarkerAt().y, 0, 0.5f);

  mover.step = -kAhead / 2;  // the camera sinks: the point rises in the view
  engine.Frame();
  EXPECT_NEAR(MarkerAt().y, 480, 0.5f);

  marker->HideMeter();
  EXPECT_FALSE(meter->activeSelf());
  EXPECT_FALSE(marker->isVisible);
  engine.Frame();
  EXPECT_NEAR(MarkerAt().y, 480, 0.5f) << "a hidden marker stays where it was";

  mover.step = 0;
  marker->Init({0, 0, kAhead});
  engine.Frame();
  EXPECT_NEAR(MarkerAt().y, 960, 0.5f) << "shown again, it follows from the camera's new place";
}

}  // namespace

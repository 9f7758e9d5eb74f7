/*
 * Runs an engine with frames of a fixed length and checks how the measured frame rate sets the
 * camera's far clip distance. The manager counts frames, turns the rate into a target by a clamped
 * straight line, and moves the camera's distance toward that target a little each frame. Each test
 * builds its own rig, since the frame length is fixed when the engine is made.
 */
#include "game/camera/FPSManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "eng/core/Engine.h"
#include "eng/render/Camera.h"

namespace {

struct Rig {
  explicit Rig(float fps) : engine(Config(fps)) {
    engine.scenes().Register("S", [](eng::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
    eng::GameObject& go = eng::GameObject::Create("GameCamera");
    cam = &go.AddComponent<eng::Camera>();
    manager = &go.AddComponent<game::FPSManager>();
    manager->_targetCam = eng::Ref<eng::Camera>(cam);
  }
  static eng::EngineConfig Config(float fps) {
    eng::EngineConfig c;
    c.fixedFrameTime = 1.f / fps;  // headless frames of a chosen length
    return c;
  }
  eng::Engine engine;
  eng::Camera* cam = nullptr;
  game::FPSManager* manager = nullptr;
};

TEST(FPSManagerTest, TheMeasuredRateSetsTheTarget) {
  struct Case {
    float fps;
    float low, high;  // the target's range for a rate measured within a frame or two
  };
  for (Case c : {Case{24, 180, 250}, Case{10, 150, 150}, Case{20, 150, 190}, Case{40, 400, 400}, Case{35, 380, 400}}) {
    Rig rig(c.fps);
    rig.engine.RunFrames(static_cast<int64_t>(c.fps * 3));
    game::FPSManager& m = *rig.manager;
    EXPECT_LE(std::abs(m.m_CurrentFps - static_cast<int>(c.fps)), 2) << c.fps << " frames a second";
    // Uses the measured rate, not the nominal one, so a count that is off by one or two still has
    // an exact expected target.
    const float rule = std::clamp(m.cVar + m.mVar * static_cast<float>(m.m_CurrentFps), 150.f, 400.f);
    EXPECT_FLOAT_EQ(m.targetFarclip, rule) << c.fps;
    EXPECT_FLOAT_EQ(m.FarClipFor(m.m_CurrentFps), rule) << c.fps;
    EXPECT_GE(m.targetFarclip, c.low) << c.fps;
    EXPECT_LE(m.targetFarclip, c.high) << c.fps;
  }
  game::FPSManager rule;
  // The unclamped line at 24 frames a second, taken from the default coefficients.
  EXPECT_NEAR(rule.cVar + rule.mVar * 24, 216.69f, 0.01f);
}

TEST(FPSManagerTest, TheDistanceGlidesTowardTheTarget) {
  Rig rig(40);
  game::FPSManager& m = *rig.manager;
  rig.engine.RunFrames(10);
  EXPECT_EQ(m.targetFarclip, 0.f) << "no measurement yet";
  EXPECT_LT(rig.cam->farClipPlane(), 1000.f) << "gliding toward 0 meanwhile";
  rig.engine.RunFrames(30);
  ASSERT_EQ(m.targetFarclip, 400.f);
  float last = rig.cam->farClipPlane();
  rig.engine.Frame();
  const float step = rig.cam->farClipPlane() - last;
  EXPECT_NEAR(step, (400 - last) / 40, 1e-3f) << "a fraction of the way per frame: the frame time";
  rig.engine.RunFrames(400);
  // Each frame leaves 0.975 of the gap. After 400 frames about 0.00004 of it remains, far below
  // the half unit allowed.
  EXPECT_NEAR(rig.cam->farClipPlane(), 400, 0.5f);
}

TEST(FPSManagerTest, ADisabledCameraIsLeftAlone) {
  Rig rig(30);
  rig.cam->SetEnabled(false);
  rig.engine.RunFrames(90);
  EXPECT_EQ(rig.manager->m_FpsAccumulator, 0) << "no frames counted";
  EXPECT_EQ(rig.cam->farClipPlane(), 1000.f) << "the camera's own distance";
  // With the reference empty the manager still runs each frame, so it has to cope with having no
  // camera.
  rig.manager->_targetCam.reset();
  rig.engine.RunFrames(30);
  EXPECT_EQ(rig.manager->m_FpsAccumulator, 0);
}

}  // namespace

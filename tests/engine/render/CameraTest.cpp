/*
 * Checks how a camera turns world points into clip space, screen pixels and rays, which camera
 * counts as the main one, how boxes are culled and how a directional shadow view is fitted. The
 * camera tests share a fixture that starts an engine with an empty scene; one helper makes cameras
 * and another projects points and divides by w, so results can be compared with the view's edges
 * at -1 and 1. The culling and shadow tests need no engine and call the matrix functions directly.
 */
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/render/Camera.h"
#include "render/RenderWorld.h"
#include "render/ViewMath.h"

namespace {

using namespace eng;

constexpr float kPortrait = 1080.f / 1920.f;

struct CameraFixture : ::testing::Test {
  Engine engine;
  // The empty scene is registered before it is loaded by name, and one frame runs before the test
  // body. Tests begin with no camera, which the null check on Camera::main() relies on.
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("S", [](Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
  }
  void TearDown() override { Log::SetEcho(true); }

  // The camera belongs to a new game object and is live at once: tests read Camera::main()
  // straight after this without running a frame.
  Camera& Make(const char* name, Vector3 at, Quaternion turn = {}) {
    Camera& c = GameObject::Create(name).AddComponent<Camera>();
    c.transform().SetPosition(at);
    c.transform().SetRotation(turn);
    return c;
  }
  // Divides by w after the view projection, so the visible range runs from -1 to 1. The point must
  // lie in front of the camera, since w is zero in the camera's own plane.
  static Vector3 Ndc(const Camera& c, Vector3 world, float aspect = kPortrait) {
    Vector4 clip = Multiply(c.viewProjectionMatrix(aspect), {world.x, world.y, world.z, 1});
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
  }
};

TEST_F(CameraFixture, NearAndFarPlanesProjectToTheEndsOfTheDepthRange) {
  Camera& c = Make("Cam", {1, 2, 3}, Quaternion::Euler(20, 35, 0));
  c.SetNearClipPlane(0.5f);
  c.SetFarClipPlane(150);
  const Vector3 fwd = c.transform().forward();
  EXPECT_NEAR(Ndc(c, c.transform().position() + fwd * 150.f).z, 1.f, 1e-4f);
  EXPECT_NEAR(Ndc(c, c.transform().position() + fwd * 0.5f).z, -1.f, 1e-4f);
  // The far distance changes at run time and the projection follows it.
  c.SetFarClipPlane(400);
  // With near 0.5 and far 400, a point 150 away lands at about 1.0025 - 0.0067 = 0.996, just short
  // of the far end.
  EXPECT_LT(Ndc(c, c.transform().position() + fwd * 150.f).z, 1.f);
  EXPECT_NEAR(Ndc(c, c.transform().position() + fwd * 400.f).z, 1.f, 1e-4f);
}

TEST_F(CameraFixture, PortraitFrameEdgesAndHandedness) {
  Camera& c = Make("Cam", {0, 0, 0});
  c.SetFieldOfView(60);
  const float d = 10;
  // Half of the 60 degree field is 30, so at depth 10 the half height is about 5.77 and the half
  // width 5.77 * 0.5625, about 3.25.
  const float halfH = d * std::tan(30 * kDeg2Rad);
  const float halfW = halfH * kPortrait;
  EXPECT_NEAR(Ndc(c, {0, halfH, d}).y, 1.f, 1e-4f) << "the vertical field of view spans the height";
  EXPECT_NEAR(Ndc(c, {halfW, 0, d}).x, 1.f, 1e-4f) << "the width is the height times the portrait aspect";
  // Right in the world is right on the screen; up is up.
  EXPECT_GT(Ndc(c, {1, 0, d}).x, 0);
  EXPECT_GT(Ndc(c, {0, 1, d}).y, 0);
  // A camera turned to look along +x sees +z on its left.
  Camera& side = Make("Side", {0, 0, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_LT(Ndc(side, {d, 0, 1}).x, 0);
}

TEST_F(CameraFixture, ScreenPointsAndRaysRoundTrip) {
  Camera& c = Make("Cam", {0, 9, -9});
  c.transform().LookAt({0, 0, 0});
  const Vector3 world{1.5f, 0.25f, 2};
  const Vector3 s = c.WorldToScreenPoint(world, 1080, 1920);
  // z is the distance along the view direction, not the straight-line distance: here (8.75 + 11) *
  // 0.7071, about 13.97.
  EXPECT_NEAR(s.z, Vector3::Dot(world - c.transform().position(), c.transform().forward()), 1e-3f);
  const CameraRay ray = c.ScreenPointToRay({s.x, s.y}, 1080, 1920);
  const Vector3 toPoint = (world - ray.origin).Normalized();
  EXPECT_NEAR(Vector3::Dot(toPoint, ray.direction), 1.f, 1e-4f) << "the ray through the pixel passes the point";
  const Vector3 centre = c.WorldToScreenPoint({0, 0, 0}, 1080, 1920);
  EXPECT_NEAR(centre.x, 540, 0.05f);
  EXPECT_NEAR(centre.y, 960, 0.05f);
}

TEST_F(CameraFixture, MainIsTheFirstLiveCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = Make("A", {});
  Camera& b = Make("B", {});
  EXPECT_EQ(Camera::main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &b);
  a.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &b) << "a re-enabled camera queues after those already live";
  b.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &a);
  // b still exists but its object is inactive, so destroying a leaves no live camera.
  DestroyImmediate(&a.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraFixture, TemplateCopiesRegisterOnlyWhenInstantiated) {
  GameObject& tmpl = GameObject::Create("CamTemplate", &engine.scenes().TemplateScene());
  tmpl.AddComponent<Camera>().SetFarClipPlane(77);
  EXPECT_EQ(Camera::main(), nullptr) << "templates never wake";
  GameObject& copy = Instantiate(tmpl);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main(), copy.GetComponent<Camera>());
  EXPECT_FLOAT_EQ(Camera::main()->farClipPlane(), 77);
}

TEST_F(CameraFixture, ClipPlanesStayOrderedAndFogFollowsTheFarPlane) {
  Camera& c = Make("Cam", {});
  c.SetFarClipPlane(-5);
  EXPECT_GT(c.farClipPlane(), c.nearClipPlane());
  c.SetNearClipPlane(0);
  EXPECT_GT(c.nearClipPlane(), 0);
  c.SetFogRange(50, 300);
  c.SetFarClipPlane(1000);
  EXPECT_FLOAT_EQ(c.EffectiveFogStart(), 50);
  EXPECT_FLOAT_EQ(c.EffectiveFogEnd(), 300);
  // The fog range shrinks in proportion once its end passes the far plane: 150 / 300 halves it, so
  // 50 to 300 becomes 25 to 150.
  c.SetFarClipPlane(150);
  EXPECT_FLOAT_EQ(c.EffectiveFogEnd(), 150) << "geometry is fully fogged by the time the far plane cuts it";
  EXPECT_FLOAT_EQ(c.EffectiveFogStart(), 25);
}

TEST(ViewMath, FrustumCullsBoxesOutsideTheView) {
  const Matrix4 vp = PerspectiveMatrix(60, kPortrait, 0.3f, 100) * ViewMatrix({0, 0, 0}, {});
  const Frustum f = Frustum::FromMatrix(vp);
  auto box = [](Vector3 c, float h) { return Bounds{c - Vector3{h, h, h}, c + Vector3{h, h, h}}; };
  EXPECT_TRUE(f.Intersects(box({0, 0, 10}, 1)));
  EXPECT_FALSE(f.Intersects(box({0, 0, -10}, 1))) << "behind the camera";
  EXPECT_FALSE(f.Intersects(box({0, 0, 120}, 1))) << "beyond the far plane";
  EXPECT_FALSE(f.Intersects(box({30, 0, 10}, 1))) << "off to the side";
  EXPECT_TRUE(f.Intersects(box({0, 0, 100}, 1))) << "straddling the far plane";
}

TEST(ViewMath, ShadowFitCoversTheViewAndMovesInWholeTexels) {
  const Vector3 light = Vector3{0.3f, -1, 0.5f}.Normalized();
  const int mapSize = 1024;
  for (float yaw : {0.f, 45.f, 170.f}) {
    const Quaternion rot = Quaternion::Euler(40, yaw, 0);
    const Vector3 eye{3, 9, -9};
    ShadowView sv = FitDirectionalShadow(eye, rot, 60, kPortrait, 0.3f, 40, light, mapSize, 50);
    const float tanHalf = std::tan(30 * kDeg2Rad);
    // The near and far ends of the fitted range give eight corners; when these lie inside the map,
    // so does the whole convex view between them.
    for (float d : {0.3f, 40.f})
      for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
          Vector3 corner = eye + rot * Vector3{sx * d * tanHalf * kPortrait, sy * d * tanHalf, d};
          Vector3 p = sv.viewProjection.MultiplyPoint(corner);
          EXPECT_LE(std::fabs(p.x), 1.f) << "yaw " << yaw;
          EXPECT_LE(std::fabs(p.y), 1.f) << "yaw " << yaw;
          EXPECT_LE(std::fabs(p.z), 1.f) << "yaw " << yaw;
        }
  }
  // A small camera move shifts the map by whole texels, so a fixed point keeps its place in the
  // texel grid.
  const Quaternion rot = Quaternion::Euler(40, 0, 0);
  ShadowView a = FitDirectionalShadow({0, 9, -9}, rot, 60, kPortrait, 0.3f, 40, light, mapSize, 50);
  ShadowView b = FitDirectionalShadow({0.37f, 9, -8.71f}, rot, 60, kPortrait, 0.3f, 40, light, mapSize, 50);
  EXPECT_FLOAT_EQ(a.worldTexel, b.worldTexel) << "the covered square keeps its size";
  const Vector3 pa = a.viewProjection.MultiplyPoint({1, 0, 2}), pb = b.viewProjection.MultiplyPoint({1, 0, 2});
  // The map spans 2 units in x, from -1 to 1, so a shift of 0.0078125 is 0.0078125 * 1024 / 2 = 4
  // texels.
  const float texels = (pb.x - pa.x) * mapSize / 2;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);
}

}  // namespace

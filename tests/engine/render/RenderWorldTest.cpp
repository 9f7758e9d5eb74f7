/*
 * Checks the scene side of rendering without opening a window: which renderers RenderWorld lists,
 * what a MeshRenderer hands on to its copies, its materials and bounds, and a light's direction.
 * The fixture loads an empty scene and runs a frame before each test, so the list holds only what
 * the test itself creates. The PNG test stands apart from the fixture: it writes a file with
 * WritePng and reads it back with stb_image.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "eng/core/Engine.h"
#include "eng/render/Light.h"
#include "eng/render/MeshRenderer.h"
#include "eng/render/Screenshot.h"
#include "render/RenderWorld.h"
#include "tests/support/TestEngine.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace eng;

struct RenderWorldFixture : ::testing::Test {
  Engine engine;
  std::shared_ptr<const Mesh> box = Mesh::Share(Mesh::Box({1, 1, 1}));
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("S", [](Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Frame();
  }
  void TearDown() override { Log::SetEcho(true); }
  const std::vector<MeshRenderer*>& Drawn() { return RenderWorld::Get().renderers(); }
};

TEST_F(RenderWorldFixture, RenderersAreListedWhileLive) {
  GameObject& parent = GameObject::Create("Parent");
  MeshRenderer& a = GameObject::Create("A", parent.transform()).AddComponent<MeshRenderer>(box, Material{});
  MeshRenderer& b = GameObject::Create("B").AddComponent<MeshRenderer>(box, Material{});
  // Compares order as well as content: the renderer added first comes first.
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&a, &b}));
  a.SetEnabled(false);
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&b})) << "a switched-off renderer (a blink) is not drawn";
  a.SetEnabled(true);
  // The renderer was switched on again just before, so the inactive parent is the only reason for
  // it to be missing.
  parent.SetActive(false);
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&b})) << "nor one under an inactive parent";
  Destroy(&b.gameObject());
  // The list is read after a further frame, so the test does not say whether a destroyed renderer
  // leaves at once.
  engine.Frame();
  EXPECT_TRUE(Drawn().empty());

  GameObject& tmpl = GameObject::Create("Prop", &engine.scenes().TemplateScene());
  tmpl.AddComponent<MeshRenderer>(box, Material{Color{1, 0, 0}});
  EXPECT_TRUE(Drawn().empty()) << "templates are never drawn";
  GameObject& copy = Instantiate(tmpl);
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_EQ(Drawn()[0], copy.GetComponent<MeshRenderer>());
  EXPECT_EQ(Drawn()[0]->mesh(), box) << "copies share the mesh";
}

TEST_F(RenderWorldFixture, CopiesShareTheCoarseMeshAndItsLimit) {
  Mesh coarse;
  {
    // Meshes made while this object lives come out coarse. The block ends it before `full` is made
    // from the same arguments, and `coarse` is declared outside to outlive it.
    const Mesh::CoarseScope scope;
    coarse = Mesh::Sphere(0.5f, 12, 8);
  }
  auto full = Mesh::Share(Mesh::Sphere(0.5f, 12, 8));
  auto low = Mesh::Share(std::move(coarse));
  GameObject& tmpl = GameObject::Create("Head", &engine.scenes().TemplateScene());
  MeshRenderer& r = tmpl.AddComponent<MeshRenderer>(full, Material{});
  EXPECT_EQ(r.coarseMesh(), nullptr) << "without a coarse copy the mesh is always drawn";
  r.SetCoarseMesh(low, 30.f);
  const MeshRenderer* copy = Instantiate(tmpl).GetComponent<MeshRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->mesh(), full);
  EXPECT_EQ(copy->coarseMesh(), low);
  EXPECT_EQ(copy->coarsePixels(), 30.f);
}

TEST_F(RenderWorldFixture, MaterialsPerPart) {
  MeshRenderer& r = GameObject::Create("R").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.material(3).color, Color::White()) << "no materials: white";
  r.SetMaterial(2, Material{Color{0, 0, 1}});
  // Setting index 2 on an empty list grows it to three, with white filling the gap.
  ASSERT_EQ(r.materials().size(), 3u);
  EXPECT_EQ(r.material(1).color, Color::White());
  EXPECT_EQ(r.material(7).color, (Color{0, 0, 1})) << "parts past the list use the last material";
  r.SetColor({0, 1, 0});
  EXPECT_EQ(r.color(), (Color{0, 1, 0}));
  // SetColor recolours the first material and leaves the others alone.
  EXPECT_EQ(r.material(2).color, (Color{0, 0, 1}));
}

TEST_F(RenderWorldFixture, WorldBoundsFollowTheTransform) {
  MeshRenderer& r = GameObject::Create("R").AddComponent<MeshRenderer>(box, Material{});
  r.transform().SetPosition({10, 0, 0});
  r.transform().SetLocalScale({2, 1, 1});
  r.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  // Scale applies along the box's own axes before the turn, so the side of length 2 swings from x
  // to z.
  Bounds b = r.worldBounds();
  EXPECT_NEAR(b.size().x, 1, 1e-4f);
  EXPECT_NEAR(b.size().z, 2, 1e-4f);
  EXPECT_NEAR(b.center().x, 10, 1e-4f);
}

TEST_F(RenderWorldFixture, LightShinesAlongItsForward) {
  Light& l = GameObject::Create("Sun").AddComponent<Light>();
  l.transform().SetRotation(Quaternion::Euler(90, 0, 0));
  EXPECT_NEAR(l.direction().y, -1, 1e-4f) << "pitched down a quarter turn: straight down";
  EXPECT_EQ(Light::main(), &l);
  l.SetShadowStrength(3);
  // A strength of 3 is clamped to 1.
  EXPECT_FLOAT_EQ(l.shadowStrength(), 1);
}

TEST(Screenshot, PngKeepsTheBottomRowAtTheBottom) {
  testing_support::TempDir dir;
  // 2 x 2, bottom row red, top row blue (rows bottom first, as the screen keeps them).
  std::vector<uint8_t> rgba{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  const std::string path = dir.File("shot.png");
  ASSERT_TRUE(WritePng(path, 2, 2, rgba));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // Asking for 4 channels makes a row 2 * 4 = 8 bytes: byte 2 is the blue of the top left pixel,
  // byte 8 the red of the pixel below it.
  EXPECT_EQ(data[2], 255) << "the file's first (top) row is the blue one";
  EXPECT_EQ(data[8], 255) << "its second row the red one";
  stbi_image_free(data);

  Log::SetEcho(false);
  LogCapture log;
  // A 3 x 3 picture needs 36 bytes and there are 16.
  EXPECT_FALSE(WritePng(path, 3, 3, rgba)) << "a size that does not match the pixels";
  EXPECT_FALSE(WritePng(dir.File("no/such/dir/x.png"), 2, 2, rgba));
  // Each refused write logs one record.
  EXPECT_EQ(log.Records().size(), 2u);
  Log::SetEcho(true);
}

}  // namespace

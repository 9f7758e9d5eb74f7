// The GPU copies of pictures keep only the channels a picture uses, and follow it when it changes.
// needs: window
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "eng/core/Log.h"
#include "eng/platform/Window.h"
#include "render/GpuCache.h"

using namespace eng;
using eng::render_detail::GpuCache;
using Layout = GpuCache::TextureLayout;

namespace {

// A 3 x 2 picture of `base`, with one pixel `odd` (the last one drawn decides).
std::shared_ptr<Texture2D> Picture(Color32 base, Color32 odd) {
  auto t = Texture2D::Make(3, 2, base);
  t->SetPixel(2, 1, odd);
  return t;
}

TEST(GpuCacheLayout, ThePictureDecidesWhichChannelsTheGpuKeeps) {
  const struct {
    const char* what;
    Color32 base, odd;
    bool coverage;
    Layout want;
  } cases[] = {
      {"white with its shape in alpha", {255, 255, 255, 0}, {255, 255, 255, 200}, false, Layout::Alpha},
      {"a white shape on clear black: the black edge is kept",
       {0, 0, 0, 0},
       {255, 255, 255, 255},
       false,
       Layout::GrayAlpha},
      {"shaded gray", {90, 90, 90, 255}, {200, 200, 200, 128}, false, Layout::GrayAlpha},
      {"one coloured pixel in gray", {90, 90, 90, 255}, {90, 91, 90, 255}, false, Layout::Rgba},
      {"colour", {255, 128, 0, 255}, {0, 0, 255, 255}, false, Layout::Rgba},
      {"the font atlas is alpha, whatever it holds", {255, 0, 0, 255}, {0, 0, 0, 0}, true, Layout::Alpha},
  };
  for (const auto& c : cases) EXPECT_EQ(GpuCache::LayoutOf(*Picture(c.base, c.odd), c.coverage), c.want) << c.what;
  EXPECT_EQ(GpuCache::LayoutOf(*Texture2D::MakeAlpha(4, 4, 0), false), Layout::Alpha) << "an alpha picture";
}

// Uploads need a GL context: an offscreen window's, or the test is skipped.
struct GpuCacheUpload : ::testing::Test {
  Window window;
  void SetUp() override {
    Log::SetEcho(false);
    WindowConfig config;
    config.allowOffscreen = true;
    if (!window.Open(config)) GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    Log::SetEcho(true);
  }
};

TEST_F(GpuCacheUpload, AChangedPictureIsUploadedInItsNewLayout) {
  {
    GpuCache cache;
    auto picture = Picture({128, 128, 128, 255}, {10, 10, 10, 0});
    const uint32_t name = cache.Texture(picture, true);
    EXPECT_NE(name, 0u);
    EXPECT_EQ(cache.layout(*picture), Layout::GrayAlpha);
    picture->SetPixel(0, 0, {255, 0, 0, 255});
    EXPECT_EQ(cache.Texture(picture, true), name) << "the same GL texture, with new storage";
    EXPECT_EQ(cache.layout(*picture), Layout::Rgba);
    picture->Reinitialize(3, 2, {255, 255, 255, 40});
    cache.Texture(picture, false);
    EXPECT_EQ(cache.layout(*picture), Layout::Alpha);
    EXPECT_EQ(cache.textureCount(), 1u);
    cache.Clear();
  }
}

// Smaller levels are made the first time a picture is drawn smaller than it is, from the copy
// on the GPU (the pixels may be gone by then), and new pixels bring new ones.
TEST_F(GpuCacheUpload, SmallerLevelsAreMadeWhenFirstAskedFor) {
  {
    GpuCache cache;
    auto picture = Picture({200, 200, 200, 255}, {10, 20, 30, 255});
    picture->SetDropPixelsOnceUploaded(true);
    const uint32_t name = cache.Texture(picture, false);
    EXPECT_FALSE(cache.mipmapped(*picture));
    EXPECT_EQ(cache.Texture(picture, true), name);
    EXPECT_TRUE(cache.mipmapped(*picture)) << "made from the GPU's copy";
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    picture->Reinitialize(8, 8, {255, 255, 255, 9});
    cache.Texture(picture, false);
    EXPECT_TRUE(cache.mipmapped(*picture)) << "new pixels keep their smaller levels";
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1) << "down to the last level of the new size";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    cache.Clear();
  }
}

// A picture that lets its pixels go once uploaded keeps its size and revision and reads as clear;
// one that does not keeps them; new pixels make it whole again. A renderer that comes after the
// drop has nothing to upload, and says so.
TEST_F(GpuCacheUpload, PicturesThatAllowItDropTheirPixelsOnceUploaded) {
  {
    auto dropping = Picture({200, 200, 200, 255}, {10, 20, 30, 255});
    dropping->SetDropPixelsOnceUploaded(true);
    auto keeping = Picture({200, 200, 200, 255}, {10, 20, 30, 255});
    const uint64_t revision = dropping->revision();
    GpuCache cache;
    EXPECT_NE(cache.Texture(dropping, true), 0u);
    EXPECT_NE(cache.Texture(keeping, true), 0u);
    EXPECT_TRUE(dropping->pixelsDropped());
    EXPECT_TRUE(dropping->pixels().empty());
    EXPECT_EQ(dropping->width(), 3);
    EXPECT_EQ(dropping->height(), 2);
    EXPECT_EQ(dropping->revision(), revision) << "the picture itself did not change";
    EXPECT_EQ(dropping->GetPixel(2, 1), Color32{}) << "a dropped picture reads as clear";
    dropping->SetPixel(0, 0, {1, 2, 3, 4});
    EXPECT_TRUE(dropping->pixels().empty()) << "and writes nothing";
    EXPECT_FALSE(keeping->pixelsDropped());
    EXPECT_EQ(keeping->GetPixel(2, 1), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(cache.layout(*dropping), Layout::Rgba) << "it went up as it was";

    {
      LogCapture log;
      GpuCache later;
      later.Texture(dropping, true);
      EXPECT_TRUE(log.ContainsSubstring("no pixels left")) << "a second renderer is told";
      later.Clear();
    }
    dropping->Reinitialize(4, 4, {255, 255, 255, 9});
    EXPECT_FALSE(dropping->pixelsDropped()) << "new pixels make it whole";
    cache.Texture(dropping, false);
    EXPECT_EQ(cache.layout(*dropping), Layout::Alpha) << "the new pixels went up";
    EXPECT_TRUE(dropping->pixelsDropped()) << "and went again";
    cache.Clear();
  }
}

// A picture painted on first need is painted by its upload, once, and goes up as painted.
TEST_F(GpuCacheUpload, APaintedPictureIsPaintedByItsUpload) {
  {
    int paintings = 0;
    auto painted = Texture2D::MakePainted(2, 2, [&] {
      ++paintings;
      return std::vector<uint8_t>(16, 255);
    });
    painted->SetDropPixelsOnceUploaded(true);
    GpuCache cache;
    EXPECT_NE(cache.Texture(painted, true), 0u);
    EXPECT_EQ(paintings, 1);
    EXPECT_EQ(cache.layout(*painted), Layout::Alpha) << "white: its painted pixels went up";
    EXPECT_TRUE(painted->pixelsDropped());
    cache.Texture(painted, true);
    EXPECT_EQ(paintings, 1);
    cache.Clear();
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "eng/core/Log.h"
#include "eng/render/Font.h"
#include "eng/render/UIBatcher.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace eng;

struct Fonts : ::testing::Test {
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(Fonts, NamesAndStylesFallBackToTheDefaultFamily) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.Face(FontLibrary::kDefaultFamily, FontStyle::Normal), nullptr)
      << "no font until the program registers its own: nothing is read from the system's folders";
  testing_support::UseGameFonts(fonts);
  const FontFace* regular = fonts.Face(FontLibrary::kDefaultFamily, FontStyle::Normal);
  const FontFace* bold = fonts.Face(FontLibrary::kDefaultFamily, FontStyle::Bold);
  ASSERT_NE(regular, nullptr) << "the game's content holds DejaVu Sans";
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(regular, bold);
  EXPECT_EQ(fonts.Face("", FontStyle::Normal), regular);
  EXPECT_EQ(fonts.Face("Arial", FontStyle::Bold), bold) << "an unknown name keeps its style";
  LogCapture log;
  fonts.RegisterFamily("Broken", "/no/such/font.ttf");
  EXPECT_EQ(fonts.Face("Broken", FontStyle::Normal), regular);
  EXPECT_TRUE(log.ContainsSubstring("/no/such/font.ttf"));
  EXPECT_GT(regular->Advance(U'W', 40), regular->Advance(U'i', 40));
  EXPECT_GT(regular->Ascent(40), 0);
  EXPECT_LT(regular->Descent(40), 0);
}

// Coverage inside a glyph's atlas rectangle: a stale rectangle (from before the atlas restarted)
// would read empty or another glyph's ink.
int InkIn(const Texture2D& atlas, const Rect& uv) {
  int ink = 0;
  const int x0 = static_cast<int>(uv.xMin() * static_cast<float>(atlas.width()));
  const int y0 = static_cast<int>(uv.yMin() * static_cast<float>(atlas.height()));
  const int x1 = static_cast<int>(uv.xMax() * static_cast<float>(atlas.width()));
  const int y1 = static_cast<int>(uv.yMax() * static_cast<float>(atlas.height()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink += atlas.GetPixel(x, y).a > 0;
  return ink;
}

// A face is read from its file where it lies, so the file's bytes must be its own: files that
// are missing, empty, too short or not fonts give no face, and a face outlives a copy of its
// file being removed and another written in its place.
TEST_F(Fonts, FacesLoadFromTheirFilesAndRejectWhatIsNoFont) {
  testing_support::TempDir dir;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return dir.File(name);
  };
  const struct {
    const char* what;
    std::string path;
  } bad[] = {{"missing", dir.File("none.ttf")},
             {"empty", write("empty.ttf", "")},
             {"shorter than a header", write("short.ttf", std::string("\0\1\0\0", 4))},
             {"text", write("text.ttf", std::string(4096, 'x'))}};
  for (const auto& c : bad) EXPECT_EQ(FontFace::Load(c.path), nullptr) << c.what;

  const std::string copy = dir.File("copy.ttf");
  std::filesystem::copy_file(testing_support::GameFontDir() / "DejaVuSans.ttf", copy);
  std::unique_ptr<FontFace> face = FontFace::Load(copy);
  ASSERT_NE(face, nullptr);
  const FontFace::Bitmap before = face->Render(U'g', 32);
  std::filesystem::remove(copy);
  write("copy.ttf", std::string(8192, '\0'));
  const FontFace::Bitmap after = face->Render(U'g', 32);
  ASSERT_GT(before.width, 0);
  EXPECT_EQ(after.coverage, before.coverage) << "the face still reads the file it opened";
  EXPECT_GT(face->Advance(U'W', 40), face->Advance(U'i', 40));
}

// Every letter differs, so each needs a place of its own in the atlas as it now is; places
// from before a restart would overlap the new ones.
void ExpectEachGlyphInkedApart(UIBatcher& batcher) {
  const Texture2D& atlas = *batcher.fonts().atlas();
  std::vector<Rect> uvs;
  for (size_t i = 0; i + 3 < batcher.indices().size(); i += 6) {
    const UIVertex& a = batcher.vertices()[batcher.indices()[i]];
    const UIVertex& c = batcher.vertices()[batcher.indices()[i + 2]];
    uvs.push_back(Rect::MinMax(std::min(a.uv.x, c.uv.x), std::min(a.uv.y, c.uv.y), std::max(a.uv.x, c.uv.x),
                               std::max(a.uv.y, c.uv.y)));
  }
  ASSERT_EQ(static_cast<int>(uvs.size()), batcher.shapeCount());
  for (size_t i = 0; i < uvs.size(); ++i) {
    EXPECT_GT(InkIn(atlas, uvs[i]), 0) << "glyph " << i;
    for (size_t k = i + 1; k < uvs.size(); ++k)
      EXPECT_TRUE(uvs[i].Intersect(uvs[k]).empty()) << "glyphs " << i << " and " << k << " share atlas space";
  }
}

// The atlas starts small, doubles in height while it fills, and once at its largest starts over
// empty; each time the frame is laid out again in the atlas as it then is.
TEST_F(Fonts, AFullAtlasGrowsThenStartsOverAndTheFrameIsLaidOutAgain) {
  UIBatcher batcher;
  testing_support::UseGameFonts(batcher.fonts());
  SpriteLibrary sprites;
  Text text;
  UIDrawItem item;
  item.graphic = &text;
  item.rect = {0, 0, 100000, 100000};
  item.clip = item.rect;
  item.color = Color::White();
  const Texture2D& atlas = *batcher.fonts().atlas();
  EXPECT_EQ(atlas.width(), 1024);
  EXPECT_EQ(atlas.height(), 512) << "a fresh atlas is small";

  text.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  text.SetFontSize(280);
  batcher.Build({item}, sprites, 0);
  EXPECT_EQ(batcher.fonts().atlasResets(), 2) << "the capitals grow it twice";
  EXPECT_EQ(atlas.height(), 2048);
  ExpectEachGlyphInkedApart(batcher);

  // The small letters then do not fit beside the capitals, and it can grow no more.
  text.SetText("abcdefghijklmnopqrstuvwxyz");
  text.SetFontSize(330);
  batcher.Build({item}, sprites, 0);
  EXPECT_EQ(batcher.fonts().atlasResets(), 3) << "the small letters fill it up once";
  EXPECT_EQ(atlas.height(), 2048);
  ExpectEachGlyphInkedApart(batcher);
}

}  // namespace

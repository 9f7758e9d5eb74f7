// The CPU half of drawing the UI: draw-list items to screen-space triangles and batches.
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/core/Log.h"
#include "eng/render/UIBatcher.h"
#include "eng/ui/Button.h"
#include "eng/ui/Image.h"
#include "eng/ui/InputField.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace eng;

// The default clip, large enough to leave the items that use it uncut.
const Rect kScreen{0, 0, 1080, 1920};

// The item points at the graphic and does not own it, so the graphic must outlive the Build call.
UIDrawItem Item(const Graphic& g, Rect rect, Color color = Color::White(), Rect clip = kScreen) {
  UIDrawItem i;
  i.graphic = &g;
  i.rect = rect;
  i.clip = clip;
  i.color = color;
  return i;
}

// Goes through the indices rather than the vertices, so it measures just the triangles in the
// given range. The extremes start inside out so that the first point sets all four; a count of 0
// would return them that way.
Rect VertexBounds(const UIBatcher& b, uint32_t firstIndex, uint32_t count) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (uint32_t i = firstIndex; i < firstIndex + count; ++i) {
    Vector2 p = b.vertices()[b.indices()[i]].position;
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

// Fonts are set in the constructor, before a test can lay out text. The sprite library starts
// empty, so a name resolves only if the test registers it.
struct Batcher : ::testing::Test {
  UIBatcher batcher;
  SpriteLibrary sprites;
  Batcher() { testing_support::UseGameFonts(batcher.fonts()); }
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  void Build(const std::vector<UIDrawItem>& items, double time = 0) { batcher.Build(items, sprites, time); }
};

TEST_F(Batcher, SimpleImageIsOneTintedQuadOverItsRect) {
  Image image;
  Build({Item(image, {10, 20, 100, 50}, {1, 0.5f, 0, 0.8f})});
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.vertices().size(), 4u);
  EXPECT_EQ(batcher.indices().size(), 6u);
  EXPECT_EQ(batcher.batches()[0].texture, nullptr) << "no sprite: a plain rectangle";
  EXPECT_EQ(VertexBounds(batcher, 0, 6), (Rect{10, 20, 100, 50}));
  for (const UIVertex& v : batcher.vertices()) EXPECT_EQ(v.color, (Color{1, 0.5f, 0, 0.8f}));
}

TEST_F(Batcher, FilledImagesDrawTheirFillShape) {
  Image bar;
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.25f);
  Image dial;
  dial.SetType(ImageType::Filled);
  dial.SetFillAmount(0.6f);
  Image empty;
  empty.SetType(ImageType::Filled);
  empty.SetFillAmount(0);
  Build({Item(bar, {0, 0, 400, 40}), Item(dial, {500, 500, 100, 100}), Item(empty, {0, 0, 10, 10})});
  // A quarter of 400 is 100, and the height stays whole.
  EXPECT_EQ(VertexBounds(batcher, 0, 6), (Rect{0, 0, 100, 40})) << "a quarter of the bar from the left";
  // Vertex 1 is the lower right corner, where the cut falls: the picture's left quarter shows at
  // its normal width.
  EXPECT_FLOAT_EQ(batcher.vertices()[1].uv.x, 0.25f) << "the sprite is cut, not squeezed";
  const size_t dialPoints = dial.FillShape().size();
  EXPECT_EQ(batcher.vertices().size(), 4 + dialPoints);
  // A fan over n points has n - 2 triangles, three indices each; the 6 belong to the bar's quad.
  // The point count comes from the dial itself, so the check does not depend on how finely the arc
  // is cut.
  EXPECT_EQ(batcher.indices().size(), 6 + 3 * (dialPoints - 2)) << "the radial shape is a fan from its first point";
  EXPECT_EQ(batcher.shapeCount(), 2) << "nothing of an empty fill";
}

TEST_F(Batcher, SpritesResolveByTextureThenNameAndKeepAspect) {
  auto wide = Texture2D::Make(200, 100);
  sprites.Register("Wide", wide);
  Image named;
  named.SetSprite({"Wide", nullptr, {0, 0, 1, 1}});
  named.SetPreserveAspect(true);
  auto own = Texture2D::Make(8, 8);
  Image carried;
  carried.SetSprite({"Wide", own, {0.5f, 0, 0.5f, 1}});
  Image unknown;
  unknown.SetSprite({"Missing", nullptr, {0, 0, 1, 1}});
  LogCapture log;
  Build({Item(named, {0, 0, 100, 100}), Item(carried, {0, 200, 10, 10}), Item(unknown, {0, 400, 10, 10}),
         Item(unknown, {0, 500, 10, 10})});
  ASSERT_EQ(batcher.batches().size(), 3u);
  EXPECT_EQ(batcher.batches()[0].texture, wide);
  // Width is the limit: 100 wide at 2:1 is 50 high, which leaves 25 below and 25 above.
  EXPECT_EQ(VertexBounds(batcher, 0, 6), (Rect{0, 25, 100, 50})) << "a 2:1 picture fitted into a square";
  EXPECT_EQ(batcher.batches()[1].texture, own) << "a sprite's own texture wins over its name";
  // Vertex 4 opens the second quad, whose sprite covers the right half of its texture.
  EXPECT_FLOAT_EQ(batcher.vertices()[4].uv.x, 0.5f);
  EXPECT_EQ(batcher.batches()[2].texture, nullptr);
  EXPECT_EQ(batcher.batches()[2].indexCount, 12u) << "both unknown sprites share the plain batch";
  EXPECT_EQ(log.Count("[render] no picture for sprite \"Missing\""), 1) << "warned once per name";
}

TEST_F(Batcher, RawImagesShowTheirUvRect) {
  RawImage raw;
  raw.SetTexture(Texture2D::Make(4, 4));
  raw.SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
  Build({Item(raw, {0, 0, 10, 10})});
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.batches()[0].texture, raw.texture());
  std::vector<Vector2> uvs;
  for (const UIVertex& v : batcher.vertices()) uvs.push_back(v.uv);
  // Corners run from the lower left by way of the lower right, upper right and upper left. The far
  // edges are start plus size: 0.25 + 0.5 = 0.75 and 0.5 + 0.5 = 1.
  EXPECT_EQ(uvs, (std::vector<Vector2>{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1}, {0.25f, 1}}));
}

TEST_F(Batcher, BatchesBreakOnTextureOrClipAndSkipWhatCannotShow) {
  Image a, b, c, hidden, outside;
  hidden.SetColor(Color::Clear());
  const Rect mask{0, 0, 100, 100};
  Build({Item(a, {0, 0, 10, 10}), Item(b, {20, 0, 10, 10}), Item(c, {40, 0, 10, 10}, Color::White(), mask),
         Item(hidden, {0, 0, 10, 10}, Color::Clear()), Item(outside, {500, 500, 10, 10}, Color::White(), mask)});
  ASSERT_EQ(batcher.batches().size(), 2u) << "same texture and clip share a batch; a new clip starts one";
  // Two quads of six indices each. The third image lies wholly inside its mask, yet its different
  // clip is enough to end the batch.
  EXPECT_EQ(batcher.batches()[0].indexCount, 12u);
  EXPECT_EQ(batcher.batches()[1].clip, mask);
  EXPECT_EQ(batcher.shapeCount(), 3) << "invisible and wholly clipped images add nothing";
}

// The pieces of a sliced image in the order drawn (rows from the bottom, columns from the left).
std::vector<std::pair<Rect, Rect>> Pieces(const UIBatcher& b) {
  std::vector<std::pair<Rect, Rect>> out;
  // Works only when the whole build is quads, four vertices each, as in the sliced tests; a radial
  // fill would throw the grouping off.
  for (size_t i = 0; i + 3 < b.vertices().size(); i += 4) {
    // Vertices 0 and 2 of a quad are opposite corners, lower left and upper right, so the two give
    // the full rectangle. The pair holds the screen rectangle first, then the uv one.
    const UIVertex &lo = b.vertices()[i], &hi = b.vertices()[i + 2];
    out.push_back({Rect::MinMax(lo.position.x, lo.position.y, hi.position.x, hi.position.y),
                   Rect::MinMax(lo.uv.x, lo.uv.y, hi.uv.x, hi.uv.y)});
  }
  return out;
}

// A 40 x 20 picture with a 10-texel border left and right and 5 above and below, at 0.25 texels
// per canvas unit, on a screen of 0.5 pixels per unit: its edges are 20 and 10 pixels wide.
TEST_F(Batcher, SlicedImagesKeepTheirBorderAndStretchTheMiddle) {
  // Border widths on screen are texels / 0.25 * 0.5: 10 texels become 40 units and 20 pixels, 5
  // become 20 units and 10 pixels.
  Image panel;
  panel.SetType(ImageType::Sliced);
  panel.SetSprite({"", Texture2D::Make(40, 20), {0, 0, 1, 1}, {10, 5, 10, 5}, 0.25f});
  UIDrawItem item = Item(panel, {100, 200, 300, 60});
  // Only the border's size goes through this scale; the item's rectangle is in pixels already.
  item.scale = {0.5f, 0.5f};
  Build({item});
  auto pieces = Pieces(batcher);
  // Piece number is row * 3 + column, so 0 is the lower left corner, 4 the middle and 8 the upper
  // right corner.
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(batcher.shapeCount(), 1) << "one image";
  EXPECT_EQ(pieces[0].first, (Rect{100, 200, 20, 10})) << "the lower left corner at its own size";
  // In uv the border is its share of the picture: 10 of 40 and 5 of 20 texels, both 0.25.
  EXPECT_EQ(pieces[0].second, (Rect{0, 0, 0.25f, 0.25f}));
  // What the edges leave over: 300 - 2 * 20 = 260 wide and 60 - 2 * 10 = 40 high.
  EXPECT_EQ(pieces[4].first, (Rect{120, 210, 260, 40})) << "the middle stretched";
  EXPECT_EQ(pieces[4].second, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  EXPECT_EQ(pieces[8].first, (Rect{380, 250, 20, 10})) << "the upper right corner";
  EXPECT_EQ(pieces[8].second, (Rect{0.75f, 0.75f, 0.25f, 0.25f}));

  // Narrower than its two edges: they shrink in proportion and the middle column goes.
  item.rect = {0, 0, 30, 60};
  Build({item});
  pieces = Pieces(batcher);
  // The edges want 40 pixels and get 30, so each shrinks from 20 to 15. The height still has room
  // and keeps its 10-pixel edges: three rows of two columns.
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces[0].first, (Rect{0, 0, 15, 10}));
  EXPECT_EQ(pieces[1].first, (Rect{15, 0, 15, 10}));

  // Only a left and right border: three pieces, full height.
  panel.SetSprite({"", Texture2D::Make(40, 20), {0, 0, 1, 1}, {10, 0, 10, 0}, 0.25f});
  item.rect = {0, 0, 300, 60};
  // The item points at the panel, so a new sprite or type shows in the next build without making a
  // new item.
  Build({item});
  pieces = Pieces(batcher);
  // Rows without height are left out, which leaves the middle row alone.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].first, (Rect{20, 0, 260, 60}));
  EXPECT_EQ(pieces[1].second, (Rect{0.25f, 0, 0.5f, 1}));

  // No border, or not sliced: one quad over the whole rectangle.
  panel.SetSprite({"", Texture2D::Make(40, 20), {0, 0, 1, 1}});
  Build({item});
  EXPECT_EQ(Pieces(batcher).size(), 1u);
  panel.SetSprite({"", Texture2D::Make(40, 20), {0, 0, 1, 1}, {10, 5, 10, 5}, 0.25f});
  panel.SetType(ImageType::Simple);
  Build({item});
  // A border by itself does not slice: the type must ask for it too.
  EXPECT_EQ(Pieces(batcher).size(), 1u);
}

// Only a picture shown smaller than its own pixels needs its smaller levels on the GPU.
TEST_F(Batcher, ABatchSaysWhenItShowsAPictureSmallerThanItIs) {
  auto picture = Texture2D::Make(200, 100);
  struct Case {
    const char* what;
    Rect rect;
    // The part of the picture shown. It decides how many texels meet the rectangle: half of 200 is
    // 100 texels, which fit 100 pixels exactly but are squeezed into 60.
    Rect uv;
    bool minified;
  };
  const Case cases[] = {
      {"at its size", {0, 0, 200, 100}, {0, 0, 1, 1}, false},
      {"a rounding short of it", {0, 0, 199.5f, 99.5f}, {0, 0, 1, 1}, false},
      {"twice its size", {0, 0, 400, 200}, {0, 0, 1, 1}, false},
      {"narrower", {0, 0, 150, 100}, {0, 0, 1, 1}, true},
      {"lower", {0, 0, 200, 60}, {0, 0, 1, 1}, true},
      {"half of it at half size", {0, 0, 100, 50}, {0, 0, 0.5f, 0.5f}, false},
      {"half of it squeezed", {0, 0, 60, 50}, {0, 0, 0.5f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    Image image;
    image.SetSprite({"", picture, c.uv});
    Build({Item(image, c.rect)});
    ASSERT_EQ(batcher.batches().size(), 1u) << c.what;
    EXPECT_EQ(batcher.batches()[0].minified, c.minified) << c.what;
  }
  Image big, small;
  big.SetSprite({"", picture, {0, 0, 1, 1}});
  small.SetSprite({"", picture, {0, 0, 1, 1}});
  // The enlarged copy comes first and the tenth-size one second, so the flag must be gathered over
  // the whole batch and not taken from its first shape.
  Build({Item(big, {0, 0, 400, 200}), Item(small, {0, 300, 20, 10})});
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_TRUE(batcher.batches()[0].minified) << "one small copy in a shared batch is enough";
}

struct TextCase : Batcher {
  Text text;
  // Changes the shared text and then lays it out, so a later call replaces the earlier settings.
  // At a scale of 1 the font size is also the pixel size.
  TextLayout Lay(const std::string& s, Rect r, TextAnchor a = TextAnchor::UpperLeft, int size = 40) {
    text.SetText(s);
    text.SetFontSize(size);
    text.SetAlignment(a);
    return batcher.Layout(text, r, {1, 1});
  }
};

TEST_F(TextCase, GlyphsForInkOnlyAndUtf8) {
  // The two escaped bytes are one letter in UTF-8, so the characters are numbered 0 to 3, with the
  // blank at 1.
  TextLayout l = Lay("A b\xc3\xa9", {0, 0, 1000, 100});
  ASSERT_EQ(l.glyphs.size(), 3u) << "the blank has no glyph; the two-byte letter is one";
  EXPECT_EQ(l.glyphs[2].index, 3) << "indices count characters, not bytes";
  EXPECT_EQ(l.lineCount, 1);
  EXPECT_EQ(l.pixelSize, 40);
  for (const auto& g : l.glyphs) EXPECT_LE(g.rect.yMax(), 100.5f) << "upper alignment keeps ink below the top";
}

TEST_F(TextCase, WrapsAtWordsBreaksAtNewlinesAndAligns) {
  const Rect r{100, 0, 300, 1000};
  TextLayout l = Lay("alpha beta gamma delta epsilon", r);
  EXPECT_GT(l.lineCount, 1);
  for (const auto& g : l.glyphs) {
    EXPECT_GE(g.rect.xMin(), r.xMin() - 4);
    EXPECT_LE(g.rect.xMax(), r.xMax() + 4) << "wrapped lines stay inside the width";
  }
  // The newline at the end opens a third, empty line.
  EXPECT_EQ(Lay("one\ntwo\n", {0, 0, 1000, 1000}).lineCount, 3);

  TextLayout right = Lay("end", r, TextAnchor::UpperRight);
  EXPECT_NEAR(right.glyphs.back().rect.xMax(), r.xMax(), 4);
  TextLayout centred = Lay("mid", r, TextAnchor::MiddleCenter);
  // From the left edge of the first glyph to the right edge of the last, which is the ink's middle
  // only because the text is a single line.
  const float cx = (centred.glyphs.front().rect.xMin() + centred.glyphs.back().rect.xMax()) / 2;
  const float cy = (centred.glyphs.front().rect.yMin() + centred.glyphs.front().rect.yMax()) / 2;
  EXPECT_NEAR(cx, r.center().x, 4);
  // Looser than the horizontal check: only the first letter is measured, and a low letter's ink is
  // not centred in its line.
  EXPECT_NEAR(cy, r.center().y, 12);
  TextLayout lower = Lay("low", r, TextAnchor::LowerLeft);
  EXPECT_GE(lower.glyphs.front().rect.yMin(), r.yMin() - 12) << "descenders may dip, the line sits on the bottom";
  EXPECT_LT(lower.glyphs.front().rect.yMax(), r.yMin() + 60);
}

TEST_F(TextCase, SizesFollowTheCanvasScaleAndBestFit) {
  text.SetText("Hello");
  text.SetFontSize(40);
  // The canvas scale multiplies the font size: 40 * 0.5 = 20.
  EXPECT_EQ(batcher.Layout(text, {0, 0, 1000, 1000}, {0.5f, 0.5f}).pixelSize, 20);
  text.SetBestFit(true);
  // With best fit on, the size is searched for between these two bounds and the 40 no longer
  // decides it.
  text.SetBestFitSizes(10, 200);
  const int small = batcher.Layout(text, {0, 0, 200, 60}, {1, 1}).pixelSize;
  const int large = batcher.Layout(text, {0, 0, 800, 240}, {1, 1}).pixelSize;
  EXPECT_GT(small, 10);
  // The box is four times as large both ways, so the size should grow about fourfold; asking for
  // more than three leaves room for rounding.
  EXPECT_GT(large, small * 3);
  EXPECT_LE(large, 200);
  TextLayout fitted = batcher.Layout(text, {0, 0, 200, 60}, {1, 1});
  EXPECT_LE(fitted.size.x, 200.5f);
  EXPECT_LE(fitted.size.y, 60.5f);
  EXPECT_EQ(batcher.Layout(text, {0, 0, 5, 5}, {1, 1}).pixelSize, 10) << "nothing fits: the smallest size";
}

TEST_F(TextCase, CaretSitsAfterTheCharacterBeforeIt) {
  text.SetText("abc");
  text.SetFontSize(40);
  // The last argument is how many characters stand before the caret: 3 puts it after the c, 0
  // before the a.
  TextLayout atEnd = batcher.Layout(text, {0, 0, 500, 100}, {1, 1}, 3);
  TextLayout atStart = batcher.Layout(text, {0, 0, 500, 100}, {1, 1}, 0);
  ASSERT_FALSE(atEnd.caret.empty());
  EXPECT_GE(atEnd.caret.xMin(), atEnd.glyphs.back().rect.xMax() - 1);
  EXPECT_NEAR(atStart.caret.xMin(), 0, 1);
  text.SetText("");
  // With no glyph to stand beside, the caret has to get its place from the line itself.
  EXPECT_FALSE(batcher.Layout(text, {0, 0, 500, 100}, {1, 1}, 0).caret.empty()) << "an empty field still shows it";
}

// Through the real draw list: a pressed button's tint and a focused field's blinking caret.
struct BatcherOnCanvas : ui_test::UiFixture {
  UIBatcher batcher;
  SpriteLibrary sprites;
  BatcherOnCanvas() { testing_support::UseGameFonts(batcher.fonts()); }
  void Build(double time) {
    // Collected afresh for each build, so a press or a change of focus since the last one shows
    // up.
    std::vector<UIDrawItem> items;
    CollectDrawList(items);
    batcher.Build(items, sprites, time);
  }
};

TEST_F(BatcherOnCanvas, PressedTintAndCaretBlink) {
  Button& button = MakeButton("Play", {0, 0, 200, 100});
  // Pressed inside the button and not let go until after the build, which is what keeps the tint
  // on.
  Down({50, 50});
  Build(0);
  ASSERT_FALSE(batcher.vertices().empty());
  EXPECT_EQ(batcher.vertices()[0].color, button.colors().pressed) << "a held button shows its pressed tint";
  Up({50, 50});

  RectTransform& fieldRt = Box("Field", {0, 500, 600, 100});
  InputField& field = fieldRt.gameObject().AddComponent<InputField>();
  RectTransform& textRt = RectTransform::Create("FieldText", fieldRt.transform());
  textRt.Stretch();
  Text& shown = textRt.gameObject().AddComponent<Text>();
  field.SetTextComponent(&shown);
  field.SetText("42");
  field.ActivateInputField();
  // Early in the blink, while the caret is lit; this count is the one the later builds are
  // measured against.
  Build(0.1);
  const int withCaret = batcher.shapeCount();
  // Three quarters through the period lies in the dark half, so exactly one shape, the caret, is
  // missing.
  Build(UIBatcher::kCaretBlinkPeriod * 0.75);
  EXPECT_EQ(batcher.shapeCount(), withCaret - 1) << "the caret shows for the first half of each blink";
  field.DeactivateInputField();
  // The same moment as the first build, when the caret would be lit, so its absence comes from the
  // ended edit and not from the blink.
  Build(0.1);
  EXPECT_EQ(batcher.shapeCount(), withCaret - 1) << "no caret once the edit ends";
}

}  // namespace

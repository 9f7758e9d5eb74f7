// Rectangles under anchors, pivots, parents and scales, and the canvas's scale from the
// portrait reference resolution to the actual screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::UiFixture;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class RectTransformLayout : public UiFixture {};

namespace {

// Compares with a small tolerance, as the scaling and anchor fractions leave rounding errors. The
// label names the case that failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// One layout and the rectangle it must give. The size is the anchor span times the parent's size,
// plus sizeDelta. The pivot point lies at the pivot's fraction of the anchor area, plus the
// position, and the rectangle is then laid around it.
struct Placement {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect canvasRect;  // expected, in canvas units (1080 x 1920)
};

// In the last row the anchors span x 108 to 324 and y 384 to 768, so the size is 216 by 384. Pivot
// (1, 0) is the area's bottom-right corner, moved by 5 to x = 329, and the left edge is 329 - 216
// = 113.
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {960, 1840, 100, 50}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-100, 200}, {50, 60, 980, 200}},
    {"pivot at its corner, anchor inside",
     {0.25f, 0.5f},
     {0.25f, 0.5f},
     {0, 0},
     {10, -20},
     {100, 100},
     {280, 940, 100, 100}},
    {"anchor area with off-centre pivot", {0.1f, 0.2f}, {0.3f, 0.4f}, {1, 0}, {5, 0}, {0, 0}, {113, 384, 216, 384}},
};

}  // namespace

// The parameter is the screen width in pixels.
class RectLayout : public UiFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RectLayout, AnchorsAndPivotsPlaceTheRectangleAtEveryScreenSize) {
  int width = GetParam();
  // Multiplying before dividing keeps the integer height exact: 540 gives 960 and 1080 gives 1920.
  // Both have the reference's aspect.
  engine.SetScreenSize(width, width * 16 / 9);
  float k = width / 1080.f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), k);
  for (const Placement& p : kPlacements) {
    RectTransform& rt = RectTransform::Create(p.what, canvas->transform());
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetSizeDelta(p.sizeDelta);
    rt.SetAnchoredPosition(p.position);
    ExpectRect(rt.canvasRect(), p.canvasRect, p.what);
    Rect want = p.canvasRect;
    // With the same aspect there are no bars at the sides, so screen pixels are just canvas units
    // times the scale.
    ExpectRect(rt.screenRect(), {want.x * k, want.y * k, want.width * k, want.height * k}, p.what);
    EXPECT_NEAR(rt.rect().width, want.width, 1e-3f) << p.what << ": own units are canvas units";
  }
}

// At 1080 canvas units and pixels are the same, so a mix-up of the two shows only at 540, where
// the scale is 0.5.
INSTANTIATE_TEST_SUITE_P(Screens, RectLayout, ::testing::Values(540, 1080));

TEST_F(RectTransformLayout, ChildrenLayOutInsideTheirParentsRectangle) {
  // The panel spans x 240 to 840 and y 760 to 1160.
  RectTransform& panel = Box("Panel", {240, 760, 600, 400});
  RectTransform& corner = RectTransform::Create("Corner", panel.transform());
  corner.SetAnchors({1, 0}, {1, 0});
  corner.SetPivot({1, 0});
  corner.SetSizeDelta({50, 50});
  corner.SetAnchoredPosition({-10, 10});
  // The anchor is the panel's bottom-right corner, (840, 760). The offset puts the child's own
  // bottom-right corner at (830, 770), so its left edge is at 780.
  ExpectRect(corner.canvasRect(), {780, 770, 50, 50}, "bottom-right of the panel, inset");

  RectTransform& fill = RectTransform::Create("Fill", panel.transform());
  fill.Stretch();
  ExpectRect(fill.canvasRect(), {240, 760, 600, 400}, "a stretched child covers its parent");

  // Resizing the parent carries its anchored children along.
  panel.SetSizeDelta({800, 400});
  // The panel's pivot is at its left edge, so it grows to the right only. Its right edge moves
  // from 840 to 1040 and the child moves the same 200.
  ExpectRect(corner.canvasRect(), {980, 770, 50, 50}, "follows the parent's right edge");
  ExpectRect(fill.canvasRect(), {240, 760, 800, 400}, "stretches with the parent");

  // An object with no rectangle of its own passes its parent's on.
  GameObject& group = GameObject::Create("Group", panel.transform());
  RectTransform& inGroup = RectTransform::Create("InGroup", group.transform());
  // Stretching has to find the nearest rectangle further up, as the direct parent has none.
  inGroup.Stretch();
  ExpectRect(inGroup.canvasRect(), {240, 760, 800, 400}, "through an object without a RectTransform");
}

TEST_F(RectTransformLayout, LocalScaleScalesAroundThePivotAndCarriesToChildren) {
  RectTransform& icon = RectTransform::Create("Icon", canvas->transform());
  // Anchors and pivot keep their defaults, which centre the icon at (540, 960) on the canvas.
  icon.SetSizeDelta({100, 100});
  RectTransform& badge = RectTransform::Create("Badge", icon.transform());
  badge.Stretch();
  icon.transform().SetLocalScale({2, 0.5f, 1});
  // 100 by 100 becomes 200 by 50 around (540, 960), so the corner is at 540 - 100 and 960 - 25.
  ExpectRect(icon.canvasRect(), {440, 935, 200, 50}, "scaled around its centre");
  ExpectRect(badge.canvasRect(), {440, 935, 200, 50}, "the child is scaled with it");
  EXPECT_FLOAT_EQ(icon.rect().width, 100) << "its own rectangle keeps its size";
}

TEST_F(RectTransformLayout, CanvasScaleFollowsWidthOrHeightOnOtherAspects) {
  RectTransform& top = RectTransform::Create("TopBar", canvas->transform());
  // Anchored to the middle of the top edge, so the expected place depends on the canvas height.
  top.SetAnchors({0.5f, 1}, {0.5f, 1});
  top.SetPivot({0.5f, 1});
  top.SetSizeDelta({200, 100});
  top.SetAnchoredPosition({0, -100});

  engine.SetScreenSize(1080, 2340);  // a taller phone
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f) << "matching the width keeps the reference width";
  EXPECT_FLOAT_EQ(canvas->size().y, 2340.f);
  // The pivot is at the bar's top edge, at 2340 - 100 = 2240, and the bar's height of 100 puts its
  // bottom at 2140.
  ExpectRect(top.canvasRect(), {440, 2140, 200, 100}, "stays 100 below the taller top");

  // 1 matches the height. The scale becomes about 1.219, which leaves a canvas about 886 units
  // wide.
  scaler->SetMatchWidthOrHeight(1);
  EXPECT_NEAR(canvas->scaleFactor(), 2340.f / 1920.f, 1e-6f);
  EXPECT_NEAR(canvas->size().x, 1080.f * 1920.f / 2340.f, 1e-2f) << "the canvas narrows instead";

  engine.SetScreenSize(2160, 1920);
  scaler->SetMatchWidthOrHeight(0.5f);
  // The width ratio is 2 and the height ratio is 1. Halfway between their logarithms is the square
  // root of 2, about 1.414, where a plain average would give 1.5.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.f), 1e-5f) << "a blend in log space, not of the ratios";
  scaler->SetMatchWidthOrHeight(7);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.f) << "kept within 0..1";

  // In this mode the scale is the constant alone, whatever the screen size and the match value.
  scaler->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  scaler->SetConstantScaleFactor(3);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.f);
}

TEST_F(RectTransformLayout, AScreenChangeReachesTheTransformsAtTheNextFrame) {
  RectTransform& top = RectTransform::Create("TopBar", canvas->transform());
  top.SetAnchors({0.5f, 1}, {0.5f, 1});
  top.SetAnchoredPosition({0, -50});
  // The top edge is 960 above the centre of the 1920-unit canvas, and the pivot sits 50 below it.
  EXPECT_FLOAT_EQ(top.transform().localPosition().y, 960 - 50) << "pivot place from the canvas centre";
  engine.SetScreenSize(1080, 2340);
  // The transform takes on the new screen size when a frame runs. Half of 2340 is 1170, so the
  // local position changes while the anchored one does not.
  engine.Frame();
  EXPECT_FLOAT_EQ(top.transform().localPosition().y, 1170 - 50) << "laid out again for the taller screen";
  EXPECT_EQ(top.anchoredPosition(), (Vector2{0, -50})) << "the anchored position is kept";
  EXPECT_NEAR(top.transform().position().y, 2340 - 50, 1e-3f) << "world positions read as screen pixels";
}

TEST_F(RectTransformLayout, AMoveThroughTheTransformWinsAndIsTakenOver) {
  RectTransform& rt = Box("Moved", {100, 100, 50, 50});
  // Parent (canvas) space has its origin at the canvas centre.
  rt.transform().SetLocalPosition({-540 + 300, -960 + 200, 4});
  // Local (-240, -760) from the canvas centre at (540, 960) is canvas (300, 200). The pivot is the
  // bottom-left corner, so the rectangle starts right there.
  ExpectRect(rt.canvasRect(), {300, 200, 50, 50}, "the transform's place counts at once");
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{300, 200}));
  // Changing the size lays the element out again. That must start from the place taken over from
  // the transform, or it would jump back to (100, 100).
  rt.SetSizeDelta({80, 80});
  ExpectRect(rt.canvasRect(), {300, 200, 80, 80}, "a later setting keeps the moved place");
  EXPECT_FLOAT_EQ(rt.transform().localPosition().z, 4) << "depth is left alone";

  // An object placed before it became a UI element keeps its place.
  GameObject& go = GameObject::Create("Placed", canvas->transform());
  go.transform().SetLocalPosition({10, 20, 0});
  RectTransform& late = go.AddComponent<RectTransform>();
  // The default anchors are at the parent's centre, where local positions also start, so the two
  // coordinates agree.
  EXPECT_EQ(late.anchoredPosition(), (Vector2{10, 20}));
}

TEST_F(RectTransformLayout, ScreenPointsConvertToTheElementsOwnSpace) {
  // Half the reference size, so each pixel is two canvas units.
  engine.SetScreenSize(540, 960);
  RectTransform& rt = Box("Target", {100, 100, 200, 100});  // pivot at its bottom-left corner
  auto local = rt.ScreenPointToLocal({100, 75});            // canvas (200, 150): its centre
  ASSERT_TRUE(local.has_value());
  // Local points are measured from the pivot: canvas (200, 150) minus (100, 100) is (100, 50).
  EXPECT_NEAR(local->x, 100, 1e-4f);
  EXPECT_NEAR(local->y, 50, 1e-4f);
  local = rt.ScreenPointToLocal({50, 50});  // canvas (100, 100): the pivot itself
  EXPECT_NEAR(local->x, 0, 1e-4f);
  EXPECT_NEAR(local->y, 0, 1e-4f);
  // A zero scale on x squeezes the element to a line. Going back from screen to local would divide
  // by that zero, so the result is empty instead of infinite.
  rt.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rt.ScreenPointToLocal({50, 50}).has_value()) << "no extent, no local point";
  EXPECT_EQ(rt.canvas(), canvas);
}

// Fitting the whole layout: a window that turns landscape, goes fullscreen or is dragged keeps
// every element of the portrait layout on the screen, pillar-boxed in the middle when the screen
// is squatter than the layout; a touch maps to the same element either way.
TEST_F(RectTransformLayout, AWholeFitRefitsAtEveryScreenSizeAndPillarBoxesLandscape) {
  // A whole fit takes the smaller of the width and height ratios, so neither side of the layout
  // overflows. For 960 by 540 these are 0.889 and 0.281, and 0.281 is used.
  scaler->SetFitWhole(true);
  RectTransform& corner = RectTransform::Create("TopRight", canvas->transform());
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({100, 100});
  struct Case {
    int w, h;
    float scale;
    float width;  // the canvas's width in its units
  };
  // The cases cover a half-size portrait screen, two landscape ones, a screen taller than the
  // layout and one a little too wide. The same canvas is refitted from each to the next, so
  // nothing may carry over.
  for (const Case c : {Case{540, 960, 0.5f, 1080}, Case{960, 540, 540.f / 1920.f, 1080},
                       Case{1920, 1080, 1080.f / 1920.f, 1080}, Case{1080, 2340, 1, 1080}, Case{1440, 1920, 1, 1080}}) {
    engine.SetScreenSize(c.w, c.h);
    engine.Frame();
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->size().x, c.width, 1e-2f);
    // On the tall screen the canvas grows to 2340 units instead of leaving bars above and below.
    EXPECT_NEAR(canvas->size().y, c.h / c.scale, 1e-2f) << "as tall as the screen";
    const eng::Rect r = corner.screenRect();
    // Half of the width the layout leaves unused. For 1440 by 1920 that is (1440 - 1080) / 2 = 180
    // pixels on each side; it is 0 where the width sets the scale.
    const float bar = (c.w - c.width * c.scale) / 2;
    EXPECT_NEAR(r.x + r.width, c.w - bar, 0.05f) << "at the layout's right edge, inside the screen";
    EXPECT_NEAR(r.y + r.height, c.h, 0.05f);
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
    const eng::Vector2 inCanvas = canvas->ScreenToCanvas(r.center());
    // The element is 100 wide and touches the right edge, so its centre is at 1080 - 50 = 1030 in
    // canvas units on every screen. The conversion has to take the side bar off before dividing by
    // the scale.
    EXPECT_NEAR(inCanvas.x, c.width - 50, 0.05f) << "a touch there is in the element";
    // Converting back must add the bar again and return to the same pixel.
    EXPECT_NEAR(canvas->CanvasToScreen(inCanvas).x, r.center().x, 0.05f);
  }
}

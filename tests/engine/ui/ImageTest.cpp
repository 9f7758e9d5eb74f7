// Filled images: the fill amount stays within 0..1, and the shown shape follows method, origin
// and direction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "eng/ui/Image.h"

using namespace eng;

namespace {

// Shoelace area of the fan polygon (its points go around the centre in order).
float Area(const std::vector<Vector2>& p) {
  // Each pair of neighbours adds a cross product, and the sum is twice the signed area. The unit
  // square adds up to 2 or -2, depending on its direction, and comes out as 1.
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    // The modulo joins the last point back to the first and closes the outline.
    const Vector2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  // Dropping the sign lets clockwise and anticlockwise fans compare alike. An empty shape has area
  // 0.
  return std::fabs(a) * 0.5f;
}

}  // namespace

TEST(Image, FillAmountIsKeptWithinZeroToOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false against both bounds, so a plain clamp could let it through; it has to be
  // stored as 0. The tiny 1e-30 must survive and not be rounded away.
  struct Case {
    float set, stored;
  } cases[] = {{0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f},  {1.5f, 1.f},     {-0.2f, 0.f},
               {nan, 0.f}, {inf, 1.f},   {-inf, 0.f}, {1e-30f, 1e-30f}};
  Image image;
  for (const Case& c : cases) {
    // Starting from 0.5 exposes a set that is ignored. Without it the NaN case would inherit the 0
    // stored by the case before it and pass anyway.
    image.SetFillAmount(0.5f);
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.stored) << "set " << c.set;
  }
}

TEST(Image, StripsFillFromTheOriginsSide) {
  Image image;
  image.SetType(ImageType::Filled);
  image.SetFillMethod(FillMethod::Horizontal);
  image.SetFillAmount(0.25f);
  // Shapes are in the unit square with y upwards, listed anticlockwise from the bottom left.
  // Quarters are exact in binary, so whole vectors can be compared.
  EXPECT_EQ(image.FillShape(), (std::vector<Vector2>{{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}})) << "from the left";
  // The origin is a plain int whose meaning depends on the fill method, so each method is paired
  // with its own enum.
  image.SetFillOrigin(static_cast<int>(OriginHorizontal::Right));
  EXPECT_EQ(image.FillShape(), (std::vector<Vector2>{{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}})) << "from the right";
  image.SetFillMethod(FillMethod::Vertical);
  image.SetFillOrigin(static_cast<int>(OriginVertical::Top));
  EXPECT_EQ(image.FillShape(), (std::vector<Vector2>{{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}})) << "from the top";
  image.SetFillAmount(0);
  EXPECT_TRUE(image.FillShape().empty()) << "nothing shows at 0";
  // The amount is still 0 here, so a whole square shows that the simple type ignores it.
  image.SetType(ImageType::Simple);
  EXPECT_FLOAT_EQ(Area(image.FillShape()), 1.f) << "a simple image shows whole whatever the amount";
}

TEST(Image, RadialFillSweepsFromItsOriginAroundTheCentre) {
  Image image;
  image.SetType(ImageType::Filled);
  image.SetFillMethod(FillMethod::Radial360);
  // From an edge's middle, every eighth of a turn covers an eighth of the square.
  for (int origin = 0; origin < 4; ++origin)
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.f}) {
      image.SetFillOrigin(origin);
      image.SetFillAmount(amount);
      std::vector<Vector2> shape = image.FillShape();
      // Stops the test before front() is called on an empty shape.
      ASSERT_GE(shape.size(), 3u);
      EXPECT_EQ(shape.front(), (Vector2{0.5f, 0.5f})) << "the fan starts at the centre";
      // An eighth of a turn from an edge's middle reaches a corner, a triangle of 0.5 * 0.5 / 2 =
      // 0.125. Area matches the amount only at such multiples of an eighth, as between them it
      // grows with the tangent of the angle.
      EXPECT_NEAR(Area(shape), amount, 1e-5f) << "origin " << origin << ", amount " << amount;
    }

  image.SetFillOrigin(static_cast<int>(Origin360::Top));
  image.SetFillAmount(0.25f);
  for (Vector2 p : image.FillShape()) {
    EXPECT_GE(p.x, 0.5f - 1e-6f) << "clockwise from the top covers the top-right quarter";
    EXPECT_GE(p.y, 0.5f - 1e-6f);
  }
  // Both directions cover the same area, so only the side the points lie on can tell them apart.
  image.SetFillClockwise(false);
  for (Vector2 p : image.FillShape()) {
    EXPECT_LE(p.x, 0.5f + 1e-6f) << "anticlockwise covers the top-left quarter";
    EXPECT_GE(p.y, 0.5f - 1e-6f);
  }
}

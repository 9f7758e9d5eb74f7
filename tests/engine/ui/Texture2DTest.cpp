// Pictures painted when first needed: the painter runs once, at the first read, change or upload
// of the pixels, and never when new pixels come first; its size is known before.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "eng/ui/Texture2D.h"

namespace {

using eng::Color32;
using eng::Texture2D;

// A 2 x 1 picture, red then blue, and the count of paintings.
struct Painted {
  int paintings = 0;
  std::shared_ptr<Texture2D> picture = Texture2D::MakePainted(2, 1, [this] {
    ++paintings;
    return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
  });
};

TEST(Texture2DPainted, PaintsOnceAtTheFirstNeedOfItsPixels) {
  const struct {
    const char* need;
    void (*use)(Texture2D&);
  } needs[] = {
      {"a read of one pixel",
       [](Texture2D& t) {
         EXPECT_EQ(t.GetPixel(1, 0), (Color32{0, 0, 255, 255}));
       }},
      {"the pixels", [](Texture2D& t) { EXPECT_EQ(t.pixels().size(), 8u); }},
      {"a change of one pixel",
       [](Texture2D& t) {
         t.SetPixel(1, 0, {1, 2, 3, 4});
       }},
  };
  for (const auto& n : needs) {
    SCOPED_TRACE(n.need);
    Painted p;
    EXPECT_EQ(p.picture->width(), 2);
    EXPECT_EQ(p.picture->height(), 1);
    EXPECT_GT(p.picture->revision(), 0u) << "a renderer sees a picture to upload";
    EXPECT_FALSE(p.picture->pixelsDropped()) << "not painted yet is not dropped";
    EXPECT_EQ(p.paintings, 0);
    n.use(*p.picture);
    EXPECT_EQ(p.paintings, 1);
    EXPECT_EQ(p.picture->GetPixel(0, 0), (Color32{255, 0, 0, 255})) << "the painted pixels stay";
    p.picture->pixels();
    EXPECT_EQ(p.paintings, 1) << "painted once";
  }
}

TEST(Texture2DPainted, NewPixelsOrAWrongLengthFromThePainter) {
  Painted replaced;
  replaced.picture->SetPixels(1, 1, {9, 9, 9, 9});
  EXPECT_EQ(replaced.picture->GetPixel(0, 0), (Color32{9, 9, 9, 9}));
  Painted reset;
  reset.picture->Reinitialize(3, 3, {5, 5, 5, 5});
  EXPECT_EQ(reset.picture->GetPixel(2, 2), (Color32{5, 5, 5, 5}));
  EXPECT_EQ(replaced.paintings + reset.paintings, 0) << "new pixels make the painting moot";

  auto wrong = Texture2D::MakePainted(2, 2, [] { return std::vector<uint8_t>(3, 200); });
  EXPECT_EQ(wrong->pixels().size(), 16u);
  EXPECT_EQ(wrong->GetPixel(1, 1), Color32{}) << "a painter that gives the wrong length leaves it clear";
}

}  // namespace

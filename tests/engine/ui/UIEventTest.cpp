// Listener lists and textures: the small value types of the UI.
#include <gtest/gtest.h>

#include <vector>

#include "eng/ui/Texture2D.h"
#include "eng/ui/UIEvent.h"

using namespace eng;

// Checks listener lists and pixel textures on their own, without an engine or a canvas. The event
// test edits the list from inside a running listener and expects the change to show only at the
// next raise. The texture tests cover reads outside the picture, the byte count of new pixels, the
// revision that grows with a change, and the one-byte alpha kind.
TEST(UIEvent, ListenersRunInOrderAndMayEditTheListWhileRaised) {
  UIEvent<int> ev;
  std::vector<int> seen;
  ev.AddListener([&](int v) { seen.push_back(v); });
  ev.AddListener([&](int v) {
    seen.push_back(v * 10);
    ev.RemoveAllListeners();
    ev.AddListener([&](int w) { seen.push_back(-w); });
  });
  ev.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10})) << "edits wait for the next raise";
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, -2}));

  UIEvent<int>::ListenerId id = ev.AddListener([&](int) { seen.push_back(99); });
  ev.RemoveListener(id);
  // Only the negating listener is left in the original by now, and the copy does not take even
  // that one.
  UIEvent<int> copy = ev;
  EXPECT_EQ(copy.listenerCount(), 0u) << "a copy starts with no listeners";
  EXPECT_EQ(ev.listenerCount(), 1u);
}

TEST(Texture2D, PixelsAreCheckedAndChangesCounted) {
  Texture2D t(2, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(1, 0), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(t.GetPixel(2, 0), Color32{}) << "outside reads as clear";
  uint64_t r = t.revision();
  t.SetPixel(0, 0, {9, 9, 9, 9});
  EXPECT_GT(t.revision(), r);
  // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes. With 12 the call is refused and the old size
  // stays.
  EXPECT_FALSE(t.SetPixels(2, 2, std::vector<uint8_t>(12))) << "wrong byte count";
  EXPECT_EQ(t.height(), 1) << "nothing changed";
  EXPECT_TRUE(t.SetPixels(1, 2, std::vector<uint8_t>(8, 7)));
  EXPECT_EQ(t.GetPixel(0, 1), (Color32{7, 7, 7, 7}));
}

// An alpha picture keeps a byte a pixel and reads as white ink; writes keep their alpha alone.
TEST(Texture2D, AlphaPicturesKeepOneByteAPixelAndReadAsWhite) {
  auto t = Texture2D::MakeAlpha(3, 2, 5);
  EXPECT_TRUE(t->alphaOnly());
  EXPECT_EQ(t->pixels().size(), 6u);
  EXPECT_EQ(t->GetPixel(2, 1), (Color32{255, 255, 255, 5}));
  const uint64_t r = t->revision();
  t->SetPixel(1, 1, {10, 20, 30, 200});
  EXPECT_GT(t->revision(), r);
  EXPECT_EQ(t->GetPixel(1, 1), (Color32{255, 255, 255, 200})) << "the colour is not kept";
  // Rows are 3 bytes long here, so the index is 1 * 3 + 1 = 4.
  EXPECT_EQ(t->pixels()[4], 200) << "row 1, column 1";
  EXPECT_EQ(t->GetPixel(3, 0), Color32{}) << "outside reads as clear";
  // Only the alpha of the fill colour is used: its black is dropped and the pixels read as white
  // with alpha 77.
  t->Reinitialize(4, 4, {0, 0, 0, 77});
  EXPECT_TRUE(t->alphaOnly()) << "a new size keeps the kind";
  EXPECT_EQ(t->pixels().size(), 16u);
  EXPECT_EQ(t->GetPixel(3, 3), (Color32{255, 255, 255, 77}));
  // SetPixels takes four bytes a pixel even on an alpha picture, and so changes its kind, whereas
  // Reinitialize above keeps it.
  EXPECT_TRUE(t->SetPixels(1, 1, {1, 2, 3, 4}));
  EXPECT_FALSE(t->alphaOnly()) << "RGBA pixels make an RGBA picture";
  EXPECT_EQ(t->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
}

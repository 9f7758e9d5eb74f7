// Decoding downloaded pictures: the two formats, the row order of textures, the size cap checked
// from the header, and damaged or foreign data that must fail cleanly.
// needs: sockets
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/engine/web/TestPictures.h"
#include "web/ImageDecoder.h"

namespace {

using eng::Color32;
using eng::ImageDecoder;

// Red at the top-left corner, blue at the bottom-left, green elsewhere; alpha varies by column.
Color32 Marked(int x, int y, int h) {
  if (x == 0 && y == 0) return {255, 0, 0, 255};
  if (x == 0 && y == h - 1) return {0, 0, 255, 255};
  return {0, 255, 0, static_cast<uint8_t>(100 + x)};
}

uint32_t Crc32(const char* data, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= static_cast<uint8_t>(data[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

uint32_t ReadBe32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

void WriteBe32(std::string& s, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// Gives every whole chunk of a PNG a matching checksum again, so damage reaches the decoder
// instead of stopping at the first checksum test.
void FixPngCrcs(std::string& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t len = ReadBe32(png, at);
    if (len > png.size() - at - 12) break;
    WriteBe32(png, at + 8 + len, Crc32(png.data() + at + 4, len + 4));
    at += 12 + len;
  }
}

// Bytes 16..23 of a PNG are the width and height in its IHDR header.
void SetPngSize(std::string& png, uint32_t w, uint32_t h) {
  WriteBe32(png, 16, w);
  WriteBe32(png, 20, h);
  FixPngCrcs(png);
}

TEST(ImageDecoderTest, PngKeepsPixelsAndPutsTheBottomRowFirst) {
  const int w = 5, h = 3;
  std::string png = web_test::MakePng(w, h, [&](int x, int y) { return Marked(x, y, h); });
  eng::ImageDecodeResult r = ImageDecoder::Decode(png);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.texture->width(), w);
  EXPECT_EQ(r.texture->height(), h);
  EXPECT_EQ(r.texture->GetPixel(0, h - 1), (Color32{255, 0, 0, 255})) << "the file's top row is the texture's top";
  EXPECT_EQ(r.texture->GetPixel(0, 0), (Color32{0, 0, 255, 255})) << "the file's bottom row is texture row 0";
  EXPECT_EQ(r.texture->GetPixel(3, 1), (Color32{0, 255, 0, 103})) << "alpha is kept";
}

TEST(ImageDecoderTest, RgbPngAndJpegBecomeOpaqueRgba) {
  auto grey = [](int, int) { return Color32{128, 128, 128, 255}; };
  for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"rgb png", web_test::MakePng(8, 8, grey, 3)},
                                    {"jpeg", web_test::MakeJpeg(8, 8, grey)}}) {
    eng::ImageDecodeResult r = ImageDecoder::Decode(bytes);
    ASSERT_TRUE(r) << name << ": " << r.error;
    Color32 c = r.texture->GetPixel(4, 4);
    EXPECT_NEAR(c.r, 128, 3) << name;
    EXPECT_EQ(c.a, 255) << name << " has no alpha, so every pixel is opaque";
  }
}

TEST(ImageDecoderTest, JpegPutsTheBottomRowFirst) {
  std::string jpg = web_test::MakeJpeg(16, 16, [](int, int y) {
    return y < 8 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
  });
  eng::ImageDecodeResult r = ImageDecoder::Decode(jpg);
  ASSERT_TRUE(r) << r.error;
  EXPECT_GT(r.texture->GetPixel(4, 14).r, 200) << "the file's top (red) is the texture's top";
  EXPECT_GT(r.texture->GetPixel(4, 1).b, 200) << "the file's bottom (blue) is texture row 0";
}

TEST(ImageDecoderTest, RefusesPicturesLargerThanTheCapFromTheHeaderAlone) {
  eng::ImageDecodeResult wideJpeg =
      ImageDecoder::Decode(web_test::MakeJpeg(65, 2, [](int, int) { return Color32{}; }), 64);
  EXPECT_FALSE(wideJpeg);
  EXPECT_NE(wideJpeg.error.find("65x2"), std::string::npos) << wideJpeg.error;

  std::string png = web_test::MakePng(4, 4, [](int, int) { return Color32{1, 2, 3, 4}; });
  EXPECT_TRUE(ImageDecoder::Decode(png, 4)) << "a side equal to the cap is accepted";
  eng::ImageDecodeResult small = ImageDecoder::Decode(png, 3);
  EXPECT_FALSE(small);
  EXPECT_NE(small.error.find("4x4"), std::string::npos) << small.error;

  // Headers announcing 100 MB and 14 GB of pixels with a few bytes of data behind them.
  SetPngSize(png, 5000, 5000);
  eng::ImageDecodeResult big = ImageDecoder::Decode(png);
  EXPECT_FALSE(big);
  EXPECT_NE(big.error.find("5000x5000"), std::string::npos) << "refused by the header's size: " << big.error;
  SetPngSize(png, 60000, 60000);
  EXPECT_FALSE(ImageDecoder::Decode(png));
}

TEST(ImageDecoderTest, ForeignOrDamagedDataFailsWithAReason) {
  std::string png = web_test::MakePng(16, 16, [](int x, int y) {
    return Color32{uint8_t(x * 9), uint8_t(y * 9), 7, 255};
  });
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "<html>Not found</html>"},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
      {"bmp", std::string("BM") + std::string(60, '\0')},
      {"png signature only", png.substr(0, 8)},
      {"png cut inside the header", png.substr(0, 20)},
      {"png cut inside the data", png.substr(0, png.size() / 2)},
      {"png with zero width",
       [&] {
         std::string p = png;
         SetPngSize(p, 0, 16);
         return p;
       }()},
      {"jpeg marker only", "\xff\xd8\xff"},
  };
  for (const auto& [name, bytes] : cases) {
    eng::ImageDecodeResult r = ImageDecoder::Decode(bytes);
    EXPECT_FALSE(r) << name << " decoded";
    EXPECT_FALSE(r.error.empty()) << name << " failed without a reason";
  }
  EXPECT_FALSE(ImageDecoder::Decode(static_cast<const uint8_t*>(nullptr), 10)) << "no data at all";
}

// Random damage to good files must end in a texture of the stated size or an error, never a crash
// or a read outside the buffer (the sanitizer build watches for those).
TEST(ImageDecoderTest, SurvivesRandomlyDamagedFiles) {
  auto pattern = [](int x, int y) { return Color32{uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), 255}; };
  const std::string originals[] = {web_test::MakePng(24, 20, pattern), web_test::MakeJpeg(24, 20, pattern)};
  std::mt19937 rng(1234);
  int refused = 0, decoded = 0;
  for (const std::string& original : originals) {
    for (int round = 0; round < 1000; ++round) {
      std::string bytes = original;
      int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits; ++e) bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xff);
      if (round % 3 == 0) bytes.resize(8 + rng() % (bytes.size() - 8));
      if (*ImageDecoder::Sniff(reinterpret_cast<const uint8_t*>(original.data()), 8) == 'p') FixPngCrcs(bytes);
      eng::ImageDecodeResult r = ImageDecoder::Decode(bytes, 64);
      if (r) {
        ++decoded;
        EXPECT_LE(r.texture->width(), 64);
        EXPECT_LE(r.texture->height(), 64);
        EXPECT_EQ(r.texture->pixels().size(), static_cast<size_t>(r.texture->width() * r.texture->height() * 4));
      } else {
        ++refused;
        EXPECT_FALSE(r.error.empty());
      }
    }
  }
  EXPECT_GT(refused, 0) << "damage was never noticed";
  EXPECT_GT(decoded, 0) << "no damaged file got past the first checks: the test reaches no decoding";
}

}  // namespace

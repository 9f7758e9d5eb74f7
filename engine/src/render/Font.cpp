#include "eng/render/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "eng/core/Log.h"

// The library's functions stay private to this file, so no other user of it can clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng {

// The font file is mapped rather than read: only the pages of the tables and glyphs in use come
// into memory, a small part of a face's 600-700 KB.
struct FontFaceData {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  std::vector<unsigned char> read;  // the file's bytes where it could not be mapped
  stbtt_fontinfo info{};
  FontFaceData() = default;
  FontFaceData(const FontFaceData&) = delete;
  FontFaceData& operator=(const FontFaceData&) = delete;
  ~FontFaceData() {
    if (read.empty() && bytes) ::munmap(const_cast<unsigned char*>(bytes), size);
  }
  bool Map(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* p = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
      p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return false;
    bytes = static_cast<const unsigned char*>(p);
    size = static_cast<size_t>(st.st_size);
    return true;
  }
  bool Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes = read.data();
    size = read.size();
    return true;
  }
};

namespace {
// The atlas is as wide as this and starts this high: enough for every text of a portrait
// window the size of a small phone's. It doubles in height when full, up to the largest.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasFirstHeight = 512;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = 1;
}  // namespace

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path) {
  auto data = std::make_unique<FontFaceData>();
  if (!data->Map(path) && !data->Read(path)) {
    Log::Error("[render] cannot open font " + path);
    return nullptr;
  }
  const int offset = data->size < 12 ? -1 : stbtt_GetFontOffsetForIndex(data->bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes, offset)) {
    Log::Error("[render] not a TrueType font: " + path);
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->path_ = path;
  face->data_ = std::move(data);
  return face;
}

namespace {
float Scale(const stbtt_fontinfo& info, float px) { return stbtt_ScaleForMappingEmToPixels(&info, px); }
}  // namespace

float FontFace::Ascent(float px) const {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&data_->info, &a, &d, &g);
  return static_cast<float>(a) * Scale(data_->info, px);
}

float FontFace::Descent(float px) const {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&data_->info, &a, &d, &g);
  return static_cast<float>(d) * Scale(data_->info, px);
}

float FontFace::LineGap(float px) const {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&data_->info, &a, &d, &g);
  return static_cast<float>(g) * Scale(data_->info, px);
}

float FontFace::Advance(char32_t c, float px) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&data_->info, static_cast<int>(c), &advance, &bearing);
  return static_cast<float>(advance) * Scale(data_->info, px);
}

float FontFace::Kerning(char32_t a, char32_t b, float px) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(a), static_cast<int>(b))) *
         Scale(data_->info, px);
}

bool FontFace::HasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&data_->info, static_cast<int>(c)) != 0; }

FontFace::Bitmap FontFace::Render(char32_t c, float px) const {
  Bitmap b;
  const float s = Scale(data_->info, px);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&data_->info, static_cast<int>(c), s, s, &x0, &y0, &x1, &y1);
  b.width = std::max(0, x1 - x0);
  b.height = std::max(0, y1 - y0);
  b.x0 = x0;
  b.y0 = y0;
  if (b.width == 0 || b.height == 0) return b;
  b.coverage.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
  stbtt_MakeCodepointBitmap(&data_->info, b.coverage.data(), b.width, b.height, b.width, s, s, static_cast<int>(c));
  return b;
}

// The atlas keeps alpha alone: a quarter of the memory of RGBA, read as white ink.
FontLibrary::FontLibrary()
    : atlas_(Texture2D::MakeAlpha(kAtlasWidth, kAtlasFirstHeight)), atlasHeight_(kAtlasFirstHeight) {
  atlas_->SetName("font atlas");
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::RegisterFamily(const std::string& name, const std::string& regular, const std::string& bold,
                                 const std::string& italic, const std::string& boldItalic) {
  families_[name] = Family{{regular, bold, italic, boldItalic}};
}

const FontFace* FontLibrary::Face(const std::string& name, FontStyle style) {
  auto family = families_.find(name);
  if (family == families_.end()) family = families_.find(kDefaultFamily);
  if (family == families_.end()) return nullptr;
  const int wanted = static_cast<int>(style);
  // Bold-italic falls back to bold, the others to regular.
  const int order[3] = {wanted, wanted == 3 ? 1 : 0, 0};
  for (int i : order) {
    const std::string& path = family->second.paths[i];
    if (path.empty()) continue;
    auto it = faces_.find(path);
    if (it == faces_.end()) it = faces_.emplace(path, FontFace::Load(path)).first;
    if (it->second) return it->second.get();
  }
  if (name != kDefaultFamily) return Face(kDefaultFamily, style);
  return nullptr;
}

void FontLibrary::ResetAtlas() {
  glyphs_.clear();
  atlas_->Reinitialize(kAtlasWidth, atlasHeight_, {255, 255, 255, 0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++resets_;
}

bool FontLibrary::Place(int w, int h, int& x, int& y) {
  if (w + kPadding > kAtlasWidth || h + kPadding > atlasHeight_) return false;
  if (shelfX_ + w + kPadding > kAtlasWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > atlasHeight_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

const AtlasGlyph& FontLibrary::Glyph(const FontFace& face, char32_t c, int px) {
  const auto key = std::make_tuple(&face, c, px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  FontFace::Bitmap bitmap = face.Render(c, static_cast<float>(px));
  AtlasGlyph g;
  if (!bitmap.coverage.empty()) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      // Every glyph goes back in, so growing starts over just as emptying does.
      atlasHeight_ = std::min(atlasHeight_ * 2, kAtlasMaxHeight);
      ResetAtlas();
      if (!Place(bitmap.width, bitmap.height, x, y)) return glyphs_[key];  // larger than the atlas: no ink
    }
    // Atlas rows are kept bottom first, the bitmap's top first: shelf row y is atlas row
    // size - 1 - y.
    for (int row = 0; row < bitmap.height; ++row)
      for (int col = 0; col < bitmap.width; ++col) {
        uint8_t a = bitmap.coverage[static_cast<size_t>(row * bitmap.width + col)];
        if (a) atlas_->SetPixel(x + col, atlasHeight_ - 1 - (y + row), {255, 255, 255, a});
      }
    const float invW = 1.f / static_cast<float>(kAtlasWidth), invH = 1.f / static_cast<float>(atlasHeight_);
    g.uv = Rect(static_cast<float>(x) * invW, static_cast<float>(atlasHeight_ - y - bitmap.height) * invH,
                static_cast<float>(bitmap.width) * invW, static_cast<float>(bitmap.height) * invH);
    g.x0 = static_cast<float>(bitmap.x0);
    g.y0 = static_cast<float>(-(bitmap.y0 + bitmap.height));
    g.width = static_cast<float>(bitmap.width);
    g.height = static_cast<float>(bitmap.height);
    g.empty = false;
  }
  return glyphs_[key] = g;
}

}  // namespace eng

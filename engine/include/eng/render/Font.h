#pragma once
// TrueType faces (read with stb_truetype) and the atlas their glyphs are drawn into. Everything
// here is CPU work; the atlas is an ordinary Texture2D the renderer uploads when it changes.
//
// Faces are found by name: the UI's font name picks a registered family, and the text's style its
// regular, bold, italic or bold-italic face. Unknown and empty names use the default family. The
// engine brings no font files: the program registers its own (the game ships DejaVu Sans in its
// content), so a phone or a browser without a desktop's fonts draws the same letters.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "eng/ui/Text.h"
#include "eng/ui/Texture2D.h"

namespace eng {

struct FontFaceData;

// One face of a font file.
class FontFace {
 public:
  // Null (logged) when the file cannot be read or is not a font.
  static std::unique_ptr<FontFace> Load(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  // Metrics at a size in pixels (the size is the line's em height): ascent above the baseline
  // (positive), descent below it (negative), the gap between lines.
  float Ascent(float px) const;
  float Descent(float px) const;
  float LineGap(float px) const;
  float LineHeight(float px) const { return Ascent(px) - Descent(px) + LineGap(px); }
  float Advance(char32_t c, float px) const;
  float Kerning(char32_t a, char32_t b, float px) const;
  bool HasGlyph(char32_t c) const;

  // The coverage bitmap of a glyph: width x height bytes, top row first, placed at (x0, y0) from
  // the pen (y growing downward, so y0 is usually negative).
  struct Bitmap {
    int width = 0, height = 0, x0 = 0, y0 = 0;
    std::vector<uint8_t> coverage;
  };
  Bitmap Render(char32_t c, float px) const;

 private:
  FontFace() = default;
  std::string path_;
  std::unique_ptr<FontFaceData> data_;
};

// A glyph placed in the atlas.
struct AtlasGlyph {
  Rect uv;                                      // in the atlas texture, 0..1 from the bottom-left
  float x0 = 0, y0 = 0, width = 0, height = 0;  // pixels from the pen, y up (y0 is the bottom)
  bool empty = true;                            // spaces and glyphs without ink
};

class FontLibrary {
 public:
  static constexpr const char* kDefaultFamily = "DejaVu Sans";
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Files of a family's four faces; empty paths fall back to the regular one. Until the default
  // family is registered there is no face to fall back to.
  void RegisterFamily(const std::string& name, const std::string& regular, const std::string& bold = {},
                      const std::string& italic = {}, const std::string& boldItalic = {});
  // The face for a font name and style; null only when not even the default family loads.
  const FontFace* Face(const std::string& name, FontStyle style);

  // The glyph at a whole pixel size, drawn into the atlas the first time it is asked for. When
  // the atlas is full it doubles in height, up to a largest size, and is then emptied instead;
  // either way it starts over (the caller's frame redraws what it needs).
  const AtlasGlyph& Glyph(const FontFace& face, char32_t c, int px);
  const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
  // How many times the atlas filled up and restarted, grown or emptied.
  int atlasResets() const { return resets_; }

 private:
  struct Family {
    std::string paths[4];
  };
  bool Place(int w, int h, int& x, int& y);
  void ResetAtlas();

  std::map<std::string, Family> families_;
  std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by path; null when it failed
  std::map<std::tuple<const FontFace*, char32_t, int>, AtlasGlyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int atlasHeight_ = 0;
  int resets_ = 0;
};

}  // namespace eng

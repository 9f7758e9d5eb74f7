#pragma once
// A text drawn in the element's rectangle: UTF-8 text in a named font at a size in canvas units,
// aligned to one of nine places of the rectangle. With best fit the renderer picks the largest
// size from bestFitMinSize to bestFitMaxSize at which the text fits the rectangle.
#include <string>

#include "eng/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Graphic {
 public:
  ENG_COMPONENT(Text)
  GraphicKind kind() const override { return GraphicKind::Text; }

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::string& font() const { return font_; }
  void SetFont(std::string f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
  FontStyle fontStyle() const { return style_; }
  void SetFontStyle(FontStyle s) { style_ = s; }
  bool bold() const { return style_ == FontStyle::Bold || style_ == FontStyle::BoldAndItalic; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }

  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  int bestFitMinSize() const { return bestFitMin_; }
  int bestFitMaxSize() const { return bestFitMax_; }
  void SetBestFitSizes(int minSize, int maxSize);

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle style_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  int bestFitMin_ = 10;
  int bestFitMax_ = 40;
};

}  // namespace eng

#pragma once
// How a canvas's units map to screen pixels. Scaling with the screen size keeps a layout made for
// a reference resolution (portrait 1080 x 1920) on screens of other sizes: the factor is a blend,
// in logarithmic space, of the width ratio and the height ratio, weighted by matchWidthOrHeight
// (0 follows the width, 1 the height). Constant pixel size uses a fixed factor.
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
 public:
  ENG_COMPONENT(CanvasScaler)

  CanvasScaleMode scaleMode() const { return mode_; }
  void SetScaleMode(CanvasScaleMode m) { mode_ = m; }
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r) { reference_ = r; }
  float matchWidthOrHeight() const { return match_; }
  // Kept within 0..1.
  void SetMatchWidthOrHeight(float m);
  // The factor of constant pixel size.
  float constantScaleFactor() const { return constant_; }
  void SetConstantScaleFactor(float f) { constant_ = f; }

  // Whole-layout fitting: the factor is the smaller of the two ratios (a screen squatter than the
  // reference fits its height, a taller one its width), whatever the match, and the canvas is no
  // wider than the reference's shape: on a squatter screen (a landscape window) the layout stands
  // centred, pillar-boxed, with the screen's sides left to what lies under the canvas. Both follow
  // every change of the screen's size.
  bool fitWhole() const { return fitWhole_; }
  void SetFitWhole(bool on) { fitWhole_ = on; }

  // Screen pixels per canvas unit on a screen of this size; 1 for a degenerate size.
  float ScaleFactorFor(Vector2 screen) const;
  // The canvas's size in its units on a screen of this size.
  Vector2 CanvasSizeFor(Vector2 screen) const;

 private:
  CanvasScaleMode mode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 reference_{1080, 1920};
  float match_ = 0;
  float constant_ = 1;
  bool fitWhole_ = false;
};

}  // namespace eng

#include "eng/render/RenderScale.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {
float Snap(float scale, const RenderScaleRule& rule) {
  const float snapped = std::round(scale / rule.step) * rule.step;
  return std::clamp(snapped, rule.minScale, rule.maxScale);
}
}  // namespace

float StepRenderScale(float scale, double frameMs, double targetMs, const RenderScaleRule& rule) {
  assert(rule.step > 0 && rule.minScale <= rule.maxScale && "a render scale rule needs a step and ordered bounds");
  scale = Snap(scale, rule);
  if (!(targetMs > 0) || !(frameMs >= 0)) return scale;
  const double ratio = frameMs / targetMs;
  if (ratio > rule.slowRatio) return Snap(scale - rule.step * (ratio > rule.farRatio ? 2.f : 1.f), rule);
  if (ratio < rule.fastRatio) return Snap(scale + rule.step, rule);
  return scale;
}

double FrameWorkMs(double beforeSwapMs, double swapMs, double periodMs) {
  beforeSwapMs = std::max(0.0, beforeSwapMs);  // a clock that stepped back measures nothing
  swapMs = std::max(0.0, swapMs);
  if (!(periodMs > 0)) return beforeSwapMs + swapMs;
  // The display period the swap may wait for: the end of the first one not yet over when the
  // frame's work was done (a frame that took longer than a period already missed the first).
  const double periods = std::max(1.0, std::ceil(beforeSwapMs / periodMs));
  const double wait = periods * periodMs - beforeSwapMs;
  return beforeSwapMs + std::max(0.0, swapMs - wait);
}

AdaptiveRenderScale::AdaptiveRenderScale(RenderScaleRule rule, float start) : rule_(rule), scale_(Snap(start, rule)) {}

float AdaptiveRenderScale::Update(double frameMs, double targetMs) {
  if (!(targetMs > 0) || !(frameMs >= 0)) return scale_;
  if (sinceUp_ >= 0 && ++sinceUp_ > upWait_) sinceUp_ = -1;  // the step up held
  downSum_ += frameMs;
  upSum_ += frameMs;
  ++upCount_;
  if (++downCount_ >= kDownFrames) {
    const double average = downSum_ / downCount_;
    const float next = StepRenderScale(scale_, average, targetMs, rule_);
    downCount_ = 0;
    downSum_ = 0;
    // Slow frames start the stretch a step up waits for anew, at the floor too.
    if (average > targetMs * rule_.slowRatio) upCount_ = 0, upSum_ = 0;
    if (next < scale_) {
      // A step up taken back soon after doubles the wait before the next one.
      if (sinceUp_ >= 0) upWait_ = std::min(kMaxUpFrames, upWait_ * 2);
      sinceUp_ = -1;
      scale_ = next;
      return scale_;
    }
  }
  if (upCount_ >= upWait_) {
    const float next = StepRenderScale(scale_, upSum_ / upCount_, targetMs, rule_);
    upCount_ = 0;
    upSum_ = 0;
    if (next > scale_) {
      scale_ = next;
      sinceUp_ = 0;
      downCount_ = 0;
      downSum_ = 0;
    }
  }
  return scale_;
}

}  // namespace eng

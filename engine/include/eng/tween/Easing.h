#pragma once
// Easing curves: progress 0..1 in, eased progress out. Every curve gives exactly 0 at 0 and
// exactly 1 at 1, so a tween lands on its end value without drift.
namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,  // overshoots the end a little before settling on it
};

// Tweens ease out unless told otherwise: fast at first, settling gently on the end value, the
// feel wanted for a quick snap into place.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace eng

#pragma once
// Starting tweens on scene objects. Each call starts at once from the target's current value,
// eases with kDefaultEase unless the handle says otherwise, and is tied to its target: the
// tween stops, without completing, when the target is destroyed.
//
//   Tweens::LocalMove(girl.transform(), Vector3::Zero(), 0.2f);
//   Tweens::PunchScale(icon, {1, 1, 1}, 0.5f, 5, 1).OnComplete([this] { FadeIcon(); });
#include <concepts>
#include <functional>

#include "eng/core/Math.h"
#include "eng/core/Object.h"
#include "eng/tween/TweenSystem.h"

namespace eng {

class Transform;

// Anything with a colour that can be faded: a UI image, a text, a material holder.
template <class T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, Color c) {
  { ct.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};

struct Tweens {
  // Local position to `to`.
  static TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
  // Local rotation to the Euler angles `to` (degrees) along the shorter way round.
  static TweenHandle LocalRotate(Transform& target, Vector3 to, float duration);
  // Local scale knocked by `punch` and swinging back (see Punch); it ends exactly at the scale it
  // started from. Punches run linearly in time: the swing carries its own shape.
  static TweenHandle PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  // Any float reached through a getter and a setter, tied to the object that owns it.
  static TweenHandle Float(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                           float duration);
  // The alpha of anything with a colour.
  static TweenHandle Fade(const Object& owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                          float to, float duration) {
    return Float(owner, std::move(getAlpha), std::move(setAlpha), to, duration);
  }
  template <ColorTarget T>
  static TweenHandle Fade(T& target, float to, float duration) {
    return Float(
        target, [&target] { return static_cast<Color>(target.color()).a; },
        [&target](float a) {
          Color c = target.color();
          c.a = a;
          target.SetColor(c);
        },
        to, duration);
  }
  // A tween built by hand.
  static TweenHandle Start(Tween tween);

  // Stops every tween tied to `target`, optionally jumping each to its end first; returns how
  // many were playing.
  static int Kill(const Object& target, bool complete = false);
};

}  // namespace eng

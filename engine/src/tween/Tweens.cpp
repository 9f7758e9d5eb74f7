/*
 * Builds tweens that move, rotate or punch a transform, or drive a float through a setter. Each
 * factory reads the start value at the call, captures it in a lambda over progress, ties the tween
 * to an object's lifetime and hands it to the TweenSystem.
 */
#include "eng/tween/Tweens.h"

#include "eng/core/Engine.h"
#include "eng/core/Transform.h"
#include "eng/tween/Punch.h"

namespace eng {
namespace {

TweenSystem& System() { return Engine::Get().GetOrAddSystem<TweenSystem>(); }

// Written so that progress 1 gives exactly `b`, whatever rounding a + (b - a) would bring.
Vector3 Mix(Vector3 a, Vector3 b, float p) { return a * (1 - p) + b * p; }

}  // namespace

TweenHandle Tweens::Start(Tween tween) { return System().Add(std::move(tween)); }

TweenHandle Tweens::LocalMove(Transform& target, Vector3 to, float duration) {
  Vector3 from = target.localPosition();
  // The lambda holds a bare reference, so SetTarget below is essential: Step checks that the
  // target is alive before applying.
  Tween t(duration, [&target, from, to](float p) { target.SetLocalPosition(Mix(from, to, p)); });
  t.SetTarget(target);
  return Start(std::move(t));
}

TweenHandle Tweens::LocalRotate(Transform& target, Vector3 to, float duration) {
  Quaternion from = target.localRotation();
  Quaternion end = Quaternion::Euler(to);
  // From progress 1 on, the end rotation is set directly, so it lands without Slerp rounding and
  // an overshooting ease such as OutBack holds at the end.
  Tween t(duration,
          [&target, from, end](float p) { target.SetLocalRotation(p >= 1 ? end : Quaternion::Slerp(from, end, p)); });
  t.SetTarget(target);
  return Start(std::move(t));
}

TweenHandle Tweens::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
  Vector3 rest = target.localScale();
  Punch shape{punch, vibrato, elasticity};
  Tween t(duration, [&target, rest, shape](float p) { target.SetLocalScale(rest + shape.Offset(p)); });
  t.SetTarget(target);
  // The punch curve shapes its own swings and fade from raw progress; another ease would distort
  // their timing.
  t.SetEase(Ease::Linear);
  return Start(std::move(t));
}

// The owner only bounds the tween's life; whatever set writes to must live as long. Without get,
// the tween starts from 0.
TweenHandle Tweens::Float(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
  float from = get ? get() : 0.f;
  Tween t(duration, [set = std::move(set), from, to](float p) {
    if (set) set(from * (1 - p) + to * p);
  });
  t.SetTarget(owner);
  return Start(std::move(t));
}

int Tweens::Kill(const Object& target, bool complete) {
  // Looks the system up without creating it, since with no system there is nothing to kill.
  TweenSystem* s = Engine::Get().FindSystem<TweenSystem>();
  return s ? s->Kill(target, complete) : 0;
}

}  // namespace eng

#pragma once
// One tween: something driven from its start to its end over a duration along an easing curve,
// with a completion callback that runs exactly once when the end is reached. A tween may be tied
// to an engine object; once that object is destroyed the tween stops without touching it again
// and without completing.
#include <functional>
#include <memory>

#include "eng/core/Object.h"
#include "eng/tween/Easing.h"

namespace eng {

enum class TweenState { Playing, Completed, Killed };

class Tween {
 public:
  // Receives the eased progress, 0..1; exactly 1 on the last step.
  using Apply = std::function<void(float progress)>;

  Tween(float duration, Apply apply);

  void SetTarget(const Object& target);
  // The object the tween is tied to, for identity only (never read through); null when none.
  const Object* target() const { return key_; }
  bool targetAlive() const { return !life_ || life_->ptr != nullptr; }

  void SetEase(Ease ease) { ease_ = ease; }
  Ease ease() const { return ease_; }
  void SetUnscaledTime(bool on) { unscaled_ = on; }
  bool unscaledTime() const { return unscaled_; }
  void OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

  // Advances by `dt` and applies the value there; on reaching the duration applies the end and
  // completes. Returns whether it is still playing.
  bool Step(float dt);
  // Stops it; with `complete` it first jumps to the end and completes (if its target lives).
  void Kill(bool complete = false);

  TweenState state() const { return state_; }
  bool isPlaying() const { return state_ == TweenState::Playing; }
  float elapsed() const { return elapsed_; }
  float duration() const { return duration_; }

 private:
  void Complete();

  float duration_;
  float elapsed_ = 0;
  Apply apply_;
  Ease ease_ = kDefaultEase;
  bool unscaled_ = false;
  TweenState state_ = TweenState::Playing;
  std::function<void()> onComplete_;
  std::shared_ptr<Object::Life> life_;
  const Object* key_ = nullptr;
};

}  // namespace eng

#include "eng/tween/Tween.h"

#include <algorithm>

namespace eng {
namespace {
// Elapsed time is a sum of frame steps; this close to the end counts as the end, so a tween whose
// duration is a whole number of frames ends on its last frame rather than one later.
constexpr float kEndTolerance = 1e-5f;
}  // namespace

Tween::Tween(float duration, Apply apply) : duration_(std::max(duration, 0.f)), apply_(std::move(apply)) {}

void Tween::SetTarget(const Object& target) {
  life_ = target.LifeToken();
  key_ = &target;
}

bool Tween::Step(float dt) {
  if (state_ != TweenState::Playing) return false;
  if (!targetAlive()) {
    state_ = TweenState::Killed;
    return false;
  }
  elapsed_ = std::min(elapsed_ + std::max(dt, 0.f), duration_);
  if (elapsed_ + kEndTolerance >= duration_) {
    Complete();
    return false;
  }
  if (apply_) apply_(Evaluate(ease_, elapsed_ / duration_));
  return true;
}

void Tween::Kill(bool complete) {
  if (state_ != TweenState::Playing) return;
  if (complete && targetAlive()) {
    elapsed_ = duration_;
    Complete();
    return;
  }
  state_ = TweenState::Killed;
}

void Tween::Complete() {
  // The state changes first and the callback is moved out, so a callback that kills this tween,
  // starts another or destroys the target cannot run it twice.
  state_ = TweenState::Completed;
  if (apply_) apply_(1.f);
  if (!targetAlive()) return;
  std::function<void()> done = std::move(onComplete_);
  onComplete_ = nullptr;
  if (done) done();
}

}  // namespace eng

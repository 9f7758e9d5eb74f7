#pragma once
// Evaluates the awake animators once a frame in the animation phase, in the order they woke.
// Disabled animators, and those on inactive objects, are skipped and keep their state.
#include <vector>

#include "eng/core/Engine.h"

namespace eng {

class Animator;

class AnimationSystem final : public EngineSystem {
 public:
  // Before the tweens, which share the animation phase.
  static constexpr int kOrder = 100;

  void Add(Animator& animator);
  void OnAnimate(float dt) override;
  int Order() const override { return kOrder; }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace eng

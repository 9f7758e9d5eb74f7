#include "eng/animation/AnimationSystem.h"

#include <algorithm>

#include "eng/animation/Animator.h"

namespace eng {

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::OnAnimate(float dt) {
  // Animators that wake during the pass (an event handler making objects) start next frame.
  const size_t n = animators_.size();
  bool anyDead = false;
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].get();
    if (!a) {
      anyDead = true;
      continue;
    }
    if (a->isActiveAndEnabled()) a->Evaluate(dt);
  }
  if (anyDead)
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                     animators_.end());
}

}  // namespace eng

#pragma once
// Runs the tweens in the animation phase of every frame, after the animators, and hands out
// handles to them. A handle is an id: it reads as inactive once its tween has finished, was
// killed or lost its target, and never points at a freed tween.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/tween/Tween.h"

namespace eng {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint32_t id) : id_(id) {}

  // Settings of a playing tween; on an inactive handle they do nothing.
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetEase(Ease ease);
  // Advances in real time, untouched by the time scale.
  TweenHandle& SetUnscaledTime(bool on = true);
  void Kill(bool complete = false);
  bool IsActive() const;
  uint32_t id() const { return id_; }

 private:
  Tween* Get() const;
  uint32_t id_ = 0;  // 0: none
};

class TweenSystem final : public EngineSystem {
 public:
  // After the animators in the same phase, so a tween started by an animation event moves in
  // the frame of that event.
  static constexpr int kOrder = 200;

  TweenHandle Add(Tween tween);
  Tween* Find(uint32_t id);
  // Stops every tween tied to `target`; returns how many were playing.
  int Kill(const Object& target, bool complete = false);
  // Tweens still playing.
  int ActiveCount() const;

  void OnAnimate(float dt) override;
  int Order() const override { return kOrder; }

 private:
  struct Entry {
    uint32_t id;
    std::unique_ptr<Tween> tween;  // stable while callbacks add tweens
  };
  std::vector<Entry> entries_;  // by id, ascending
  uint32_t nextId_ = 1;
};

}  // namespace eng

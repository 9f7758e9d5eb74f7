/*
 * Keeps tweens in a list ordered by id, steps the playing ones on each OnAnimate and then erases
 * those that have stopped. A TweenHandle holds just an id and looks its tween up on every call, so
 * calls on an erased tween do nothing. Callbacks run inside these loops and may add tweens, which
 * is why the loops go by index and erasing waits for the end of the pass.
 */
#include "eng/tween/TweenSystem.h"

#include <algorithm>

namespace eng {

TweenHandle TweenSystem::Add(Tween tween) {
  uint32_t id = nextId_++;
  // Id 0 marks an empty handle, so the counter skips it on wrapping.
  if (nextId_ == 0) nextId_ = 1;
  entries_.push_back({id, std::make_unique<Tween>(std::move(tween))});
  return TweenHandle(id);
}

Tween* TweenSystem::Find(uint32_t id) {
  // The binary search needs ascending ids; appending in Add and the order-keeping remove_if
  // provide that.
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, uint32_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? it->tween.get() : nullptr;
}

int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  // By index: a completion run here may start new tweens.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The Tween sits behind a unique_ptr, so this pointer survives a callback that grows the
    // vector; a reference to the entry would not.
    Tween* t = entries_[i].tween.get();
    if (t->target() == &target && t->isPlaying()) {
      t->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

// A tween whose target has died still counts as playing until its next Step, hence the second
// test.
int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.tween->isPlaying() && e.tween->targetAlive(); }));
}

void TweenSystem::OnAnimate(float dt) {
  const float unscaled = Engine::Get().time().unscaledDeltaTime;
  // Tweens started by a completion during the pass make their first step next frame.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = entries_[i].tween.get();
    if (t->isPlaying()) t->Step(t->unscaledTime() ? unscaled : dt);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.tween->isPlaying(); }),
                 entries_.end());
}

// The pointer is good only until the tween is erased, so look it up again instead of storing it.
Tween* TweenHandle::Get() const {
  if (id_ == 0) return nullptr;
  Engine* engine = Engine::TryGet();
  TweenSystem* system = engine ? engine->FindSystem<TweenSystem>() : nullptr;
  return system ? system->Find(id_) : nullptr;
}

// Add doesn't step the tween, so even one of zero duration can still be set up here. Once it has
// stopped, fn is dropped uncalled.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Tween* t = Get(); t && t->isPlaying()) t->OnComplete(std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Get(); t && t->isPlaying()) t->SetEase(ease);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool on) {
  if (Tween* t = Get(); t && t->isPlaying()) t->SetUnscaledTime(on);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (Tween* t = Get()) t->Kill(complete);
}

bool TweenHandle::IsActive() const {
  Tween* t = Get();
  return t && t->isPlaying() && t->targetAlive();
}

}  // namespace eng

#pragma once
// The static accessor every manager and screen offers: the instance registered when it was
// created, or else one found in the loaded scenes (remembered for the next call).
#include "eng/core/Engine.h"

namespace game {

template <class T>
T* FindInstance(eng::Ref<T>& registered) {
  if (T* t = registered.get()) return t;
  eng::Engine* e = eng::Engine::TryGet();
  if (!e) return nullptr;
  T* found = e->FindObjectOfType<T>();
  registered = eng::Ref<T>(found);
  return found;
}

}  // namespace game

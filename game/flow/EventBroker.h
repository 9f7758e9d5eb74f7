#pragma once
// The broker of the three game events. Handlers run synchronously in subscription order; a raise
// calls exactly the handlers subscribed when it began (lists are replaced, never edited in place).
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "eng/core/Object.h"

namespace game {

class GameEvent {
 public:
  struct Handler {
    const void* target = nullptr;              // the object the function runs on
    std::array<unsigned char, 16> function{};  // identity of the member function
    std::function<void()> call;
    std::shared_ptr<eng::Object::Life> guard;  // set for engine objects: a dead one is skipped
    bool SameAs(const Handler& o) const { return target == o.target && function == o.function; }
  };

  // A handler for a member function of an object; engine objects are guarded by their lifetime.
  template <class T>
  static Handler Bind(T* object, void (T::*fn)()) {
    Handler h;
    h.target = object;
    static_assert(sizeof(fn) <= 16, "member function pointers fit the identity field");
    std::memcpy(h.function.data(), &fn, sizeof(fn));
    h.call = [object, fn] { (object->*fn)(); };
    if constexpr (std::is_base_of_v<eng::Object, T>) h.guard = object->LifeToken();
    return h;
  }

  void Subscribe(Handler h);
  // Removes the most recent subscription of the same function on the same object.
  void Unsubscribe(const Handler& h);
  void Raise() const;
  size_t Count() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  std::shared_ptr<const std::vector<Handler>> list_;
};

struct EventBroker {
  static GameEvent Act_StartLevel;
  static GameEvent Act_PickGirl;
  static GameEvent Act_PlayerEscape;

  static void CallAct_StartLevel() { Act_StartLevel.Raise(); }
  static void CallAct_PickGirl() { Act_PickGirl.Raise(); }
  static void CallAct_PlayerEscape() { Act_PlayerEscape.Raise(); }

  // Drops every subscription; a new boot subscribes afresh.
  static void ClearAll();
};

}  // namespace game

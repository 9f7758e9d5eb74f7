#pragma once
// A multicast notification for the widgets: handlers run synchronously in subscription order,
// each registered under its owner so the owner can take it back. A raise calls exactly the
// handlers subscribed when it began (lists are replaced, never edited in place), so a handler may
// subscribe, unsubscribe or destroy things while it runs. A handler whose engine object was
// destroyed is skipped rather than called on freed memory.
//
// Copies start with no handlers: a copied row must not report its expiry to the list that
// subscribed to the original.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "eng/core/Object.h"

namespace game {

template <class... Args>
class WidgetEvent {
 public:
  using Fn = std::function<void(Args...)>;

  WidgetEvent() = default;
  WidgetEvent(const WidgetEvent&) {}
  WidgetEvent& operator=(const WidgetEvent&) { return *this; }

  template <class T>
  void Subscribe(T* owner, Fn fn) {
    Handler h{owner, std::move(fn), nullptr};
    if constexpr (std::is_base_of_v<eng::Object, T>) h.guard = owner->LifeToken();
    auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
    next->push_back(std::move(h));
    list_ = std::move(next);
  }

  // Takes back the owner's most recent subscription; nothing when it has none.
  void Unsubscribe(const void* owner) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].owner != owner) continue;
      auto next = std::make_shared<std::vector<Handler>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }

  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> taken = list_;
    if (!taken) return;
    for (const Handler& h : *taken) {
      if (h.guard && h.guard->ptr == nullptr) continue;
      h.fn(args...);
    }
  }

  size_t Count() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  struct Handler {
    const void* owner;
    Fn fn;
    std::shared_ptr<eng::Object::Life> guard;
  };
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace game

#pragma once
// A small list of listeners raised by UI components (clicks, presses, value changes).
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event runs; the change applies from the next raise on.
//
// A copied component (a template copy) starts with no listeners: listeners capture the objects
// that wired them, and a copy cannot know which copies those should become. Wire copies after
// instantiating them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = int;

  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  ListenerId AddListener(Listener fn) {
    entries_.push_back({++lastId_, std::make_shared<Listener>(std::move(fn))});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    // A snapshot: listeners that edit the list do not disturb this raise.
    std::vector<std::shared_ptr<Listener>> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& e : entries_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot)
      if (*fn) (*fn)(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace eng

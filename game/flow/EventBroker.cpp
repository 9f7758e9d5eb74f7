/*
 * Keeps each event's handlers in a shared list that Subscribe and Unsubscribe replace with a
 * changed copy, so a raise can walk its own snapshot while handlers subscribe, unsubscribe or
 * clear.
 */
#include "game/flow/EventBroker.h"

namespace game {

GameEvent EventBroker::Act_StartLevel;
GameEvent EventBroker::Act_PickGirl;
GameEvent EventBroker::Act_PlayerEscape;

void GameEvent::Subscribe(Handler h) {
  // There is no test for duplicates: the same handler subscribed twice runs twice per raise.
  auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
  next->push_back(std::move(h));
  list_ = std::move(next);
}

void GameEvent::Unsubscribe(const Handler& h) {
  if (!list_) return;
  // Stops at the first match from the end, so a handler subscribed twice needs two calls to go
  // away.
  for (size_t i = list_->size(); i-- > 0;) {
    if ((*list_)[i].SameAs(h)) {
      auto next = std::make_shared<std::vector<Handler>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }
}

void GameEvent::Raise() const {
  std::shared_ptr<const std::vector<Handler>> taken = list_;
  if (!taken || taken->empty()) return;
  for (const Handler& h : *taken) {
    // A subscriber whose object was destroyed would run on freed memory: skip it.
    if (h.guard && h.guard->ptr == nullptr) continue;
    h.call();
  }
}

void EventBroker::ClearAll() {
  Act_StartLevel.Clear();
  Act_PickGirl.Clear();
  Act_PlayerEscape.Clear();
}

}  // namespace game

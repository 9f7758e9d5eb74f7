/*
 * Turns posted messages into rows copied from a template. The three events are static and shared,
 * so one post runs synchronously in each enabled list, which then makes its own row.
 * AddItemToQueue listens for the row's expiry, appends it to items and trims the front. A row
 * leaves the list by expiry, by overflow or by a clear, and only the last two go through Drop.
 */
#include "game/screens/widgets/Ticker.h"

#include <limits>

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/screens/widgets/TickerItem.h"

namespace game {

WidgetEvent<const std::string&> Ticker::OnTickerShowMessageSimple;
WidgetEvent<const std::string&, float, eng::Color> Ticker::OnTickerShowMessage;
WidgetEvent<> Ticker::OnTickerClear;

namespace {
// Rows count down by subtracting frame times; at this magnitude such a small step rounds away, so
// the value never shrinks and the row neither fades nor expires.
constexpr float kForever = std::numeric_limits<float>::max();
}

void Ticker::Awake() {
  if (!tickerItemTemplate) eng::Log::Error("Ticker: no message row template is assigned", &gameObject());
}

// Must stay paired with OnDisable: Unsubscribe takes back one subscription per call, and a second
// one left behind would show each message twice.
void Ticker::OnEnable() {
  OnTickerShowMessageSimple.Subscribe(this, [this](const std::string& text) { AddNewTicketItem(text); });
  OnTickerShowMessage.Subscribe(this, [this](const std::string& text, float lifespan, eng::Color color) {
    AddNewTicketItem(text, lifespan, color);
  });
  OnTickerClear.Subscribe(this, [this] { ClearMessages(); });
}

void Ticker::OnDisable() {
  OnTickerShowMessageSimple.Unsubscribe(this);
  OnTickerShowMessage.Unsubscribe(this);
  OnTickerClear.Unsubscribe(this);
}

void Ticker::RemapRefs(eng::RefRemap& r) {
  r(tickerItemTemplate);
  for (auto& item : items) r(item);
}

TickerItem* Ticker::CopyTemplate() {
  const TickerItem* tpl = tickerItemTemplate.get();
  if (!tpl) return nullptr;
  eng::GameObject& copy = eng::Instantiate(tpl->gameObject(), &transform());
  // A row template kept hidden in the scene still gives visible rows.
  copy.SetActive(true);
  return copy.GetComponent<TickerItem>();
}

void Ticker::AddNewTicketItem(const std::string& text) {
  TickerItem* item = CopyTemplate();
  if (!item) return;
  item->SetText(text);
  // With timeouts allowed, the life copied from the template stays in force.
  if (!allowMessageTimeout) item->timeToLive = kForever;
  AddItemToQueue(*item);
}

void Ticker::AddNewTicketItem(const std::string& text, float lifespan, eng::Color color) {
  TickerItem* item = CopyTemplate();
  if (!item) return;
  item->timeToLive = allowMessageTimeout ? lifespan : kForever;
  item->SetText(text);
  // The row's Awake takes its colour from the text component, so this has to follow the waking
  // done in CopyTemplate or it would be overwritten.
  item->SetColor(color);
  AddItemToQueue(*item);
}

void Ticker::AddItemToQueue(TickerItem& item) {
  item.OnItemExpired.Subscribe(this, [this] { DequeueTickerItem(); });
  items.emplace_back(&item);
  // With a maximum of 10, an eleventh row makes the size 11 and the front one goes. A reference
  // whose row is already gone is removed without a Drop.
  while (static_cast<long long>(items.size()) > maxNumberOfItem) {
    eng::Ref<TickerItem> oldest = items.front();
    items.pop_front();
    if (TickerItem* row = oldest.get()) Drop(*row);
  }
}

void Ticker::Drop(TickerItem& item) {
  // The object lasts until the end of the frame and still counts down meanwhile: its expiry must
  // not take another row out of the list.
  item.OnItemExpired.Unsubscribe(this);
  eng::Destroy(&item.gameObject());
}

void Ticker::ClearMessages() {
  // Drop leaves items untouched, so the loop can walk it; the references are cleared together
  // afterwards.
  for (auto& ref : items)
    if (TickerItem* row = ref.get()) Drop(*row);
  items.clear();
}

// Removes a list entry only; the expiring row destroys its own object after raising the event.
void Ticker::DequeueTickerItem() {
  if (!items.empty()) items.pop_front();
}

}  // namespace game

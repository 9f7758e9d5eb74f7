#pragma once
// A list of short messages, oldest first, each a copy of a row template that fades out and
// expires by itself. Anything may post to every enabled list through the static AddItem and
// Clear; with no list enabled a post goes nowhere. At most `maxNumberOfItem` rows show: a new
// one beyond that pushes the oldest out at once.
#include <deque>
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "game/screens/widgets/WidgetEvent.h"

namespace game {

class TickerItem;

class Ticker : public eng::Component {
 public:
  ENG_COMPONENT(Ticker)

  static WidgetEvent<const std::string&> OnTickerShowMessageSimple;
  static WidgetEvent<const std::string&, float, eng::Color> OnTickerShowMessage;
  static WidgetEvent<> OnTickerClear;

  // A message with the template's life, fade time and colour.
  static void AddItem(const std::string& text) { OnTickerShowMessageSimple.Raise(text); }
  static void AddItem(const std::string& text, float lifespan, eng::Color color) {
    OnTickerShowMessage.Raise(text, lifespan, color);
  }
  static void Clear() { OnTickerClear.Raise(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(eng::RefRemap& r) override;

  void AddNewTicketItem(const std::string& text);
  void AddNewTicketItem(const std::string& text, float lifespan, eng::Color color);
  void AddItemToQueue(TickerItem& item);
  void ClearMessages();
  // Takes the oldest row out of the list, whichever row expired.
  void DequeueTickerItem();

  eng::Ref<TickerItem> tickerItemTemplate;
  int maxNumberOfItem = 10;
  bool allowMessageTimeout = true;
  std::deque<eng::Ref<TickerItem>> items;

 private:
  // A copy of the template under this list, awake and shown; null without a template.
  TickerItem* CopyTemplate();
  // Lets a row go without hearing of its expiry.
  void Drop(TickerItem& item);
};

}  // namespace game

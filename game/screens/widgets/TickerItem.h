#pragma once
// One row of a message list: a text that lives `timeToLive` seconds of real time (so a slowed or
// paused game still clears its messages), fades out over its last `fadeTime` seconds, then
// reports its expiry once and removes itself.
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "game/screens/widgets/WidgetEvent.h"

namespace eng {
class Text;
}

namespace game {

class TickerItem : public eng::Component {
 public:
  ENG_COMPONENT(TickerItem)

  void Awake() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  void SetText(const std::string& text);
  // Also the colour the row fades from.
  void SetColor(eng::Color color);
  void SetTimeToLive(float time) { timeToLive = time; }
  void SetFadeTime(float time) { fadeTime = time; }
  void DestroyTickerItem();

  eng::Ref<eng::Text> tickerText;
  float timeToLive = 10;
  float fadeTime = 1;
  eng::Color fullColor = eng::Color::White();
  WidgetEvent<> OnItemExpired;

 private:
  bool expired_ = false;
};

}  // namespace game

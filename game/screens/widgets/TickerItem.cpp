#include "game/screens/widgets/TickerItem.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/ui/Text.h"

namespace game {

void TickerItem::Awake() {
  if (eng::Text* text = tickerText.get()) {
    SetColor(text->color());
  } else {
    eng::Log::Error("TickerItem - Missing reference to text component!", &gameObject());
  }
}

void TickerItem::RemapRefs(eng::RefRemap& r) { r(tickerText); }

void TickerItem::SetText(const std::string& text) {
  if (eng::Text* t = tickerText.get()) t->SetText(text);
}

void TickerItem::SetColor(eng::Color color) {
  if (eng::Text* t = tickerText.get()) t->SetColor(color);
  fullColor = color;
}

void TickerItem::DestroyTickerItem() { eng::Destroy(&gameObject()); }

void TickerItem::Update() {
  eng::Text* text = tickerText.get();
  if (!text) return;
  timeToLive -= eng::Time::unscaledDeltaTime();
  if (timeToLive <= fadeTime) {
    // A row without a fade (0 or less) simply vanishes when its life runs out.
    const float t = fadeTime > 0 ? eng::mathf::Clamp01((fadeTime - timeToLive) / fadeTime) : 1.f;
    // Blending towards the same colour with alpha 0 moves the alpha only.
    text->SetColor({fullColor.r, fullColor.g, fullColor.b, eng::mathf::Lerp(fullColor.a, 0.f, t)});
  }
  if (timeToLive <= 0 && !expired_) {
    // The object goes only at the end of the frame; the flag keeps the report to one.
    expired_ = true;
    OnItemExpired.Raise();
    DestroyTickerItem();
  }
}

}  // namespace game

#pragma once
// The popup that pays a returning player's offline earnings. Its opener calls InitScreen() and
// then UpdateCreditText with the amount and the two display texts, and shows the watch-video
// button. Ways out: "Close" pays the amount once; the watch-video button asks for a rewarded
// video ("welcome") and the ads manager's answer pays three times the amount when rewarded, once
// when not; the Escape key closes without paying. The total always shows the single amount.
//
// Every ExitScreen(isAds) pays: the popup relies on one way out per opening. While it is open the
// popup flag holds touch interpretation back; the delayed exit clears it.
#include <cstdint>
#include <string>

#include "game/screens/ScreenBase.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class WelcomeBackScreen : public ScreenBase {
 public:
  ENG_COMPONENT(WelcomeBackScreen)

  static WelcomeBackScreen* Instance();

  void Awake() override;
  void OnDestroy() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  // Stores the amount "Close" pays and shows the texts; the total is the amount as a short text.
  void UpdateCreditText(int64_t addAmount, const std::string& offline, const std::string& bonus);
  // Pays (three times the amount after a rewarded video) and closes.
  void ExitScreen(bool isAds);
  // Closes without paying.
  void ExitScreen() override { DelayedExit(); }
  void UpdateLoop() override;
  void ButtonClick(const eng::GameObject& button) override;

  eng::Ref<eng::Button> watchVideo;
  eng::Ref<eng::Text> offlineAmount;
  eng::Ref<eng::Text> bonusAmount;
  eng::Ref<eng::Text> totalAmount;
  int64_t m_offlineCredits = 0;
};

}  // namespace game

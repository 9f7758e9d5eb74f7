#pragma once
// The popup that pays a returning player's offline earnings. Its opener calls InitScreen() and
// then UpdateCreditText with the amount and the two display texts, and shows the watch-video
// button. Ways out: "Close" pays the amount once; the watch-video button asks for a rewarded
// video ("welcome") and the ads manager's answer pays three times the amount when rewarded, once
// when not; the Escape key closes without paying. The total always shows the single amount.
//
// One payout per opening: a second way out in the same opening, or a video answer that arrives
// after "Close" (or for a video this opening never asked for), pays nothing. While it is open the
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
  // Pays (three times the amount after a rewarded video) and closes; once per opening.
  void ExitScreen(bool isAds);
  // The "welcome" video's answer: pays and closes while this opening waits for it.
  void OnVideoAnswer(bool isRewarded);
  // Closes without paying; an answer still to come for this opening then pays nothing.
  void ExitScreen() override {
    isWaitingForVideo = false;
    DelayedExit();
  }
  void UpdateLoop() override;
  void ButtonClick(const eng::GameObject& button) override;

  eng::Ref<eng::Button> watchVideo;
  eng::Ref<eng::Text> offlineAmount;
  eng::Ref<eng::Text> bonusAmount;
  eng::Ref<eng::Text> totalAmount;
  int64_t m_offlineCredits = 0;
  // Whether this opening has paid.
  bool isPaid = false;
  // The watch-video button was pressed and the video's answer has not come yet.
  bool isWaitingForVideo = false;
};

}  // namespace game

/*
 * Shows the offline earnings and pays them at most once per opening. InitScreen resets the two
 * flags that guard the payout, and UpdateCreditText stores the amount. "Close" leads straight to
 * ExitScreen(bool), while a video request waits for the ads hook to come back through
 * OnVideoAnswer. ExitScreen(bool) pays and then calls the overload without arguments, which only
 * closes.
 */
#include "game/screens/WelcomeBackScreen.h"

#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/ui/Button.h"
#include "eng/ui/Text.h"
#include "game/Instance.h"
#include "game/flow/GamePlayManager.h"
#include "game/input/TouchScript.h"
#include "game/progress/NumberHandler.h"
#include "game/services/AdsManager.h"

namespace game {
namespace {
eng::Ref<WelcomeBackScreen> g_instance;
}  // namespace

WelcomeBackScreen* WelcomeBackScreen::Instance() { return FindInstance(g_instance); }

void WelcomeBackScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<WelcomeBackScreen>(this);
  // The "welcome" video's answer; set at every boot, since tests empty the hooks.
  AdsManager::hooks.welcomeExitScreen = [](bool isRewarded) {
    // Looks the popup up when the answer arrives, so the hook holds no pointer to an instance that
    // may be gone.
    if (WelcomeBackScreen* s = Instance()) s->OnVideoAnswer(isRewarded);
  };
}

void WelcomeBackScreen::OnDestroy() {
  // An older instance destroyed after a newer one took over must leave the newer one's hook in
  // place.
  if (g_instance && g_instance.get() != this) return;
  AdsManager::hooks.welcomeExitScreen = nullptr;
}

void WelcomeBackScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(watchVideo);
  r(offlineAmount);
  r(bonusAmount);
  r(totalAmount);
}

void WelcomeBackScreen::InitScreen() {
  TouchScript::isPopupPresent = true;
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
  isPaid = false;
  isWaitingForVideo = false;
}

void WelcomeBackScreen::UpdateCreditText(int64_t addAmount, const std::string& offline, const std::string& bonus) {
  m_offlineCredits = addAmount;
  if (eng::Text* t = offlineAmount.get()) t->SetText(offline);
  if (eng::Text* t = bonusAmount.get()) t->SetText(bonus);
  // Widened through its decimal text, which holds every 64-bit value whatever the width of long.
  if (eng::Text* t = totalAmount.get()) t->SetText(NumberHandler::GetString(BigInteger(std::to_string(addAmount))));
}

void WelcomeBackScreen::ExitScreen(bool isAds) {
  if (isPaid) {
    eng::Log::Info("WelcomeBackScreen: this opening has paid already; nothing paid", &gameObject());
    return;
  }
  // Set before the credit is paid, so a repeated call in this opening stops at the check above.
  isPaid = true;
  isWaitingForVideo = false;
  if (GamePlayManager* gm = GamePlayManager::Instance()) {
    // Saturates rather than overflowing: three times an amount near the 64-bit limit.
    int64_t pay = m_offlineCredits;
    // 12500 pays 37500 after a rewarded video. For 4e18 the product passes the limit of about
    // 9.22e18, so the wrapped result is replaced by INT64_MAX.
    if (isAds && __builtin_mul_overflow(m_offlineCredits, int64_t{3}, &pay))
      pay = m_offlineCredits < 0 ? INT64_MIN : INT64_MAX;
    gm->SetCredit(pay);
  }
  if (WelcomeBackScreen* s = Instance()) s->ExitScreen();
}

void WelcomeBackScreen::OnVideoAnswer(bool isRewarded) {
  // An answer counts only if this opening asked for it, has not paid and is still showing.
  if (!isWaitingForVideo || isPaid || !isContentShown()) {
    eng::Log::Info("WelcomeBackScreen: a \"welcome\" video's answer came after the popup paid or closed; nothing paid",
                   &gameObject());
    return;
  }
  ExitScreen(isRewarded);
}

void WelcomeBackScreen::UpdateLoop() {
  // The overload without arguments: Escape gives up the payout.
  if (eng::Keyboard::GetKeyUp(eng::Key::Escape)) ExitScreen();
}

void WelcomeBackScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  if (watchVideo && &watchVideo->gameObject() == &button) {
    // Set before the request, so an answer delivered during the call itself is still accepted.
    isWaitingForVideo = true;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardVideo(std::string(AdsManager::kWelcome));
    // One press per opening; the opener has to show the button again.
    watchVideo->gameObject().SetActive(false);
  } else if (button.name() == "Close") {
    ExitScreen(false);
  }
}

}  // namespace game

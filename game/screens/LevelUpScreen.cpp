/*
 * Runs a popup that pays one reward per opening and sells upgrades. Opening resets the claim
 * flags, has the upgrade states checked and fills the texts. A press or a video's answer ends in
 * Claim, which sets isClaimed before it calls GamePlayManager. Purchases go through the manager as
 * well, and Refresh then rereads the level, the credits and the upgrade table, so the screen keeps
 * no amounts of its own.
 */
#include "game/screens/LevelUpScreen.h"

#include "eng/core/Log.h"
#include "eng/ui/Text.h"
#include "game/Instance.h"
#include "game/flow/GamePlayManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/progress/NumberHandler.h"
#include "game/progress/UpgradeCost.h"
#include "game/services/AdsManager.h"

namespace game {
namespace {

eng::Ref<LevelUpScreen> g_instance;

std::string Short(int64_t credits) { return NumberHandler::GetString(BigInteger(std::to_string(credits))); }

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  if (eng::Text* t = text.get()) t->SetText(value);
}

// One upgrade as the table holds it (1 to 3).
struct Upgrade {
  int32_t level = 0;
  int64_t price = 0;
  int32_t state = kUpgradeUnaffordable;
};

// A number other than 1 or 2 selects the third upgrade, so callers must keep to 1 to 3.
Upgrade UpgradeOf(const UpgradeCost& up, int upgrade) {
  switch (upgrade) {
    case 1: return {up.currUpgrade1, up.m_nextUpgrade1Cost, up.lastUpgrade1CheckVal};
    case 2: return {up.currUpgrade2, up.m_nextUpgrade2Cost, up.lastUpgrade2CheckVal};
    default: return {up.currUpgrade3, up.m_nextUpgrade3Cost, up.lastUpgrade3CheckVal};
  }
}

}  // namespace

LevelUpScreen* LevelUpScreen::Instance() { return FindInstance(g_instance); }

void LevelUpScreen::OnLevelUpPopup(bool open) {
  LevelUpScreen* s = Instance();
  if (!s) return;
  if (open) s->InitScreen();
  else if (s->isContentShown()) s->ExitScreen();
}

void LevelUpScreen::OnUpgradeStateChanged(int, int) {
  // A hidden popup can skip the change, because InitScreen refreshes the rows on the next opening.
  if (LevelUpScreen* s = Instance(); s && s->isContentShown()) s->Refresh();
}

void LevelUpScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<LevelUpScreen>(this);
  // The "LevelUp" video's answer; set at every boot, since tests empty the hooks.
  AdsManager::hooks.levelUpClose = [](bool isRewarded) {
    if (LevelUpScreen* s = Instance()) s->OnVideoAnswer(isRewarded);
  };
}

void LevelUpScreen::OnDestroy() {
  // When another instance has taken over g_instance, the hook serves that one and must stay set.
  if (g_instance && g_instance.get() != this) return;
  AdsManager::hooks.levelUpClose = nullptr;
}

void LevelUpScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(rewardText);
  r(rewardX3Text);
  r(balanceText);
  r(claimX3Button);
  // The rows are plain structs, so each reference inside them has to be passed on by hand.
  for (UpgradeRow& row : upgradeRows) {
    r(row.levelText);
    r(row.priceText);
    r(row.buyButton);
  }
}

void LevelUpScreen::InitScreen() {
  ScreenBase::InitScreen(false);
  // Starts the settle time; without it the popup would open but not begin to accept input.
  OnScreenLoadComplete();
  // Left set from the last opening, isClaimed would make Claim return early and this reward would
  // never be paid.
  isClaimed = false;
  isWaitingForVideo = false;
  if (eng::GameObject* b = claimX3Button.get()) b->SetActive(true);
  // The remembered states only move with credit changes; an ordinary refresh shows an upgrade
  // that became affordable since as one.
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->CheckUpdateNotifications(false);
  Refresh();
}

void LevelUpScreen::Refresh() {
  const LocalDataManager* data = LocalDataManager::Instance();
  const int64_t level = data ? data->PlayerLevel() : 0;
  SetText(rewardText, "+" + Short(level));
  // Player level 7 makes the two amounts 7 and 21.
  SetText(rewardX3Text, "+" + Short(level * 3));
  SetText(balanceText, Short(data ? data->PlayerCredit() : 0));

  const GamePlayManager* gm = GamePlayManager::Instance();
  const UpgradeCost* up = gm ? gm->thisUpgrades.get() : nullptr;
  for (int i = 0; i < 3; ++i) {
    UpgradeRow& row = upgradeRows[static_cast<size_t>(i)];
    const Upgrade u = up ? UpgradeOf(*up, i + 1) : Upgrade{};
    SetText(row.levelText, "LV " + std::to_string(u.level));
    // A price of 0 also reads as "MAX". That covers the default Upgrade used when there is no
    // table: level 0, "MAX" and no buy button.
    SetText(row.priceText, u.state == kUpgradeMaxed || u.price == 0 ? std::string("MAX") : Short(u.price));
    if (eng::GameObject* b = row.buyButton.get()) b->SetActive(u.state == kUpgradeAffordable);
  }
}

void LevelUpScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  const std::string& name = button.name();
  if (name == kClaim) {
    // The close gives its own click feedback.
    Claim(false);
    return;
  }
  GamePlayManager::OnButtonClick();
  if (name == kClaimX3) {
    // Keeps a second press from requesting another video while one is pending.
    if (isClaimed || isWaitingForVideo) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
      eng::Log::Warning("LevelUpScreen: no ads manager; the single reward is paid", &gameObject());
      Claim(false);
      return;
    }
    // Set before the request, since OnVideoAnswer drops an answer that finds this flag clear, even
    // one delivered from inside ShowRewardVideo.
    isWaitingForVideo = true;
    if (eng::GameObject* b = claimX3Button.get()) b->SetActive(false);
    ads->ShowRewardVideo(std::string(AdsManager::kLevelUp));
  } else if (name == "Upgrade1") {
    Buy(1);
  } else if (name == "Upgrade2") {
    Buy(2);
  } else if (name == "Upgrade3") {
    Buy(3);
  }
}

void LevelUpScreen::OnVideoAnswer(bool isRewarded) {
  if (!isWaitingForVideo || isClaimed || !isContentShown()) {
    eng::Log::Info("LevelUpScreen: a \"LevelUp\" video's answer came after the reward was claimed; nothing paid",
                   &gameObject());
    return;
  }
  Claim(isRewarded);
}

void LevelUpScreen::Claim(bool isAds) {
  if (isClaimed) return;
  // Set before the manager is called, so a claim that arrives during OnLevelUpClose returns above.
  // It also covers the rest of the frame, as the delayed exit leaves the buttons up until the
  // frame ends.
  isClaimed = true;
  isWaitingForVideo = false;
  // The manager closes the popup through OnLevelUpPopup(false); without one the popup has to close
  // itself.
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->OnLevelUpClose(isAds);
  else ExitScreen();
}

void LevelUpScreen::Buy(int upgrade) {
  GamePlayManager* gm = GamePlayManager::Instance();
  const UpgradeCost* up = gm ? gm->thisUpgrades.get() : nullptr;
  if (!up) return;
  // The button shows only in state 1; a tap that reaches it otherwise (the same frame as the
  // change) buys nothing.
  if (UpgradeOf(*up, upgrade).state != kUpgradeAffordable) return;
  if (upgrade == 1) gm->OnUpgrade1();
  else if (upgrade == 2) gm->OnUpgrade2();
  else gm->OnUpgrade3();
  // Redraws the balance, the level and the next price after the purchase, whether or not an
  // affordability state changed.
  Refresh();
}

}  // namespace game

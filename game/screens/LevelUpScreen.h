#pragma once
// The level-up popup. GamePlayManager::OnLevelUp opens it and OnLevelUpClose closes it (through
// the manager's popup hook), so the popup flag is raised and cleared by the manager. It shows
// the reward (the player level in credits), "Claim" (the single reward) and "ClaimX3" (a
// rewarded video, call source "LevelUp", whose answer pays three times when rewarded and once
// when not), the balance, and the three upgrades with their level and next price; an upgrade's
// buy button ("Upgrade1" to "Upgrade3") shows only while its affordability state is 1.
//
// One payout per opening: a second claim in the same frame, or a video answer that arrives after
// "Claim" closed the popup, pays nothing.
#include <array>
#include <cstdint>
#include <string>

#include "game/screens/ScreenBase.h"

namespace eng {
class Text;
}

namespace game {

class LevelUpScreen : public ScreenBase {
 public:
  ENG_COMPONENT(LevelUpScreen)

  static constexpr const char* kClaim = "Claim";
  static constexpr const char* kClaimX3 = "ClaimX3";

  static LevelUpScreen* Instance();
  // GamePlayManager's popup hook: opens the popup, or closes it when it is shown.
  static void OnLevelUpPopup(bool open);
  // GamePlayManager's upgrade-state hook: the rows follow the new states.
  static void OnUpgradeStateChanged(int upgrade, int state);

  void Awake() override;
  void OnDestroy() override;
  void RemapRefs(eng::RefRemap& r) override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void ExitScreen() override { DelayedExit(); }
  void ButtonClick(const eng::GameObject& button) override;
  // The "LevelUp" video's answer.
  void OnVideoAnswer(bool isRewarded);
  // Shows the reward, the balance and the upgrade rows as they stand.
  void Refresh();

  // Whether this opening has paid (or is paying) its reward.
  bool isClaimed = false;
  // "ClaimX3" was pressed and the video's answer has not come yet.
  bool isWaitingForVideo = false;

  eng::Ref<eng::Text> rewardText;    // "+N"
  eng::Ref<eng::Text> rewardX3Text;  // "+3N"
  eng::Ref<eng::Text> balanceText;
  eng::Ref<eng::GameObject> claimX3Button;
  struct UpgradeRow {
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> priceText;
    eng::Ref<eng::GameObject> buyButton;
  };
  std::array<UpgradeRow, 3> upgradeRows;

 private:
  void Claim(bool isAds);
  void Buy(int upgrade);
};

}  // namespace game

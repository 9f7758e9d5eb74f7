// The level-up popup: a card with its ribbon and star, the reward, "Claim" and the rewarded-video
// "ClaimX3" with the tripled reward on it, the balance, and the three upgrades, each a row with
// its level, its next price and a buy button ("Upgrade1" to "Upgrade3") that shows only while the
// upgrade can be paid.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "game/screens/LevelUpScreen.h"

namespace content::ui {
namespace {

using namespace palette;

game::LevelUpScreen::UpgradeRow UpgradeRow(eng::Transform& parent, int upgrade, float y) {
  const std::string n = std::to_string(upgrade);
  eng::Image& face =
      Art("UpgradeRow" + n, parent, {kCenter, {0, y}, {740, 130}}, FramedBox({740, 130}, 40, 8), {0.90f, 0.93f, 1, 1});
  eng::Transform& t = face.transform();
  Label("Caption", t, {kCenter, {-230, 20}, {240, 60}}, "UPGRADE " + n, 40, kInk, eng::TextAnchor::MiddleLeft);
  eng::Text& level =
      Label("Level", t, {kCenter, {-230, -28}, {240, 50}}, "LV 1", 36, kSkyDeep, eng::TextAnchor::MiddleLeft);
  eng::Text& price = Label("Price", t, {kCenter, {40, 4}, {220, 80}}, "0", 52, kInk);
  eng::Button& buy = RaisedButton("Upgrade" + n, t, {kCenter, {250, 4}, {190, 100}}, kGreen, "BUY", 46);
  buy.gameObject().SetActive(false);
  game::LevelUpScreen::UpgradeRow row;
  row.levelText = eng::Ref<eng::Text>(level);
  row.priceText = eng::Ref<eng::Text>(price);
  row.buyButton = eng::Ref<eng::GameObject>(buy.gameObject());
  return row;
}

}  // namespace

game::LevelUpScreen& BuildLevelUpScreen(eng::Transform& uiRoot) {
  game::LevelUpScreen& levelUp = ScreenObject<game::LevelUpScreen>(uiRoot, "LevelUpScreen");
  eng::Transform& content = ContentOf(levelUp);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("LevelUpCard", content, {kCenter, {0, 20}, {860, 1500}});
  Placed(levelUp, card);
  eng::Transform& c = card.transform();
  Panel("LevelUpPanel", c, {kCenter, {0, 0}, {820, 1440}}, kCream, 70, true);
  Panel("LevelUpRibbon", c, {kCenter, {0, 690}, {700, 150}}, kGreen, 56);
  Label("LevelUpTitle", c, {kCenter, {0, 696}, {640, 120}}, "LEVEL UP!", 88, kWhite);
  Art("LevelUpStar", c, {kCenter, {0, 510}, {200, 200}}, GoldStar(200));

  Panel("RewardPill", c, {kCenter, {0, 340}, {480, 130}}, kNavy, 60);
  eng::Text& reward = Label("Reward", c, {kCenter, {0, 344}, {440, 110}}, "+0", 80, kYellow);

  // The video button carries the tripled reward on its face: a video icon, "x3", the amount.
  eng::Button& x3 = RaisedButton(game::LevelUpScreen::kClaimX3, c, {kCenter, {0, 170}, {640, 160}}, kPurple, "", 64);
  eng::Transform& f = x3.transform();
  IconImage("Icon", f, {kCenter, {-220, 6}, {90, 90}}, Icon::Video, kWhite);
  Label("Times", f, {kCenter, {-70, 6}, {160, 100}}, "x3", 68, kWhite);
  eng::Text& rewardX3 = Label("RewardX3", f, {kCenter, {140, 6}, {240, 100}}, "+0", 60, kYellow);
  RaisedButton(game::LevelUpScreen::kClaim, c, {kCenter, {0, 0}, {440, 140}}, kOrange, "CLAIM", 64);

  Label("BalanceCaption", c, {kCenter, {-100, -130}, {240, 70}}, "CREDITS", 44, kSkyDeep, eng::TextAnchor::MiddleRight);
  eng::Text& balance =
      Label("Balance", c, {kCenter, {180, -130}, {280, 80}}, "0", 60, kInk, eng::TextAnchor::MiddleLeft);

  for (int i = 0; i < 3; ++i)
    levelUp.upgradeRows[static_cast<size_t>(i)] = UpgradeRow(c, i + 1, -270 - 150 * static_cast<float>(i));

  levelUp.rewardText = eng::Ref<eng::Text>(reward);
  levelUp.rewardX3Text = eng::Ref<eng::Text>(rewardX3);
  levelUp.balanceText = eng::Ref<eng::Text>(balance);
  levelUp.claimX3Button = eng::Ref<eng::GameObject>(x3.gameObject());
  return levelUp;
}

}  // namespace content::ui

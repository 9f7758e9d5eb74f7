// The welcome-back popup: a card with its ribbon, the offline earnings and the video bonus in two
// rows, the total, the watch-video button ("WatchVideo", told apart by identity) and "Close".
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "game/screens/WelcomeBackScreen.h"

namespace content::ui {
namespace {

using namespace palette;

// A row with its caption on the left and its amount on the right; returns the amount's text.
eng::Text& AmountRow(const std::string& name, eng::Transform& parent, float y, const std::string& caption,
                     eng::Color accent) {
  eng::Image& row =
      Art(name, parent, {kCenter, {0, y}, {720, 130}}, FramedBox({720, 130}, 40, 8), {0.90f, 0.93f, 1, 1});
  eng::Transform& t = row.transform();
  Label("Caption", t, {kCenter, {-150, 4}, {380, 90}}, caption, 52, kInk, eng::TextAnchor::MiddleLeft);
  return Label("Amount", t, {kCenter, {190, 4}, {280, 90}}, "0", 60, accent, eng::TextAnchor::MiddleRight);
}

}  // namespace

game::WelcomeBackScreen& BuildWelcomeBackScreen(eng::Transform& uiRoot) {
  game::WelcomeBackScreen& welcome = ScreenObject<game::WelcomeBackScreen>(uiRoot, "WelcomeBackScreen");
  eng::Transform& content = ContentOf(welcome);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("WelcomeCard", content, {kCenter, {0, 40}, {860, 1240}});
  Placed(welcome, card);
  eng::Transform& c = card.transform();
  Panel("WelcomePanel", c, {kCenter, {0, 0}, {820, 1180}}, kCream, 70, true);
  Panel("WelcomeRibbon", c, {kCenter, {0, 570}, {700, 150}}, kPurple, 56);
  Label("WelcomeTitle", c, {kCenter, {0, 576}, {640, 120}}, "WELCOME BACK!", 80, kWhite);
  Label("WelcomeText", c, {kCenter, {0, 400}, {700, 120}}, "Your crew kept earning while you were away.", 46, kInk,
        eng::TextAnchor::MiddleCenter, false);

  eng::Text& offline = AmountRow("OfflineRow", c, 250, "AWAY EARNINGS", kSkyDeep);
  eng::Text& bonus = AmountRow("BonusRow", c, 100, "WITH A VIDEO", kPurple);
  Panel("TotalPill", c, {kCenter, {0, -70}, {560, 150}}, kNavy, 70);
  Art("TotalStar", c, {kCenter, {-200, -66}, {110, 110}}, GoldStar(110));
  eng::Text& total = Label("TotalAmount", c, {kCenter, {40, -66}, {380, 120}}, "0", 84, kYellow);

  const Icon video = Icon::Video;
  eng::Button& watch = RaisedButton("WatchVideo", c, {kCenter, {0, -270}, {640, 170}}, kGreen, "WATCH  x3", 72, &video);
  RaisedButton("Close", c, {kCenter, {0, -460}, {420, 140}}, kOrange, "CLOSE", 64);

  welcome.watchVideo = eng::Ref<eng::Button>(watch);
  welcome.offlineAmount = eng::Ref<eng::Text>(offline);
  welcome.bonusAmount = eng::Ref<eng::Text>(bonus);
  welcome.totalAmount = eng::Ref<eng::Text>(total);
  return welcome;
}

}  // namespace content::ui

// The end of a run: the level caption, the win card (banner, then three stars) or the fail card
// (banner, then the red mark), and "Next", "Retry", "Home" and "Settings".
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "game/screens/GameOverScreen.h"

namespace content::ui {
namespace {

// Lays both result cards on the same spot in one holder and gives the screen references to each,
// so that it can show the one that fits the result. MakeCard builds what the two share and returns
// it in this struct, whose pointers own nothing: the elements belong to the tree under the parent.
// BuildGameOverScreen then adds the stars or the red mark to the card's root and fills the
// screen's fields last, when every part exists.
struct Card {
  eng::RectTransform* root;
  eng::RectTransform* banner;
  eng::Text* text;
};

// The prefix keeps the two cards' element names apart, as in "WinPanel" and "FailPanel"; "Ribbon"
// and "Title" go without it, as each sits under its own prefixed banner.
Card MakeCard(eng::Transform& parent, const std::string& prefix, eng::Color accent, const std::string& title,
              const std::string& text) {
  using namespace palette;
  eng::RectTransform& root = Element(prefix + "Panel", parent, {kCenter, {0, 0}, {900, 900}});
  eng::Transform& r = root.transform();
  Panel(prefix + "Card", r, {kCenter, {0, -20}, {860, 800}}, kCream, 70, true);
  eng::Text& line =
      Label(prefix + "Text", r, {kCenter, {0, -200}, {760, 140}}, text, 54, kInk, eng::TextAnchor::MiddleCenter, false);
  // A separate element, so that ribbon and title move and scale as one. Its y of 380 is the card's
  // top edge: centre -20 plus half of 800.
  eng::RectTransform& banner = Element(prefix + "Banner", r, {kCenter, {0, 380}, {800, 180}});
  Panel("Ribbon", banner.transform(), {kCenter, {0, 0}, {780, 160}}, accent, 60);
  Label("Title", banner.transform(), {kCenter, {0, 4}, {720, 130}}, title, 84, kWhite);
  return {&root, &banner, &line};
}

}  // namespace

game::GameOverScreen& BuildGameOverScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::GameOverScreen& over = ScreenObject<game::GameOverScreen>(uiRoot, "GameOverScreen");
  eng::Transform& content = ContentOf(over);
  Backdrop("Dim", content, {0.03f, 0.05f, 0.14f, 0.55f});

  eng::RectTransform& top = Element("LevelGroup", content, {kTop, {0, -200}, {520, 140}});
  Placed(over, top);
  Panel("LevelPill", top.transform(), {kCenter, {0, 0}, {480, 120}}, kNavy, 60);
  eng::Text& level = Label("LevelNo", top.transform(), {kCenter, {0, 2}, {440, 96}}, "Level : 1", 66, kWhite);

  eng::RectTransform& cards = Element("Cards", content, {kCenter, {0, 180}, {900, 900}});
  Placed(over, cards);

  Card win = MakeCard(cards.transform(), "Win", kGreen, "LEVEL COMPLETE!", "She's safe. Great run!");
  eng::RectTransform& stars = Element("WinStars", win.root->transform(), {kCenter, {0, 90}, {720, 300}});
  Art("StarLeft", stars.transform(), {kCenter, {-230, -30}, {210, 210}}, GoldStar(210));
  Art("StarRight", stars.transform(), {kCenter, {230, -30}, {210, 210}}, GoldStar(210));
  // Added last to lie over the side stars: it reaches 135 from the centre, while their inner edges
  // are at 125.
  Art("StarMiddle", stars.transform(), {kCenter, {0, 20}, {270, 270}}, GoldStar(270));

  Card fail = MakeCard(cards.transform(), "Fail", kRed, "LEVEL FAILED", "They caught you. Try again!");
  eng::RectTransform& mark = Element("FailMark", fail.root->transform(), {kCenter, {0, 90}, {260, 260}});
  // Drawn from back to front: the white disc is 30 wider than the red one, which leaves a rim of
  // 15 all round, and the cross comes on top.
  Art("MarkRim", mark.transform(), {kCenter, {0, 0}, {260, 260}}, Disc(260, 0), kWhite);
  Art("MarkDisc", mark.transform(), {kCenter, {0, 0}, {230, 230}}, Disc(230), kRed);
  IconImage("MarkCross", mark.transform(), {kCenter, {0, 0}, {150, 150}}, Icon::Cross, kWhite);

  eng::RectTransform& buttons = Element("Buttons", content, {kBottom, {0, 420}, {1000, 460}});
  Placed(over, buttons);
  eng::Transform& b = buttons.transform();
  const Icon next = Icon::Next, retry = Icon::Retry;
  RaisedButton("Next", b, {kCenter, {0, 110}, {640, 190}}, kGreen, "NEXT", 92, &next);
  RaisedButton("Retry", b, {kCenter, {0, -120}, {380, 150}}, kOrange, "RETRY", 64, &retry);
  RoundButton("Home", b, {kCenter, {-330, -120}, {150, 150}}, kSky, Icon::Home);
  RoundButton("Settings", b, {kCenter, {330, -120}, {150, 150}}, kSky, Icon::Gear);

  over.levelWinBase = eng::Ref<eng::GameObject>(win.root->gameObject());
  over.levelFailBase = eng::Ref<eng::GameObject>(fail.root->gameObject());
  over.levelNo = eng::Ref<eng::Text>(level);
  // Only the fail card's line is handed over; the win line has no field here.
  over.failCaption = eng::Ref<eng::Text>(*fail.text);
  // The order matters: banner first, picture second, the same in both lists. The three stars count
  // as one entry through their group.
  over.winGO = {eng::Ref<eng::Transform>(win.banner->transform()), eng::Ref<eng::Transform>(stars.transform())};
  over.failGO = {eng::Ref<eng::Transform>(fail.banner->transform()), eng::Ref<eng::Transform>(mark.transform())};
  return over;
}

}  // namespace content::ui

// The credits: a card with the makers' names, the sponsor's and the maker's logo buttons, "More
// Games" and "Back".
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "game/screens/CreditsScreen.h"

namespace content::ui {

// Builds the whole screen under uiRoot in one pass and returns the screen component for the caller
// to keep. Everything visible hangs from the card, so moving that one element moves panel, text
// and buttons together. Nothing is wired to the buttons here; they are told apart by their object
// names.
game::CreditsScreen& BuildCreditsScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::CreditsScreen& credits = ScreenObject<game::CreditsScreen>(uiRoot, "CreditsScreen");
  eng::Transform& content = ContentOf(credits);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("CreditsCard", content, {kCenter, {0, 40}, {860, 1400}});
  Placed(credits, card);
  eng::Transform& c = card.transform();
  Panel("CreditsPanel", c, {kCenter, {0, 0}, {820, 1340}}, kCream, 70, true);
  Panel("CreditsRibbon", c, {kCenter, {0, 650}, {680, 150}}, kSky, 56);
  Label("CreditsTitle", c, {kCenter, {0, 656}, {620, 120}}, "CREDITS", 88, kWhite);

  struct Line {
    const char* role;
    const char* who;
  };
  const Line lines[] = {{"GAME DESIGN", "Velmor Games"},
                        {"PROGRAMMING", "Velmor Games"},
                        {"ART & ANIMATION", "Velmor Games"},
                        {"MUSIC & SOUND", "Velmor Games"}};
  // Four rows at y 460, 310, 160 and 10, each with its role 26 above and its name 30 below. The
  // last name ends at -55 and the logo buttons start at -145, so a fifth row would run into them.
  float y = 460;
  for (const Line& l : lines) {
    Label(std::string("Role ") + l.role, c, {kCenter, {0, y + 26}, {700, 60}}, l.role, 40, kSkyDeep);
    Label(std::string("Name ") + l.role, c, {kCenter, {0, y - 30}, {700, 70}}, l.who, 54, kInk,
          eng::TextAnchor::MiddleCenter, false);
    y -= 150;
  }

  RaisedButton("Sponsor Logo", c, {kCenter, {-190, -210}, {340, 130}}, kPurple, "SPONSOR", 52);
  RaisedButton("Velmor Logo", c, {kCenter, {190, -210}, {340, 130}}, kGreen, "VELMOR", 52);
  RaisedButton("More Games", c, {kCenter, {0, -380}, {640, 130}}, kSkyDeep, "MORE GAMES", 56);
  const Icon back = Icon::Back;
  RaisedButton("Back", c, {kCenter, {0, -560}, {460, 160}}, kOrange, "BACK", 72, &back);

  // Read once, while building, so the engine must already exist.
  credits.makerSite = eng::Engine::Get().app().build().Get("makerSite");
  return credits;
}

}  // namespace content::ui

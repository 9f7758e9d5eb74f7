// The settings popup over the menu or the game-over screen: a card with its title and the
// "Back" button.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "game/screens/SettingsScreen.h"

namespace content::ui {

game::SettingsScreen& BuildSettingsScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::SettingsScreen& settings = ScreenObject<game::SettingsScreen>(uiRoot, "SettingsScreen");
  eng::Transform& content = ContentOf(settings);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("SettingsCard", content, {kCenter, {0, 60}, {860, 760}});
  Placed(settings, card);
  eng::Transform& c = card.transform();
  Panel("SettingsPanel", c, {kCenter, {0, 0}, {820, 700}}, kCream, 70, true);
  Panel("SettingsRibbon", c, {kCenter, {0, 330}, {680, 150}}, kSky, 56);
  Label("SettingsTitle", c, {kCenter, {0, 336}, {620, 120}}, "SETTINGS", 88, kWhite);
  IconImage("SettingsIcon", c, {kCenter, {0, 60}, {260, 260}}, Icon::Gear, {0.80f, 0.83f, 0.92f, 1});
  const Icon back = Icon::Back;
  RaisedButton("Back", c, {kCenter, {0, -230}, {460, 160}}, kOrange, "BACK", 72, &back);
  return settings;
}

}  // namespace content::ui

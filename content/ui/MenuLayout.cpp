// The title screen over the level waiting behind it: the title plate, the settings button, the
// big "Play" button, and the level field with its "LoadLevel" button.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/ui/InputField.h"
#include "game/screens/MenuScreen.h"

namespace content::ui {

// Builds the groups in drawing order and returns the screen with no click listeners attached.
// BuildScreens calls WireButtons on it later, and also gives it its camera viewpoint.
game::MenuScreen& BuildMenuScreen(eng::Transform& uiRoot) {
  using namespace palette;
  game::MenuScreen& menu = ScreenObject<game::MenuScreen>(uiRoot, "MenuScreen");
  eng::Transform& content = ContentOf(menu);

  eng::RectTransform& title = Element("TitleGroup", content, {kTop, {0, -380}, {920, 420}});
  Placed(menu, title);
  Panel("TitlePlate", title.transform(), {kCenter, {0, -30}, {900, 330}}, kSkyDeep, 70);
  Art("Badge", title.transform(), {kCenter, {0, 170}, {180, 180}}, RunBadge(180));
  Label("Title", title.transform(), {kCenter, {0, -20}, {820, 160}}, "BRACKWIN", 140, kWhite);
  Label("Tagline", title.transform(), {kCenter, {0, -128}, {820, 70}}, "Grab her. Outrun them. Fly away!", 46, kYellow);

  RoundButton("Settings", content, {kTopRight, {-110, -110}, {150, 150}}, kSky, Icon::Gear);

  eng::RectTransform& playGroup = Element("PlayGroup", content, {kBottom, {0, 620}, {900, 380}});
  Placed(menu, playGroup);
  // A named local because RaisedButton takes the icon by address.
  const Icon play = Icon::Play;
  RaisedButton("Play", playGroup.transform(), {kCenter, {0, 60}, {640, 210}}, kOrange, "PLAY", 100, &play);
  // The radius of 38 is half the height of 76, which makes the ends full half circles. A shade of
  // 0 leaves the picture flat white, so the translucent dark colour shows evenly.
  Art("HintPill", playGroup.transform(), {kCenter, {0, -120}, {880, 76}}, RoundedBox({880, 76}, 38, 0),
      {0.04f, 0.06f, 0.16f, 0.45f});
  Label("Hint", playGroup.transform(), {kCenter, {0, -120}, {840, 60}}, "Grab the girl and run to the helicopter!", 40,
        kWhite, eng::TextAnchor::MiddleCenter, false);

  eng::RectTransform& levelGroup = Element("LevelGroup", content, {kBottom, {0, 200}, {780, 160}});
  Placed(menu, levelGroup);
  // Across the 780-wide panel the caption spans -367 to -157, the field -140 to 100 and the button
  // 157 to 367, so widening one means moving the others.
  eng::Transform& lg = levelGroup.transform();
  Panel("LevelPanel", lg, {kCenter, {0, 0}, {780, 160}}, kCream, 44);
  Label("LevelCaption", lg, {kCenter, {-262, 0}, {210, 80}}, "LEVEL", 50, kInk);
  eng::Image& fieldFace = Art("LevelInput", lg, {kCenter, {-20, 0}, {240, 106}}, RoundedBox({240, 106}, 30, 0.05f));
  // The face image is what a tap on the field has to hit.
  fieldFace.SetRaycastTarget(true);
  eng::InputField& field = fieldFace.gameObject().AddComponent<eng::InputField>();
  // Limits what can be typed to whole numbers. The range 1-12 is only the placeholder's wording;
  // no bounds are set here.
  field.SetContentType(eng::InputContentType::IntegerNumber);
  eng::Text& placeholder =
      Label("Placeholder", fieldFace.transform(), {kCenter, {0, 0}, {220, 90}}, "1-12", 50, {0.62f, 0.65f, 0.74f, 1});
  // Lies exactly over the placeholder and starts empty. Both texts stay 10 units inside the
  // field's sides and 8 inside its top and bottom.
  eng::Text& typed = Label("Text", fieldFace.transform(), {kCenter, {0, 0}, {220, 90}}, "", 60, kInk);
  field.SetPlaceholder(&placeholder);
  field.SetTextComponent(&typed);
  RaisedButton("LoadLevel", lg, {kCenter, {262, 4}, {210, 116}}, kGreen, "GO", 60);
  menu.levelInput = eng::Ref<eng::InputField>(field);
  return menu;
}

}  // namespace content::ui

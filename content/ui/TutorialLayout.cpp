// The first-level tutorial over the gameplay screen: three step cards high on the screen, under
// the heads-up bar and ahead of the runner, where the chase is not (chasers come from behind him,
// in the lower part of the view), that teach the drag-to-steer joystick, the grab and the run to
// the helicopter. Only the first card has a button; while it shows, a light blocker dims the run,
// and it goes by itself after a few seconds for a player who simply starts dragging. The other
// cards let every touch through to the joystick. A hand that follows the pointer (for recording
// the game; Q shows it, D and A step its caption) is off in the shipped game, whose D, S, W and A
// steer; it catches nothing, so it never takes a tap meant for a card.
#include "content/ui/TutorialLayout.h"

#include "content/ui/UiKit.h"
#include "game/characters/PlayerControl.h"
#include "game/screens/HandUIMove.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/TutorialScreen.h"
#include "game/screens/TutorialState.h"

namespace content::ui {
namespace {

using namespace palette;

// A step card: a stretched step object holding the card, its picture and its two lines.
game::TutorialState& StepCard(const std::string& name, eng::Transform& content, eng::Color accent,
                              const std::string& title, const std::string& text, float tutTime) {
  eng::RectTransform& step = Stretched(name, content);
  eng::RectTransform& card = Element("Card", step.transform(), {kTop, {0, -560}, {940, 420}});
  card.transform().SetLocalScale({0.75f, 0.75f, 1});
  eng::Transform& c = card.transform();
  Panel("CardPanel", c, {kCenter, {0, 0}, {920, 400}}, kCream, 60);
  Panel("CardRibbon", c, {kCenter, {0, 190}, {620, 120}}, accent, 50);
  Label("CardTitle", c, {kCenter, {0, 194}, {580, 100}}, title, 66, kWhite);
  Label("CardText", c, {kCenter, {120, 20}, {620, 200}}, text, 48, kInk, eng::TextAnchor::MiddleCenter, false);
  game::TutorialState& state = step.gameObject().AddComponent<game::TutorialState>();
  state.tutTime = tutTime;
  return state;
}

// The hand over the tutorial: its first child holds the hand picture (pivot on the fingertip)
// and the captions that ride beneath it. The picture is anchored at the centre of its parent,
// whose pivot the pointer's local point is measured from.
void PointingHand(eng::Transform& content) {
  eng::RectTransform& root = Stretched("Hand", content);
  eng::RectTransform& holder = Stretched("HandContent", root.transform());
  constexpr float kSize = 170;
  eng::Image& hand =
      Art("HandImage", holder.transform(), {kCenter, {0, 0}, {kSize, kSize}, {0.22f, 0.86f}}, Hand(kSize, false));
  game::HandUIMove& move = root.gameObject().AddComponent<game::HandUIMove>();
  move.isEnabled = false;
  move.handTrans = eng::Ref<eng::RectTransform>(*hand.rectTransform());
  move.handSprites = {hand.sprite(), eng::Sprite{"", Hand(kSize, true), {0, 0, 1, 1}}};
  for (const char* caption : {"DRAG TO STEER", "TAP", "GRAB HER!", "RUN!"}) {
    eng::Image& pill = Art(std::string("HandCaption ") + caption, hand.transform(), {kBottom, {40, -50}, {400, 80}},
                           RoundedBox({400, 80}, 40, 0), {0.11f, 0.15f, 0.31f, 0.85f});
    Label("Caption", pill.transform(), {kCenter, {0, 2}, {370, 64}}, caption, 44, kWhite);
    move.textObject.emplace_back(pill.gameObject());
  }
}

}  // namespace

game::TutorialScreen& BuildTutorialScreen(eng::Transform& uiRoot) {
  game::TutorialScreen& tutorial = ScreenObject<game::TutorialScreen>(uiRoot, "TutorialScreen");
  eng::Transform& content = ContentOf(tutorial);
  eng::Image& blocker = Backdrop("InputBlocker", content, {0.03f, 0.05f, 0.14f, 0.35f});
  blocker.gameObject().SetActive(false);
  tutorial.inputBlocker = eng::Ref<eng::GameObject>(blocker.gameObject());

  // Step 1 ends with its button, or after 6 s for a player who just starts to drag.
  game::TutorialState& steer =
      StepCard("Tutorial1", content, kSky, "STEER", "Hold anywhere and drag your finger to run that way.", 6);
  eng::Transform& s1 = *steer.transform().GetChild(0);
  Art("StickRing", s1, {kCenter, {-300, 10}, {190, 190}}, Ring(190, 16), kSkyDeep);
  eng::Image& knob = Art("StickKnob", s1, {kCenter, {-270, 30}, {100, 100}}, Disc(100), kSky);
  RaisedButton("GotIt", s1, {kCenter, {120, -130}, {360, 110}}, kOrange, "GOT IT", 56);
  steer.handRect = eng::Ref<eng::RectTransform>(*knob.rectTransform());

  // Step 2 ends when he turns to grab her.
  game::TutorialState& grab =
      StepCard("Tutorial2", content, kPurple, "GRAB HER", "Run into the girl to pick her up.", 0);
  eng::Transform& s2 = *grab.transform().GetChild(0);
  eng::Image& star = Art("GrabStar", s2, {kCenter, {-300, 10}, {170, 170}}, GoldStar(170));
  grab.handRect = eng::Ref<eng::RectTransform>(*star.rectTransform());

  // Step 3 goes by itself, or with the run's outcome.
  game::TutorialState& run =
      StepCard("Tutorial3", content, kGreen, "RUN!", "Carry her to the helicopter. Dodge the crowd and the trucks!", 4);
  eng::Transform& s3 = *run.transform().GetChild(0);
  Art("HeliDisc", s3, {kCenter, {-300, 10}, {180, 180}}, Disc(180), kGreen);
  eng::Image& heli = IconImage("HeliIcon", s3, {kCenter, {-300, 14}, {120, 120}}, Icon::Helicopter, kWhite);
  run.handRect = eng::Ref<eng::RectTransform>(*heli.rectTransform());
  PointingHand(content);

  // The player's two calls into the tutorial; set at every boot, since tests empty them.
  game::PlayerControl::hooks.setNextTutorials = [] {
    if (game::TutorialManager* t = game::TutorialManager::Instance()) t->SetNextTutorials();
  };
  game::PlayerControl::hooks.setCurrTutorials = [] {
    if (game::TutorialManager* t = game::TutorialManager::Instance()) t->SetCurrTutorials();
  };
  return tutorial;
}

}  // namespace content::ui

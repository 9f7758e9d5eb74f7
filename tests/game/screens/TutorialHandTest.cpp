// The hand over the first level's tutorial: it shows with the tutorial's cards, follows the
// pointer, shows the pressed hand while the button is held, and never takes a tap meant for the
// card beneath it.
#include <gtest/gtest.h>

#include "eng/input/Keyboard.h"
#include "eng/input/Touches.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "game/screens/HandUIMove.h"
#include "game/screens/TutorialScreen.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

struct TutorialHandTest : ScreensGame {
  static game::HandUIMove* Hand() {
    game::TutorialScreen* t = game::TutorialScreen::Instance();
    return t ? t->gameObject().GetComponentInChildren<game::HandUIMove>(true) : nullptr;
  }
  static eng::Vector2 Centre(eng::Transform& t) { return eng::RectTransform::FrameOf(t).ScreenRect().center(); }
};

TEST_F(TutorialHandTest, TheHandShowsWithTheCardsAndFollowsThePointer) {
  ASSERT_NE(Hand(), nullptr) << "the tutorial's layout places the hand";
  EXPECT_FALSE(Hand()->gameObject().activeInHierarchy()) << "hidden with the tutorial on the menu";
  PlayFromMenu();
  // Started: it takes its content and captions on its first frame.
  ASSERT_TRUE(Until([] { return Shown(game::TutorialScreen::Instance()) && Hand()->screenBaseObj; }, 2))
      << "the first card brings the hand";
  game::HandUIMove& hand = *Hand();
  game->Frames(1);
  EXPECT_FALSE(hand.screenBaseObj->activeSelf()) << "off in the shipped game: its keys would steer";
  eng::Keyboard::Tap(eng::Key::Q);
  game->Frames(1);
  EXPECT_TRUE(hand.screenBaseObj->activeSelf()) << "Q shows it for recording";
  ASSERT_EQ(hand.handSprites.size(), 2u) << "a released and a pressed hand";

  eng::Transform& gotIt = *game::TutorialScreen::Instance()->transform().Find("Content/Tutorial1/Card/GotIt");
  const eng::Vector2 at = Centre(gotIt);
  eng::Touches::MouseMove(at);
  game->Frames(2);
  eng::Transform& image = hand.handTrans->transform();
  const eng::Rect drawn = eng::RectTransform::FrameOf(image).ScreenRect();
  EXPECT_TRUE(drawn.Contains(at)) << "the hand lies where the pointer is";

  eng::Touches::MouseDown(0, at);
  game->Frames(2);
  EXPECT_EQ(hand.handImage->sprite().texture, hand.handSprites[1].texture) << "pressed while held";
  eng::Touches::MouseUp(0, at);
  game->Frames(2);
  EXPECT_EQ(hand.handImage->sprite().texture, hand.handSprites[0].texture) << "released again";

  EXPECT_TRUE(Click("GotIt")) << "the hand over the button catches nothing";
}

}  // namespace
}  // namespace screens_test

// The event path: presses reach the topmost live control only, clicks need a press and a release
// on the same control, and scripts click buttons by name the way a finger would.
#include <gtest/gtest.h>

#include "eng/ui/RawImage.h"
#include "eng/ui/RectMask2D.h"
#include "eng/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::Counts;
using ui_test::UiFixture;

// Sends presses, moves and releases at canvas positions and checks which control hears them, using
// counters attached to each button. The tests cover overlap, canvases of different sort order,
// masks, inactive or disabled controls, several pointers at once, and clicks made by name.
// Counters are not reset within a test, so each expected number includes the taps before it.
// Pointer helpers take canvas units and convert them to screen pixels, while calls made straight
// on the event system need pixels.
class UIEventPath : public UiFixture {};

TEST_F(UIEventPath, AClickReachesTheTopmostButtonOnly) {
  Button& below = MakeButton("Below", {100, 100, 400, 400});
  Button& above = MakeButton("Above", {300, 300, 400, 400});  // a later sibling draws on top
  Counts b, a;
  b.Watch(below);
  a.Watch(above);
  // The buttons share the square 300..500 on both axes, so this point lies in both, while (150,
  // 150) below lies only in the lower one.
  Tap({400, 400});
  EXPECT_EQ(a.click, 1) << "the overlap goes to the button on top";
  EXPECT_EQ(b.down + b.up + b.click, 0) << "the one beneath hears nothing";
  Tap({150, 150});
  EXPECT_EQ(b.click, 1) << "where only the lower one lies, it gets the click";

  // A label over the button passes the press on to it.
  RectTransform& label = RectTransform::Create("Label", above.transform());
  label.Stretch();
  label.gameObject().AddComponent<Text>().SetText("Play");
  Tap({600, 600});
  EXPECT_EQ(a.click, 2) << "through its label";

  // A canvas of a higher sort order lies over this one, whenever it was made.
  Canvas& popup = MakeCanvas("Popup", 5);
  Button& cover = MakeButton("Cover", popup.transform(), {0, 0, 1080, 1920});
  // Raising the first canvas to 1 after the popup exists must not lift it over the popup, which
  // has order 5.
  canvas->SetSortingOrder(1);
  Counts c;
  c.Watch(cover);
  Tap({400, 400});
  EXPECT_EQ(c.click, 1);
  EXPECT_EQ(a.click, 2);
}

TEST_F(UIEventPath, InactiveDisabledAndNonInteractableButtonsReceiveNothing) {
  Button& below = MakeButton("Below", {100, 100, 400, 400});
  Button& top = MakeButton("Top", {100, 100, 400, 400});
  Counts b, t;
  b.Watch(below);
  t.Watch(top);

  top.gameObject().SetActive(false);
  Tap({200, 200});
  EXPECT_EQ(t.down + t.up + t.click, 0) << "an inactive button is not there";
  EXPECT_EQ(b.click, 1) << "the press falls through to the one beneath";

  top.gameObject().SetActive(true);
  // Non-interactable differs from inactive: the image still catches the pointer, so the press
  // stops here and the lower button's count stays at 1.
  top.SetInteractable(false);
  Tap({200, 200});
  EXPECT_EQ(t.down + t.up + t.click, 0) << "a non-interactable button takes no press";
  EXPECT_EQ(b.click, 1) << "but it still covers the one beneath";
  EXPECT_EQ(top.currentTint(), top.colors().disabled);

  top.SetInteractable(true);
  top.SetEnabled(false);
  Tap({200, 200});
  EXPECT_EQ(t.down + t.up + t.click, 0) << "a disabled button component receives nothing";
  top.SetEnabled(true);
  // With the image no longer a raycast target, the tap goes through to the lower button. Its count
  // of 2 also shows that the earlier tap on the disabled component did not fall through, or it
  // would be 3.
  top.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  Tap({200, 200});
  EXPECT_EQ(b.click, 2) << "without a raycast target the button catches no pointer";
}

TEST_F(UIEventPath, PressAndReleaseComeInPairsAndShowThePressedState) {
  Button& button = MakeButton("Hold", {100, 100, 200, 200});
  std::vector<std::string> order;
  button.onPointerDown.AddListener([&] { order.push_back("down"); });
  button.onPointerUp.AddListener([&] { order.push_back("up"); });
  button.onClick.AddListener([&] { order.push_back("click"); });
  Down({150, 150});
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(button.currentTint(), button.colors().pressed);
  Up({150, 150});
  EXPECT_FALSE(button.isPressed());
  // The release is reported before the click, so a click listener can rely on the up event having
  // run.
  EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UIEventPath, DraggingOffCancelsTheClick) {
  Button& button = MakeButton("Play", {100, 100, 200, 200});
  Counts c;
  c.Watch(button);
  Down({150, 150});
  // The button covers 100..300 on both axes, so this point is well outside it. The press stays
  // bound to the button, which is why it still gets the release.
  Move({600, 600});
  EXPECT_FALSE(button.isPressed()) << "not shown pressed while the finger is off it";
  Up({600, 600});
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1) << "the release still comes";
  EXPECT_EQ(c.click, 0) << "released elsewhere: no click";

  Down({150, 150});
  Move({600, 600});
  Move({160, 160});
  EXPECT_TRUE(button.isPressed()) << "back on it";
  Up({160, 160});
  EXPECT_EQ(c.click, 1) << "released back on it: a click";

  // A press elsewhere that slides onto the button is no click of it either.
  Down({600, 600});
  // The click belongs to the control that took the press. Here the press fell on empty canvas, so
  // a release over the button counts for nothing.
  Up({150, 150});
  EXPECT_EQ(c.click, 1);
}

TEST_F(UIEventPath, PointersAreIndependent) {
  Button& left = MakeButton("Left", {0, 0, 300, 300});
  Button& right = MakeButton("Right", {700, 0, 300, 300});
  Counts l, r;
  l.Watch(left);
  r.Watch(right);
  Down({100, 100}, 0);
  Down({800, 100}, 1);
  Up({800, 100}, 1);
  EXPECT_EQ(r.click, 1);
  EXPECT_TRUE(left.isPressed()) << "the other finger still holds its button";
  // Cancelling ends the press of pointer 0 while the finger is still over the button, where an
  // ordinary release would have clicked.
  ui().PointerCancel(0);
  EXPECT_EQ(l.up, 1) << "a cancelled touch releases";
  EXPECT_EQ(l.click, 0) << "but does not click";
}

TEST_F(UIEventPath, PointerOverUiCountsEveryRaycastTarget) {
  RectTransform& blocker = Box("Blocker", {0, 1500, 1080, 420});
  blocker.gameObject().AddComponent<Image>().SetColor(Color::Clear());
  RectTransform& picture = Box("Picture", {0, 0, 200, 200});
  picture.gameObject().AddComponent<RawImage>().SetRaycastTarget(false);
  EXPECT_TRUE(ui().IsPointerOverUI(Screen({500, 1600}))) << "an invisible image still catches pointers";
  EXPECT_FALSE(ui().IsPointerOverUI(Screen({100, 100}))) << "not a raycast target";
  EXPECT_FALSE(ui().IsPointerOverUI(Screen({500, 800}))) << "empty canvas";
  // This point is given directly in screen pixels, unlike the three above, which go through
  // Screen().
  EXPECT_FALSE(ui().IsPointerOverUI({-1, 1600})) << "off the screen";

  Down({500, 1600}, 3);
  Down({500, 800}, 4);
  // Capture is decided by where each pointer went down: pointer 3 on the blocker, pointer 4 on
  // empty canvas.
  EXPECT_TRUE(ui().IsPointerCapturedByUI(3));
  EXPECT_FALSE(ui().IsPointerCapturedByUI(4)) << "a touch on the world belongs to the game";
}

TEST_F(UIEventPath, AMaskClipsWhatItsChildrenCatch) {
  RectTransform& view = Box("View", {100, 100, 400, 400});
  view.gameObject().AddComponent<RectMask2D>();
  Button& wide = MakeButton("Wide", view.transform(), {0, 0, 800, 400});
  Counts c;
  c.Watch(wide);
  Tap({300, 300});
  EXPECT_EQ(c.click, 1) << "inside the mask";
  // The button reaches to x 900 but the mask ends at x 500, so x 700 is on the button's rectangle
  // and still outside what it can catch.
  Tap({700, 300});
  EXPECT_EQ(c.down, 1) << "the part outside the mask is not there";
}

TEST_F(UIEventPath, ClickButtonByNameGoesThroughTheEventPath) {
  engine.SetScreenSize(540, 960);
  // The inactive button of the same name is made first, so a search that took the first match
  // without checking its state would pick the wrong one.
  Button& hidden = MakeButton("Play", {0, 0, 100, 100});
  hidden.gameObject().SetActive(false);
  Button& play = MakeButton("Play", {500, 1000, 200, 100});
  Counts c;
  c.Watch(play);
  EXPECT_EQ(ui().ClickButton("Play"), UIClickResult::Clicked);
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.click, 1) << "the first active button of that name";

  LogCapture log;
  EXPECT_EQ(ui().ClickButton("Pay"), UIClickResult::NotFound);
  EXPECT_TRUE(log.ContainsSubstring("no active button named \"Pay\""));

  // Added after the button under the same canvas, so it draws on top and covers the whole screen.
  // The scripted click respects that and does not reach the button directly.
  RectTransform& popup = Box("Popup", {0, 0, 1080, 1920});
  popup.gameObject().AddComponent<Image>();
  EXPECT_EQ(ui().ClickButton("Play"), UIClickResult::Blocked) << "a popup lies over it";
  EXPECT_EQ(c.click, 1);
  EXPECT_TRUE(log.ContainsSubstring("\"Popup\" lies on top of it"));

  // The popup has to go first, or it would remain a reason for the block and hide the one being
  // tested.
  popup.gameObject().SetActive(false);
  play.SetInteractable(false);
  EXPECT_EQ(ui().ClickButton("Play"), UIClickResult::Blocked);
  EXPECT_TRUE(log.ContainsSubstring("not interactable"));
  // Checked after a refused click, so that a failed attempt cannot leave the scripted pointer held
  // down.
  EXPECT_FALSE(ui().IsPointerDown(UIEventSystem::kScriptPointerId)) << "the scripted pointer is released";
}

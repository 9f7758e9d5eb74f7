// The renderer's view of the UI: every live graphic in draw order, with rectangle, clip, colour
// and caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/ui/InputField.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/RectMask2D.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::UiFixture;

// Builds small canvases, collects their draw list and checks which graphics it holds, in what
// order, and what each item carries. Names() reduces a list to graphic names so that order and
// omissions can be compared in one step. The second test collects twice into the same vector, once
// during a press and once with the input field active, to see the tint and the caret change.
class DrawList : public UiFixture {};

namespace {
std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
  std::vector<std::string> out;
  for (auto& i : items) out.push_back(i.graphic->name());
  return out;
}
}  // namespace

TEST_F(DrawList, DrawOrderIsSortOrderThenHierarchyOrder) {
  RectTransform& panel = Box("Panel", {0, 0, 500, 500});
  panel.gameObject().AddComponent<Image>();
  Box("Icon", panel.transform(), {10, 10, 50, 50}).gameObject().AddComponent<Image>();
  // Two ways to drop out of the list: this object is inactive, while the next one stays active and
  // only its image component is disabled.
  Box("Gone", panel.transform(), {10, 10, 50, 50}).gameObject().AddComponent<Image>().gameObject().SetActive(false);
  Box("Off", panel.transform(), {10, 10, 50, 50}).gameObject().AddComponent<Image>().SetEnabled(false);
  Box("Caption", panel.transform(), {10, 100, 400, 50}).gameObject().AddComponent<Text>();
  Box("Footer", {0, 600, 500, 100}).gameObject().AddComponent<Image>();
  Canvas& overlay = MakeCanvas("Overlay", 2);
  Box("Fade", overlay.transform(), {0, 0, 1080, 1920}).gameObject().AddComponent<Image>();
  // Made last but with the lowest sort order, so its picture must come first. The fixture's own
  // canvas has order 0 and lies between this one and the overlay.
  Canvas& back = MakeCanvas("Back", -1);
  Box("Sky", back.transform(), {0, 0, 1080, 1920}).gameObject().AddComponent<RawImage>();

  std::vector<UIDrawItem> items;
  CollectDrawList(items);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Sky", "Panel", "Icon", "Caption", "Footer", "Fade"}));
  EXPECT_EQ(items[2].graphic->kind(), GraphicKind::Image);
  EXPECT_EQ(items[3].graphic->kind(), GraphicKind::Text);
  EXPECT_EQ(items[2].rect, (Rect{10, 10, 50, 50}));
}

TEST_F(DrawList, ItemsCarryScreenRectsClipsTintsAndTheCaret) {
  // Half of 1080 x 1920, so the canvas scale is 0.5 and every expected rectangle below is half its
  // canvas size.
  engine.SetScreenSize(540, 960);
  RectTransform& view = Box("View", {100, 100, 400, 400});
  view.gameObject().AddComponent<RectMask2D>();
  Button& button = MakeButton("Play", view.transform(), {0, 0, 800, 200});
  button.gameObject().GetComponent<Image>()->SetColor({1, 0, 0, 1});

  RectTransform& fieldRt = Box("Field", {100, 1000, 400, 100});
  InputField& field = fieldRt.gameObject().AddComponent<InputField>();
  RectTransform& textRt = RectTransform::Create("FieldText", fieldRt.transform());
  textRt.Stretch();
  field.SetTextComponent(&textRt.gameObject().AddComponent<Text>());
  field.SetText("12");

  Down({150, 150});
  std::vector<UIDrawItem> items;
  CollectDrawList(items);
  // The field object has no image of its own, so only its text component gives an item.
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Play", "FieldText"}));
  const UIDrawItem& play = items[0];
  EXPECT_EQ(play.rect, (Rect{50, 50, 400, 100})) << "screen pixels at half scale";
  // The item keeps its full 400 pixel width. The cut to the 200 pixel mask is carried separately
  // in the clip.
  EXPECT_EQ(play.clip, (Rect{50, 50, 200, 200})) << "clipped to the mask";
  EXPECT_EQ(play.scale, (Vector2{0.5f, 0.5f}));
  Color pressed = button.colors().pressed;
  // The tint multiplies the image's own red, so green and blue stay 0 whatever the pressed colour
  // is.
  EXPECT_EQ(play.color, (Color{pressed.r, 0, 0, 1})) << "tinted while pressed";
  EXPECT_EQ(items[1].caret, -1) << "no caret without focus";
  Up({150, 150});

  field.ActivateInputField();
  // The second call must replace the old items, as the indices below count from the start of the
  // new list. Read items afresh afterwards, since references such as play may no longer be valid.
  CollectDrawList(items);
  EXPECT_EQ(items[1].caret, 2) << "the caret after the text";
  EXPECT_EQ(items[0].color, (Color{1, 0, 0, 1})) << "released: no tint";
}

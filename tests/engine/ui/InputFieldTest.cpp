// Typing into input fields: focus, content type, character limit, caret and the edit events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/ui/InputField.h"
#include "eng/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using ui_test::UiFixture;

namespace {

// A complete field with its text and placeholder, plus two logs that keep every change and end
// event of this field in order. The pointers do not own their components and go stale when the
// field's object is destroyed.
struct FieldFixture : UiFixture {
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;

  void SetUp() override {
    // The base fixture is set up first, since Box and the canvas come from it.
    UiFixture::SetUp();
    // The box spans x 100 to 700 and y 1000 to 1120, so the taps at (300, 1060) hit it and the one
    // at (900, 200) misses.
    RectTransform& rt = Box("LevelInput", {100, 1000, 600, 120});
    rt.gameObject().AddComponent<Image>();
    field = &rt.gameObject().AddComponent<InputField>();
    RectTransform& textRt = RectTransform::Create("Text", rt.transform());
    textRt.Stretch();
    shown = &textRt.gameObject().AddComponent<Text>();
    RectTransform& phRt = RectTransform::Create("Placeholder", rt.transform());
    phRt.Stretch();
    placeholder = &phRt.gameObject().AddComponent<Text>();
    placeholder->SetText("Level...");
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }
};

}  // namespace

TEST_F(FieldFixture, IntegerFieldTakesDigitsAndALeadingMinusOnly) {
  field->SetContentType(InputContentType::IntegerNumber);
  field->TypeText("12");
  EXPECT_EQ(field->text(), "") << "typing needs the focus";

  Tap({300, 1060});
  ASSERT_TRUE(field->isFocused()) << "a tap focuses the field";
  // Characters are filtered one by one and not as a whole string: 1, 2 and 3 pass, while the
  // letter, the inner minus and the space are dropped.
  field->TypeText("12a-3 ");
  EXPECT_EQ(field->text(), "123") << "letters, spaces and an inner minus are refused";
  EXPECT_EQ(field->caretPosition(), 3);
  // The same minus that was refused inside the number is accepted at the very front.
  field->SetCaretPosition(0);
  field->TypeText("-");
  EXPECT_EQ(field->text(), "-123");
  field->SetCaretPosition(0);
  // The caret is again ahead of the sign. The minus is refused because there is one already, and
  // the 7 because it would give 7-123.
  field->TypeText("-7");
  EXPECT_EQ(field->text(), "-123") << "no second minus, and nothing before the sign";
  // Position 4 is the end of -123, so the backspace removes the 3 before the caret.
  field->SetCaretPosition(4);
  field->Backspace();
  EXPECT_EQ(field->text(), "-12");
  // The refused typing left the text as it was and adds no entry, and the four characters typed at
  // first count as one change.
  EXPECT_EQ(changes, (std::vector<std::string>{"123", "-123", "-12"})) << "one change per edit that changed it";
  EXPECT_EQ(shown->text(), "-12") << "the text component shows the text";
  EXPECT_FALSE(placeholder->enabled()) << "the placeholder hides while there is text";

  field->SetText("4x2");
  EXPECT_EQ(field->text(), "42") << "text set by code passes the same filter";
}

TEST_F(FieldFixture, CharacterLimitCountsCharacters) {
  field->SetCharacterLimit(4);
  field->ActivateInputField();
  // The whole string arrives in one call, so it is cut to four characters and reported as a single
  // change.
  field->TypeText("123456");
  EXPECT_EQ(field->text(), "1234");
  field->TypeText("9");
  EXPECT_EQ(field->text(), "1234") << "full";
  EXPECT_EQ(changes.size(), 1u) << "typing into a full field changes nothing";
  field->SetText("ab\xC3\xA9\xC3\xA9!");  // "abéé!"
  // Each accented letter takes two bytes, so a limit counted in bytes would stop after the first
  // of them. Counted in characters, both fit and only the exclamation mark is dropped.
  EXPECT_EQ(field->text(), "ab\xC3\xA9\xC3\xA9") << "four characters, six bytes";
  field->Backspace();
  EXPECT_EQ(field->text(), "ab\xC3\xA9") << "a backspace removes a whole character";
  // The new limit applies to the text already held, without waiting for the next edit.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "ab") << "a lower limit cuts the text";
}

TEST_F(FieldFixture, EditsEndOnSubmitOnAPressElsewhereAndOnDeactivation) {
  Tap({300, 1060});
  field->TypeText("7");
  field->Submit();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"7"}));
  field->TypeText("8");
  EXPECT_EQ(field->text(), "7") << "no typing after the edit ended";

  Tap({300, 1060});
  // Goes through the UI, which passes the text to whichever field has the focus, unlike the direct
  // calls above. The 5 lands after the 7, so focusing again keeps the text and leaves the caret at
  // its end.
  ui().TypeText("5");
  EXPECT_EQ(field->text(), "75") << "the keyboard path reaches the focused field";
  Tap({900, 200});
  EXPECT_FALSE(field->isFocused()) << "a press on empty space ends the edit";
  EXPECT_EQ(ends.back(), "75");

  field->ActivateInputField();
  field->gameObject().SetActive(false);
  // The third end event, after the submit and the press elsewhere.
  EXPECT_EQ(ends.size(), 3u) << "losing its object ends the edit";
  EXPECT_EQ(ui().focusedField(), nullptr);
  // The object is made active again so that the refusal below can only come from the interactable
  // flag.
  field->gameObject().SetActive(true);

  field->SetInteractable(false);
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused()) << "a non-interactable field takes no focus";
}

TEST_F(FieldFixture, FocusingAnotherFieldEndsTheFirstEdit) {
  // Lies well below the first field, so the two do not overlap.
  RectTransform& rt = Box("Other", {100, 300, 600, 120});
  rt.gameObject().AddComponent<Image>();
  InputField& other = rt.gameObject().AddComponent<InputField>();
  field->ActivateInputField();
  other.ActivateInputField();
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other.isFocused());
  // Only the first field's events are logged, so the one entry is the edit it lost to the other.
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(ui().focusedField(), &other);
}

TEST_F(FieldFixture, ADestroyedFieldDropsTheFocusSilently) {
  field->ActivateInputField();
  // From here on field is a dangling pointer, so the checks use only the log and the UI. The UI
  // must forget the focused field at this point, or the typing below would reach a destroyed
  // object.
  DestroyImmediate(&field->gameObject());
  EXPECT_TRUE(ends.empty()) << "no edit event from a field being torn down";
  EXPECT_EQ(ui().focusedField(), nullptr);
  ui().TypeText("1");  // nothing to reach, nothing to break
}

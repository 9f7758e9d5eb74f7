#pragma once
// A one-line text entry. A click on it focuses it (caret at the end); while focused, typed text
// goes in at the caret, Backspace removes the character before the caret and Submit ends the
// edit. A press anywhere else, deactivating or disabling the field, or focusing another field
// also ends the edit (a field being destroyed just drops the focus). Every change raises onValueChanged with the new
// text; the end of an edit raises onEndEdit.
//
// Text is UTF-8; the caret position and the character limit count characters (code points).
// With the integer content type only digits are taken, and a minus sign at the very start.
// Text set by code passes the same filter and limit.
//
// The field shows its text through textComponent and, while the text is empty, the placeholder.
#include <string>

#include "eng/core/Object.h"
#include "eng/ui/Selectable.h"
#include "eng/ui/Text.h"

namespace eng {

enum class InputContentType { Standard, IntegerNumber };

class InputField final : public Selectable {
 public:
  ENG_COMPONENT(InputField)
  InputField() = default;
  InputField(const InputField& o)
      : Selectable(o),
        text_(o.text_),
        limit_(o.limit_),
        contentType_(o.contentType_),
        textComponent_(o.textComponent_),
        placeholder_(o.placeholder_) {}

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);

  // 0: no limit.
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void SetContentType(InputContentType t);

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t);
  Text* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Text* t);

  bool isFocused() const { return focused_; }
  // Focuses the field (only when interactable); the caret goes to the end.
  void ActivateInputField();
  // Ends the edit, raising onEndEdit, when focused.
  void DeactivateInputField();

  // In characters, 0..length.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int pos);

  // Typing, for the keyboard and for tests; each does nothing unless the field is focused.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(RefRemap& remap) override;

 protected:
  void Clicked(const PointerEventData& e) override;

 private:
  friend class UIEventSystem;
  bool Accepts(char32_t c, int at, const std::u32string& current) const;
  std::u32string Filter(const std::u32string& in) const;
  void Store(std::u32string next, bool notify);
  void Refresh();
  void LoseFocus();  // from the event system: another field took the focus

  std::string text_;
  int limit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Text> placeholder_;
  bool focused_ = false;
  int caret_ = 0;
};

}  // namespace eng

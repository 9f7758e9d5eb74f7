/*
 * Holds one editable line of text as UTF-8 and edits it as code points. Each edit decodes text_,
 * works on the UTF-32 copy and goes through Store, which encodes it, updates the two labels and
 * raises onValueChanged. Accepts decides what may enter, whether typed, assigned or re-checked
 * after a new limit or content type. Focus is recorded both in focused_ and in the UIEventSystem,
 * so code that takes or drops it must keep the two in step.
 */
#include "eng/ui/InputField.h"

#include <algorithm>

#include "eng/core/GameObject.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIEventSystem.h"

namespace eng {
namespace {

// Malformed bytes become U+FFFD, so a bad keyboard event cannot corrupt the text.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra;
    char32_t cp;
    if (c < 0x80) {
      extra = 0, cp = c;
    } else if ((c >> 5) == 0x6) {
      extra = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      extra = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      extra = 3, cp = c & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string fails here, before any byte past the end is
    // read.
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 0x2;
      // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 =
      // 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so valid text right after it survives: E2 41 gives U+FFFD
      // and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

// `at` is the index where c would go and `current` is the text before the insertion.
bool InputField::Accepts(char32_t c, int at, const std::u32string& current) const {
  if (c < 0x20 || c == 0x7F) return false;  // one line: no control characters
  if (contentType_ == InputContentType::Standard) return true;
  bool negative = !current.empty() && current[0] == U'-';
  if (c >= U'0' && c <= U'9') return !(at == 0 && negative);  // nothing goes before the sign
  if (c == U'-') return at == 0 && !negative;
  return false;
}

// Rebuilds the text from the left and checks each character against what was kept so far. With a
// content type other than Standard, "--5" becomes "-5" and "1-2" becomes "12". The limit counts
// code points, not bytes.
std::u32string InputField::Filter(const std::u32string& in) const {
  std::u32string out;
  for (char32_t c : in) {
    if (limit_ > 0 && static_cast<int>(out.size()) >= limit_) break;
    if (Accepts(c, static_cast<int>(out.size()), out)) out.push_back(c);
  }
  return out;
}

void InputField::Store(std::u32string next, bool notify) {
  std::string encoded = Encode(next);
  // Must come before the early return, because callers may have moved the caret even though the
  // text is the same.
  caret_ = std::clamp(caret_, 0, static_cast<int>(next.size()));
  if (encoded == text_) return;
  text_ = std::move(encoded);
  // The labels are updated before the event, so a listener finds them already showing the new
  // text.
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& t) {
  std::u32string next = Filter(Decode(t));
  if (focused_) caret_ = static_cast<int>(next.size());
  Store(std::move(next), true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  std::u32string next = Filter(Decode(t));
  if (focused_) caret_ = static_cast<int>(next.size());
  Store(std::move(next), false);
}

// Zero or less means no limit. Text that is already too long is cut at once, and listeners hear of
// it.
void InputField::SetCharacterLimit(int limit) {
  limit_ = std::max(limit, 0);
  Store(Filter(Decode(text_)), true);
}

void InputField::SetContentType(InputContentType t) {
  contentType_ = t;
  Store(Filter(Decode(text_)), true);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = Ref<Text>(t);
  Refresh();
}

void InputField::SetPlaceholder(Text* t) {
  placeholder_ = Ref<Text>(t);
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent_.get()) t->SetText(text_);
  if (Text* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::SetCaretPosition(int pos) { caret_ = std::clamp(pos, 0, static_cast<int>(Decode(text_).size())); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (!focused_) {
    UIEventSystem::Get().SetFocus(this);
    focused_ = true;
  }
  // The caret goes to the end even if the field already had the focus.
  caret_ = static_cast<int>(Decode(text_).size());
}

void InputField::LoseFocus() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns early and
  // onEndEdit is not raised twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (UIEventSystem* s = UIEventSystem::Find(); s && s->focusedField() == this) s->SetFocus(nullptr);
  // Does nothing if SetFocus has already led to LoseFocus, thanks to the check on focused_ there.
  LoseFocus();
}

// Inserts at the caret, skipping refused characters and stopping at the limit. In a digits-only
// field holding "12" with the caret at 1, typing "a3" drops the 'a' and gives "132" with the caret
// at 2.
void InputField::TypeText(const std::string& utf8) {
  if (!focused_) return;
  std::u32string cur = Decode(text_);
  int at = std::clamp(caret_, 0, static_cast<int>(cur.size()));
  for (char32_t c : Decode(utf8)) {
    if (limit_ > 0 && static_cast<int>(cur.size()) >= limit_) break;
    if (!Accepts(c, at, cur)) continue;
    cur.insert(cur.begin() + at, c);
    ++at;
  }
  // Set before Store, so that listeners see the new caret and the clamp works against the longer
  // text.
  caret_ = at;
  Store(std::move(cur), true);
}

void InputField::Backspace() {
  if (!focused_) return;
  std::u32string cur = Decode(text_);
  int at = std::clamp(caret_, 0, static_cast<int>(cur.size()));
  if (at == 0) return;
  // Removes one whole code point, however many bytes it takes in text_.
  cur.erase(cur.begin() + (at - 1));
  caret_ = at - 1;
  Store(std::move(cur), true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::Clicked(const PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (!gameObject().isDestroyed()) {
    DeactivateInputField();
    return;
  }
  // Going away: the focus goes silently, so no listener runs against a tree being torn down.
  focused_ = false;
  if (UIEventSystem* s = UIEventSystem::Find(); s && s->focusedField() == this) s->SetFocus(nullptr);
}

void InputField::RemapRefs(RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(textComponent_);
  remap(placeholder_);
}

}  // namespace eng

/*
 * Turns the keyboard and the primary button into the state of a pointer overlay. Start caches the
 * objects that Update works on. Update handles the toggle key first and, while disabled, only
 * keeps the content hidden; otherwise it takes the press state, then the caption keys, and places
 * the hand last, so a changed offset counts in the same frame.
 */
#include "game/screens/HandUIMove.h"

#include "eng/input/Keyboard.h"
#include "eng/input/Touches.h"
#include "eng/ui/Canvas.h"

namespace game {

void HandUIMove::Start() {
  if (eng::RectTransform* hand = handTrans.get()) {
    handImage = eng::Ref<eng::Image>(hand->gameObject().GetComponent<eng::Image>());
    // The hand is placed relative to its parent, so the pointer has to be converted into that
    // rectangle.
    if (eng::Transform* parent = hand->transform().parent())
      handParent = eng::Ref<eng::RectTransform>(parent->gameObject().GetComponent<eng::RectTransform>());
  }
  canvas = eng::Ref<eng::Canvas>(gameObject().GetComponentInParent<eng::Canvas>());
  if (transform().childCount() > 0) screenBaseObj = eng::Ref<eng::GameObject>(transform().GetChild(0)->gameObject());
  SetText();
}

void HandUIMove::RemapRefs(eng::RefRemap& r) {
  r(textObject);
  r(handTrans);
  r(handImage);
  r(handParent);
  r(screenBaseObj);
  r(canvas);
}

void HandUIMove::HideCaptions() {
  for (auto& t : textObject)
    if (eng::GameObject* o = t.get()) o->SetActive(false);
}

void HandUIMove::SetText() {
  HideCaptions();
  // An index outside the list, or an empty list, leaves every caption hidden.
  if (textIndex >= 0 && textIndex < static_cast<int>(textObject.size()))
    if (eng::GameObject* o = textObject[static_cast<size_t>(textIndex)].get()) o->SetActive(true);
}

void HandUIMove::SetVisiblity() {
  if (eng::GameObject* o = screenBaseObj.get()) o->SetActive(isEnabled);
}

void HandUIMove::SetSprite(size_t index) {
  if (eng::Image* img = handImage.get(); img && index < handSprites.size()) img->SetSprite(handSprites[index]);
}

void HandUIMove::Update() {
  using eng::Key;
  using eng::Keyboard;
  if (Keyboard::GetKeyDown(Key::Q)) isEnabled = !isEnabled;
  if (!isEnabled) {
    // Repeated on each disabled frame, so content that something else activated is hidden again.
    SetVisiblity();
    return;
  }
  if (screenBaseObj && !screenBaseObj->activeSelf()) SetVisiblity();

  if (eng::Touches::GetMouseButton(0)) {
    // isTouchDown limits the swap of sprite and offset to the frame in which the button changes.
    if (!isTouchDown) {
      isTouchDown = true;
      SetSprite(1);
      offset = handDownOffset;
    }
  } else if (isTouchDown) {
    isTouchDown = false;
    SetSprite(0);
    offset = handUpOffset;
  }

  const int count = static_cast<int>(textObject.size());
  if (Keyboard::GetKeyDown(Key::D) && count > 0) {
    textIndex = textIndex + 1 >= count ? 0 : textIndex + 1;
    SetText();
  }
  if (Keyboard::GetKeyDown(Key::S)) HideCaptions();
  if (Keyboard::GetKeyDown(Key::W)) SetText();
  if (Keyboard::GetKeyDown(Key::A) && count > 0) {
    // With three captions, stepping back from 0 gives 2.
    textIndex = textIndex - 1 < 0 ? count - 1 : textIndex - 1;
    SetText();
  }

  // The parent's rectangle maps the pointer through whatever view its canvas draws with.
  eng::RectTransform* parent = handParent.get();
  eng::RectTransform* hand = handTrans.get();
  if (!parent || !hand) return;
  // When the pointer can't be mapped, the hand keeps its last position.
  if (std::optional<eng::Vector2> local = parent->ScreenPointToLocal(eng::Touches::mousePosition()))
    hand->SetAnchoredPosition({local->x + offset.x, local->y + offset.y});
}

}  // namespace game

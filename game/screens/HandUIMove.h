#pragma once
// A hand drawn over the screen that follows the pointer and shows a pressed hand while the
// primary button is held, with a row of captions beneath it, for recording play-throughs. Q
// shows or hides it all; with it shown, D and A step through the captions (wrapping at both
// ends), S hides them and W shows the current one again. Its first child holds the hand and the
// captions.
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Texture2D.h"

namespace eng {
class Canvas;
}

namespace game {

class HandUIMove : public eng::Component {
 public:
  ENG_COMPONENT(HandUIMove)

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  // Hides every caption, then shows the one at textIndex.
  void SetText();
  // Shows the content while enabled, else hides it.
  void SetVisiblity();

  bool isEnabled = false;
  int textIndex = 0;
  std::vector<eng::Ref<eng::GameObject>> textObject;
  eng::Ref<eng::RectTransform> handTrans;
  // Element 0 the released hand, element 1 the pressed hand.
  std::vector<eng::Sprite> handSprites;
  eng::Vector3 handDownOffset{7.28f, -28.f, 0.f};
  eng::Vector3 handUpOffset{7.28f, -28.f, 0.f};
  bool isTouchDown = false;
  eng::Vector3 offset{0, 0, 0};
  eng::Ref<eng::Image> handImage;
  eng::Ref<eng::RectTransform> handParent;
  eng::Ref<eng::GameObject> screenBaseObj;
  eng::Ref<eng::Canvas> canvas;

 private:
  void SetSprite(size_t index);
  void HideCaptions();
};

}  // namespace game

#pragma once
// A carousel of pages swiped sideways with the primary pointer. The pages lie in a row, one
// pitch (`wide` + `spaceBetweenProfileImages`) apart; the row follows a drag that starts inside
// the `mouseYLimit` band, and a drag past `swipeThrustHold` pixels turns one page and snaps the
// row (a linear blend over a third of a second) so the new page is centred. The centred page
// grows to `centerScale`, the others shrink to `initScale`.
//
// The page counter is kept as the carousel has always kept it: the centred page is
// `pageCount` - 1 after a move to the next page ("right") and `pageCount` after a move to the
// previous one ("left"); `indexNo` reads it out.
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"

namespace eng {
class RectTransform;
}

namespace game {

class CustomScroll : public eng::Component {
 public:
  ENG_COMPONENT(CustomScroll)

  static constexpr float kSnapSeconds = 0.333f;
  static constexpr float kSnapRate = 3.f;    // blend factor per second of the snap
  static constexpr float kScaleRate = 10.f;  // fraction per second a page's scale moves

  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  // Moves to a neighbouring page or snaps back, by the sign and size of `dragAmount`.
  void OnSwipeComplete();
  // The arrows: one page back / forward, as a drag just past the default threshold would. They
  // end any drag in progress, so one click is one page.
  void OnLeftClick();
  void OnRightClick();

  float pitch() const { return wide + static_cast<float>(spaceBetweenProfileImages); }
  int pageTotal() const { return static_cast<int>(introImages.size()); }
  // The page drawn at `centerScale`.
  int centredPage() const { return side == "right" ? pageCount - 1 : pageCount; }

  bool isEnabled = true;
  std::vector<eng::Ref<eng::RectTransform>> introImages;
  float wide = 0;
  float mousePositionStartX = 0;
  float mousePositionEndX = 0;
  float dragAmount = 0;
  float screenPosition = 0;
  float lastScreenPosition = 0;
  float lerpTimer = 0;
  float lerpPage = 0;
  float initScale = 1;
  float centerScale = 1;
  eng::Vector2 mouseYLimit{0, 1};
  int indexNo = 0;
  std::string side;
  int swipeThrustHold = 30;
  int spaceBetweenProfileImages = 30;
  bool canSwipe = false;
  int pageCount = 1;
  eng::Ref<eng::GameObject> parentWindow;

 private:
  void RestartSnap() { lerpTimer = 0; }
  void PlacePages();
};

}  // namespace game

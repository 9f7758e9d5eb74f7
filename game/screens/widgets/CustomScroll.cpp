#include "game/screens/widgets/CustomScroll.h"

#include <algorithm>
#include <cmath>

#include "eng/core/Engine.h"
#include "eng/input/Touches.h"
#include "eng/ui/RectTransform.h"

namespace game {

void CustomScroll::Start() {
  if (const eng::GameObject* window = parentWindow.get())
    wide = eng::RectTransform::FrameOf(window->transform()).local.width;
  const float p = pitch();
  for (size_t k = 1; k < introImages.size(); ++k)
    if (eng::RectTransform* page = introImages[k].get()) page->SetAnchoredPosition({static_cast<float>(k) * p, 0});
  side = "right";
}

void CustomScroll::RemapRefs(eng::RefRemap& r) {
  r(introImages);
  r(parentWindow);
}

void CustomScroll::Update() {
  if (!isEnabled) return;
  const float dt = eng::Time::deltaTime();
  const float threshold = static_cast<float>(swipeThrustHold);

  // The snap blends from the previous frame's result, so it slows as it nears the target; it
  // stops when its time is up, wherever it got to.
  lerpTimer += dt;
  if (lerpTimer < kSnapSeconds) {
    lastScreenPosition = eng::mathf::Lerp(lastScreenPosition, -lerpPage, kSnapRate * lerpTimer);
    screenPosition = lastScreenPosition;
  }

  const eng::Vector2 pointer = eng::Touches::mousePosition();
  if (eng::Touches::GetMouseButtonDown(0)) {
    const float screenHeight = static_cast<float>(eng::Engine::Get().screenHeight());
    if (pointer.y > mouseYLimit.x * screenHeight && pointer.y < mouseYLimit.y * screenHeight) {
      canSwipe = true;
      mousePositionStartX = pointer.x;
    }
  }

  if (eng::Touches::GetMouseButton(0) && canSwipe) {
    mousePositionEndX = pointer.x;
    dragAmount = pointer.x - mousePositionStartX;
    screenPosition = lastScreenPosition + dragAmount;
  }

  if (std::fabs(dragAmount) > threshold && canSwipe) {
    canSwipe = false;
    lastScreenPosition = screenPosition;
    const int pages = pageTotal();
    if (pageCount < pages) {
      OnSwipeComplete();
    } else if (pageCount == pages) {
      // The last page is centred: a pull towards a next page only springs back.
      if (dragAmount < 0) RestartSnap();
      else OnSwipeComplete();
    }
  }

  if (eng::Touches::GetMouseButtonUp(0) && std::fabs(dragAmount) < threshold) RestartSnap();

  PlacePages();
}

void CustomScroll::PlacePages() {
  const float p = pitch();
  const int centred = centredPage();
  const float f = eng::mathf::Clamp01(eng::Time::deltaTime() * kScaleRate);
  for (size_t k = 0; k < introImages.size(); ++k) {
    eng::RectTransform* page = introImages[k].get();
    if (!page) continue;
    page->SetAnchoredPosition({screenPosition + static_cast<float>(k) * p, 0});
    const float target = static_cast<int>(k) == centred ? centerScale : initScale;
    eng::Vector3 s = page->transform().localScale();
    s = {s.x + (target - s.x) * f, s.y + (target - s.y) * f, s.z + (target - s.z) * f};
    page->transform().SetLocalScale(s);
  }
}

void CustomScroll::OnSwipeComplete() {
  lastScreenPosition = screenPosition;
  const float threshold = static_cast<float>(swipeThrustHold);
  const int pages = pageTotal();
  if (dragAmount > 0) {
    if (std::fabs(dragAmount) <= threshold) {
      RestartSnap();
    } else if (pageCount == 0) {
      RestartSnap();
      lerpPage = 0;
    } else {
      // Coming from a move to the next page the counter runs one ahead of the centred page.
      if (side == "right") --pageCount;
      side = "left";
      RestartSnap();
      pageCount = std::max(pageCount - 1, 0);
      lerpPage = static_cast<float>(pageCount) * pitch();
    }
  } else if (dragAmount < 0) {
    if (std::fabs(dragAmount) <= threshold) {
      RestartSnap();
    } else if (pageCount == pages) {
      RestartSnap();
      lerpPage = static_cast<float>(pages - 1) * pitch();
    } else {
      if (side == "left") ++pageCount;
      side = "right";
      RestartSnap();
      lerpPage = static_cast<float>(pageCount) * pitch();
      ++pageCount;
    }
  }
  indexNo = centredPage();
}

// The arrow's own press (or a short drag before it) leaves a drag pending; with the arrow's drag
// amount past the threshold the next frame would take it for a swipe and turn a second page.
void CustomScroll::OnLeftClick() {
  dragAmount = 31;
  canSwipe = false;
  OnSwipeComplete();
}

void CustomScroll::OnRightClick() {
  dragAmount = -31;
  canSwipe = false;
  OnSwipeComplete();
}

}  // namespace game

/*
 * Turns horizontal drags into a position in pages and, after release, a glide to a whole page.
 * Update feeds the pointer and then the touches through the same steps: StartDrag fixes a
 * reference, DragUpdate moves smoothValue, SnapDecision picks currentValue on release and
 * PushHistory records the position. The spring runs only in frames without a drag. LateUpdate then
 * draws the optional debug label from what Update left behind. Setup has to come before the first
 * drag, because partFactor converts pixels to pages.
 */
#include "game/input/SwipeControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/input/Touches.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"

namespace game {

float SwipeControl::Now() { return eng::Time::realtimeSinceStartup(); }

void SwipeControl::Setup() {
  if (itemWidth > 0) partFactor = 1.f / itemWidth;
  else eng::Log::Error("SwipeControl: itemWidth must be above 0; the pager keeps 1 page per pixel", &gameObject());
  // Must precede the next line: with currentValue 3 and startValue 0 the position starts at 3 and
  // glides to 0.
  smoothValue = static_cast<float>(currentValue);
  currentValue = startValue;
}

float SwipeControl::GetAvgValue(std::span<const float> arr) {
  if (arr.empty()) return 0;
  float sum = 0;
  for (float v : arr) sum += v;
  return sum / static_cast<float>(arr.size());
}

void SwipeControl::FillArrayWithValue(std::span<float> arr, float val) { std::fill(arr.begin(), arr.end(), val); }

namespace {
// Above every canvas of the game: the label is drawn over everything, as a debug aid is.
constexpr int kDebugSortingOrder = 30000;
constexpr int kDebugFontSize = 24;
}  // namespace

// If a copy kept these refs, two pagers would share one overlay and OnDestroy of either would take
// it from the other.
void SwipeControl::Awake() {
  // A copy starts without an overlay; it makes its own when its label first shows.
  debugOverlay_.reset();
  debugText_.reset();
}

void SwipeControl::Start() {
  // Without this the first glide would cover all the time since start-up and jump to the page.
  realtimeStamp = Now();
  if (!skipAutoSetup) Setup();
}

// Folds page and pointer into one number. With partFactor 0.0025, a press at x 300 on page 1
// stores 1.75; at x 100 DragUpdate then gives 1.75 - 0.25 = 1.5.
void SwipeControl::StartDrag(float x) {
  smoothStartPos = smoothValue + x * partFactor;
  // Overwrites the previous drag's positions, which would otherwise distort the average in
  // SnapDecision.
  FillArrayWithValue(prevSmoothValue, smoothValue);
}

void SwipeControl::DragUpdate(float x) {
  smoothValue = smoothStartPos - x * partFactor;
  smoothValue = std::clamp(smoothValue, -kOverPull, static_cast<float>(maxValue) + kOverPull);
}

void SwipeControl::PushHistory() {
  // Copies from the back because the ranges overlap; a forward copy would spread slot 0 over the
  // whole array.
  std::copy_backward(prevSmoothValue.begin(), prevSmoothValue.end() - 1, prevSmoothValue.end());
  prevSmoothValue[0] = smoothValue;
}

// Looks ahead by the lead over the recent average. On page 2, position 2.4 and average 2.1 project
// to 2.7; that is 0.7 away, above the default 0.5, so the target becomes page 3.
void SwipeControl::SnapDecision() {
  const float avg = GetAvgValue(prevSmoothValue);
  const float projected = smoothValue + (smoothValue - avg);
  // The negated comparison also returns for NaN, which must not reach the integer conversion.
  if (!(std::fabs(static_cast<float>(currentValue) - projected) > smoothDragOffset)) return;
  // Bounded before the conversion so a wild fling cannot overflow the page number; the clamp
  // to the page range below gives the same page either way.
  const float bounded = std::clamp(projected, -1.f, static_cast<float>(maxValue) + 1.f);
  currentValue = static_cast<int>(std::nearbyint(bounded));  // halves go to the even page
  xVelocity = smoothValue - avg;
  currentValue = std::clamp(currentValue, 0, std::max(maxValue, 0));
}

void SwipeControl::PointerPath() {
  const bool held = eng::Touches::GetMouseButton(0);
  const bool wentDown = eng::Touches::GetMouseButtonDown(0);
  const bool released = eng::Touches::GetMouseButtonUp(0);
  // The release frame has to pass although the button is up, since the snap happens there.
  if (!held && !released) return;
  pos = eng::Touches::mousePosition();
  if (wentDown) mouseStartArea = 1;
  else if (mouseStartArea != 1) return;
  touched = true;
  if (wentDown) {
    mStartPos = pos;
    StartDrag(pos.x);
  }
  DragUpdate(pos.x);
  if (released) {
    // Squared pixels: a release 4 across and 2 up from the press gives 20, a tap, so the target
    // stays and the row glides back.
    if ((pos - mStartPos).SqrMagnitude() >= kPointerMinSqrDistance) SnapDecision();
    mouseStartArea = 0;
  }
  // Comes after the snap, so the average there covers earlier frames only.
  PushHistory();
}

void SwipeControl::TouchPath() {
  const int count = eng::Touches::touchCount();
  for (int i = 0; i < count; ++i) {
    const eng::Touch& t = eng::Touches::GetTouch(i);
    // Fingers past the slots have no state to keep; they leave the pager alone.
    if (t.fingerId < 0 || t.fingerId >= kFingerSlots) continue;
    int& area = fingerStartArea[static_cast<size_t>(t.fingerId)];
    pos = t.position;
    const bool began = t.phase == eng::TouchPhase::Began;
    const bool ended = t.phase == eng::TouchPhase::Ended;
    if (began) {
      area = 1;
      eng::Log::Info("hit!", &gameObject());
    }
    if (area == 1) {
      touched = true;
      if (began) StartDrag(pos.x);
      DragUpdate(pos.x);
      if (ended) SnapDecision();
      PushHistory();
    }
    // A cancelled touch ends without SnapDecision, so the glide returns to the old target.
    if (ended || t.phase == eng::TouchPhase::Canceled) area = 0;
  }
}

void SwipeControl::Update() {
  if (!controlEnabled) return;
  touched = false;
  if (allowInput) {
    PointerPath();
    TouchPath();
    if (touched) {
      // Keeps the first glide step after release to one frame's time instead of the whole drag.
      realtimeStamp = Now();
      return;
    }
  }
  const float now = Now();
  smoothValue = eng::mathf::SmoothDamp(smoothValue, static_cast<float>(currentValue), xVelocity, kSmoothTime,
                                       now - realtimeStamp, maxSpeed);
  realtimeStamp = now;
}

std::optional<SwipeControl::DebugLabel> SwipeControl::GetDebugLabel() const {
  if (!debug || eng::Touches::touchCount() == 0) return std::nullopt;
  const eng::Touch& first = eng::Touches::GetTouch(0);
  DebugLabel label;
  label.x = first.position.x + 15.f;
  // On a screen 1000 high, a touch at y 400 gives 540, so the label's top lies 60 pixels above the
  // finger.
  label.y = static_cast<float>(eng::Engine::Get().screenHeight()) - first.position.y - 60.f;
  char text[64];
  std::snprintf(text, sizeof text, "pos : (%.1f, %.1f)", static_cast<double>(pos.x), static_cast<double>(pos.y));
  label.text = text;
  return label;
}

}  // namespace game

namespace game {

void SwipeControl::LateUpdate() {
  if (controlEnabled) DrawDebugLabel();
  else if (eng::GameObject* o = debugOverlay_.get()) o->SetActive(false);
}

void SwipeControl::DrawDebugLabel() {
  const std::optional<DebugLabel> label = GetDebugLabel();
  if (!label) {
    if (eng::GameObject* o = debugOverlay_.get()) o->SetActive(false);
    return;
  }
  if (!debugOverlay_) {
    // A root canvas without a scaler: its units are screen pixels, origin bottom-left.
    eng::GameObject& overlay = eng::GameObject::Create(gameObject().name() + " Debug", gameObject().scene());
    overlay.AddComponent<eng::Canvas>().SetSortingOrder(kDebugSortingOrder);
    eng::RectTransform& rt = eng::RectTransform::Create("DebugLabel", overlay.transform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 1});  // the label's top-left corner, as GUI rectangles are placed
    eng::Text& text = rt.gameObject().AddComponent<eng::Text>();
    text.SetFontSize(kDebugFontSize);
    text.SetAlignment(eng::TextAnchor::UpperLeft);
    text.SetRaycastTarget(false);
    debugOverlay_ = eng::Ref<eng::GameObject>(overlay);
    debugText_ = eng::Ref<eng::Text>(text);
  }
  eng::GameObject& overlay = *debugOverlay_;
  if (!overlay.activeSelf()) overlay.SetActive(true);
  eng::Text* text = debugText_.get();
  if (!text) return;
  const float screenHeight = static_cast<float>(eng::Engine::Get().screenHeight());
  eng::RectTransform& rt = eng::RectTransform::Of(text->gameObject());
  rt.SetSizeDelta({label->width, label->height});
  // Flips y back to upward for the canvas: 1000 - 540 = 460.
  rt.SetAnchoredPosition({label->x, screenHeight - label->y});
  text->SetText(label->text);
}

const eng::Text* SwipeControl::DrawnDebugLabel() const {
  const eng::GameObject* overlay = debugOverlay_.get();
  return overlay && overlay->activeInHierarchy() ? debugText_.get() : nullptr;
}

void SwipeControl::OnDisable() {
  if (eng::GameObject* o = debugOverlay_.get()) o->SetActive(false);
}

void SwipeControl::OnDestroy() {
  // The overlay is a root object of its own, not a child, so it has to be destroyed explicitly.
  if (eng::GameObject* o = debugOverlay_.get()) eng::Destroy(o);
}

}  // namespace game

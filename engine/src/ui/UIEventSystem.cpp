/*
 * Routes pointer, keyboard and scripted input to UI components. A press is hit-tested from the
 * topmost canvas down, then climbs from the graphic it hit to the first live component that takes
 * presses and, separately, the first that takes drags. Both are kept per pointer id in pointers_,
 * where later moves, releases and cancels find them. Handlers may destroy objects or call back in,
 * so targets are held as Ref and the pointer's state is worked on as a copy.
 */
#include "eng/ui/UIEventSystem.h"

#include <algorithm>

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Graphic.h"
#include "eng/ui/InputField.h"
#include "eng/ui/PointerHandler.h"
#include "eng/ui/RectTransform.h"
#include "ui/UIWalk.h"

namespace eng {
namespace {

constexpr std::string_view kTag = "UI: ";

PointerHandler* HandlerOf(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// A handler that is gone, inactive or disabled receives nothing.
PointerHandler* Live(const Ref<Component>& ref) {
  Component* c = ref.get();
  return c && c->isActiveAndEnabled() ? HandlerOf(c) : nullptr;
}

// One hit is searched twice, and the two answers may differ: a button can take the press while a
// parent further up takes the drag.
enum class Want { Press, Drag };

// From the hit element up to its canvas, the first live component that takes the event.
Component* FindHandler(const Graphic* hit, Want want) {
  if (!hit) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (auto& c : go.components()) {
      if (!c->isActiveAndEnabled()) continue;
      PointerHandler* h = HandlerOf(c.get());
      if (h && (want == Want::Press ? h->HandlesPress() : h->HandlesDrag())) return c.get();
    }
    // Checked after the object's own components, so a root canvas can still handle the event
    // itself; a nested canvas does not end the climb.
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Canvases

void UIEventSystem::RegisterCanvas(Canvas& canvas) {
  // A second entry for the same canvas would make every hit test walk it twice.
  for (auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UIEventSystem::UnregisterCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UIEventSystem::canvases() const {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // The stable sort keeps registration order among equal sorting orders, so of two such canvases
  // the one registered later counts as the upper one in Raycast.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

// Brings outdated layouts up to date, so that pointer events handled after this are tested against
// current rectangles.
void UIEventSystem::OnInput() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (Canvas* c : canvases())
    if (c->LayoutOutdated()) c->UpdateLayout();
}

// ---------------------------------------------------------------------------------------------
// Hits

Graphic* UIEventSystem::Raycast(Vector2 screen) const {
  Engine& e = Engine::Get();
  // The right and bottom limits are exclusive: on a screen 800 wide, x = 799.5 can hit and x = 800
  // cannot.
  if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(e.screenWidth()) ||
      screen.y >= static_cast<float>(e.screenHeight()))
    return nullptr;
  std::vector<Canvas*> order = canvases();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // The walk runs in draw order, so each later match overwrites top and the last one left is the
    // graphic drawn over the others. A hit here hides all canvases below.
    Graphic* top = nullptr;
    WalkCanvas(**it, [&](const UIVisit& v) {
      // Leaves only this object out; its children are still visited, since they may reach beyond
      // its rectangle.
      if (!v.clip.Contains(screen) || !v.frame.ScreenRect().Contains(screen)) return;
      for (Graphic* g : v.object->GetComponents<Graphic>())
        if (g->raycastTarget() && g->isActiveAndEnabled()) top = g;
    });
    if (top) return top;
  }
  return nullptr;
}

Component* UIEventSystem::PressTargetAt(Vector2 screen) const { return FindHandler(Raycast(screen), Want::Press); }

// overUI is fixed at the press: sliding on or off the UI later does not change it, and a graphic
// without any handler counts too.
bool UIEventSystem::IsPointerCapturedByUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.overUI;
}

float UIEventSystem::dragThreshold() const {
  // A negative setting means automatic: 2% of the shorter side, at least 5. A 1920x1080 screen
  // gives 21.6; one 200 high gives 4, raised to 5.
  if (dragThreshold_ >= 0) return dragThreshold_;
  Engine& e = Engine::Get();
  float shorter = static_cast<float>(std::min(e.screenWidth(), e.screenHeight()));
  return std::max(5.f, shorter * 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Pointers

void UIEventSystem::PointerDown(int pointerId, Vector2 screen) {
  if (pointers_.count(pointerId)) PointerUp(pointerId, screen);  // the platform lost its release

  Graphic* hit = Raycast(screen);
  // References from here on: every handler below may destroy objects.
  Ref<Component> pressRef(FindHandler(hit, Want::Press)), dragRef(FindHandler(hit, Want::Drag));
  PointerState st;
  st.pressPosition = st.position = screen;
  st.overUI = hit != nullptr;
  // Pressing anything but the focused field ends its editing before the new target hears of the
  // press.
  if (InputField* f = focusedField(); f && pressRef.get() != f) f->DeactivateInputField();

  PointerEventData e{pointerId, screen, screen, {}};
  // Only a handler that returns true becomes the press target; after a refusal there is no
  // OnPointerUp or click for it.
  if (PointerHandler* h = Live(pressRef); h && h->OnPointerDown(e)) {
    st.press = pressRef;
    if (PointerHandler* still = Live(pressRef)) {
      still->OnPressInside(pointerId, true);
      st.inside = true;
    }
  }
  // The drag target is kept even if the press was refused, and may be the same component.
  if (PointerHandler* h = Live(dragRef)) {
    st.drag = dragRef;
    h->OnInitializePotentialDrag(e);
    if (PointerHandler* still = Live(dragRef); still && still->DragStartsAtPress()) {
      st.dragging = true;
      still->OnBeginDrag(e);
    }
  }
  // Stored only after the handlers have run, so until then this press is not reported by
  // IsPointerCapturedByUI.
  pointers_[pointerId] = st;
}

void UIEventSystem::Move(int pointerId, PointerState& st, Vector2 screen) {
  // Built before st.position is overwritten, or the movement since the last event would come out
  // as zero.
  PointerEventData e{pointerId, screen, st.pressPosition, screen - st.position};
  st.position = screen;
  // Measured in a straight line from the press, not along the path travelled.
  bool beyond = Vector2::Distance(screen, st.pressPosition) > dragThreshold();
  if (PointerHandler* d = Live(st.drag)) {
    if (!st.dragging && beyond) {
      st.dragging = true;
      d->OnBeginDrag(e);
    }
    // A drag that began at the press still allows a click until the threshold is passed. With a
    // threshold of 21.6, moving 15 keeps the click and moving 22 loses it for good, even if the
    // pointer returns.
    if (st.dragging && beyond) st.clickEligible = false;
  }
  if (PointerHandler* p = Live(st.press)) {
    bool inside = st.clickEligible && PressTargetAt(screen) == st.press.get();
    // The handler hears only of changes; losing the click also counts as leaving, even with the
    // pointer still over the target.
    if (inside != st.inside) {
      st.inside = inside;
      p->OnPressInside(pointerId, inside);
    }
  }
  // The move that starts a drag sends OnBeginDrag and then OnDrag. The target is looked up again
  // because the calls above may have destroyed it.
  if (st.dragging)
    if (PointerHandler* d = Live(st.drag)) d->OnDrag(e);
}

void UIEventSystem::PointerMove(int pointerId, Vector2 screen) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // A copy, because a handler may release this pointer and erase the map entry during Move; the
  // result is written back only if an entry still exists, so an ended pointer does not come back.
  PointerState st = it->second;
  Move(pointerId, st, screen);
  if (auto again = pointers_.find(pointerId); again != pointers_.end()) again->second = st;
}

void UIEventSystem::Finish(int pointerId, Vector2 screen, bool allowClick) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerState st = it->second;
  // Erased before any handler runs, so a nested release of the same pointer finds nothing and
  // cannot finish it twice.
  pointers_.erase(it);
  // A release away from the last known position is first played as a move, so drag and inside
  // state are current.
  if (screen != st.position) Move(pointerId, st, screen);
  PointerEventData e{pointerId, screen, st.pressPosition, {}};
  if (PointerHandler* p = Live(st.press)) {
    if (st.inside) p->OnPressInside(pointerId, false);
    // Decided before OnPointerUp, whose handler may change what lies under the pointer.
    bool click = allowClick && st.clickEligible && PressTargetAt(screen) == st.press.get();
    p->OnPointerUp(e);
    if (click)
      if (PointerHandler* still = Live(st.press)) still->OnPointerClick(e);
  }
  if (st.dragging)
    if (PointerHandler* d = Live(st.drag)) d->OnEndDrag(e);
}

void UIEventSystem::PointerUp(int pointerId, Vector2 screen) { Finish(pointerId, screen, true); }

void UIEventSystem::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it != pointers_.end()) Finish(pointerId, it->second.position, false);
}

// ---------------------------------------------------------------------------------------------
// Scripted clicks

UIClickResult UIEventSystem::ClickButton(std::string_view objectName) {
  Button* target = nullptr;
  for (Button* b : Engine::Get().FindObjectsOfType<Button>())
    if (b->isActiveAndEnabled() && b->name() == objectName) {
      target = b;
      break;
    }
  if (!target) {
    Log::Warning(std::string(kTag) + "no active button named \"" + std::string(objectName) + "\" to click");
    return UIClickResult::NotFound;
  }
  Ref<Button> ref(target);
  // The click goes through the normal pointer path at the button's centre, so whatever would stop
  // a user's press there stops this one too.
  Vector2 at = RectTransform::FrameOf(target->transform()).ScreenRect().center();
  int before = target->clickCount();
  // Kept as references: a click handler may destroy what it was on.
  Ref<Graphic> hitRef(Raycast(at));
  // Looked up before the press, since handlers may change the layout; it only serves to explain a
  // failure.
  Ref<Component> reachedRef(FindHandler(hitRef.get(), Want::Press));
  bool hitSomething = hitRef.get() != nullptr;
  PointerDown(kScriptPointerId, at);
  PointerUp(kScriptPointerId, at);
  if (ref && ref->clickCount() > before) return UIClickResult::Clicked;
  Graphic* hit = hitRef.get();
  Component* reached = reachedRef.get();
  std::string why;
  if (!ref) why = "it was destroyed";
  else if (!hitSomething) why = "nothing there catches pointers (no graphic at its centre, or off the screen)";
  else if (reached != ref.get())
    why = "\"" + (reached ? reached->name() : hit ? hit->name() : std::string("something")) + "\" lies on top of it";
  else if (!ref->interactable()) why = "it is not interactable";
  else why = "the press did not land";
  Log::Warning(std::string(kTag) + "button \"" + std::string(objectName) + "\" was not clicked: " + why,
               ref ? &ref->gameObject() : nullptr);
  return UIClickResult::Blocked;
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

InputField* UIEventSystem::focusedField() const { return focused_.get(); }

void UIEventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // Switched before LoseFocus, so the old field already sees the new focus while it reacts. A null
  // field just clears the focus.
  focused_ = Ref<InputField>(field);
  if (old) old->LoseFocus();
}

// Without a focused field the text is dropped; Backspace and Submit behave the same way.
void UIEventSystem::TypeText(const std::string& utf8) {
  if (InputField* f = focusedField()) f->TypeText(utf8);
}
void UIEventSystem::Backspace() {
  if (InputField* f = focusedField()) f->Backspace();
}
void UIEventSystem::Submit() {
  if (InputField* f = focusedField()) f->Submit();
}

}  // namespace eng

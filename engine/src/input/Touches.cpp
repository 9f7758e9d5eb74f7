/*
 * Turns queued finger and mouse events into a per-frame picture of touches, pointer and buttons.
 * The static calls find the system through the engine; the event ones only append to the queue,
 * and what readers see changes in OnInput. OnInput retires last frame's ended touches, applies the
 * queue in order and may then let a finger act as button 0. A finger's begin and end, or two
 * queued changes of one button, do not share a frame: the later event waits in the queue.
 */
#include "eng/input/Touches.h"

#include <algorithm>
#include <cassert>

namespace eng {
namespace {

bool Live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

const Touch& NoTouch() {
  static const Touch none{};
  return none;
}

}  // namespace

Touches* Touches::Current() {
  Engine* e = Engine::TryGet();
  return e ? &e->GetOrAddSystem<Touches>() : nullptr;
}

int Touches::touchCount() {
  Touches* t = Current();
  return t ? static_cast<int>(t->touches_.size()) : 0;
}

// The reference points into touches_, so copy the touch if it is needed after the next OnInput.
const Touch& Touches::GetTouch(int i) {
  Touches* t = Current();
  const bool inRange = t && i >= 0 && static_cast<size_t>(i) < t->touches_.size();
  assert(inRange && "Touches::GetTouch: index out of range; check touchCount() first");
  return inRange ? t->touches_[static_cast<size_t>(i)] : NoTouch();
}

Vector2 Touches::mousePosition() {
  Touches* t = Current();
  return t ? t->mouse_ : Vector2{};
}

bool Touches::GetMouseButton(int button) {
  Touches* t = Current();
  return t && t->ButtonHeld(button);
}

bool Touches::GetMouseButtonDown(int button) {
  Touches* t = Current();
  return t && t->ButtonWentDown(button);
}

bool Touches::GetMouseButtonUp(int button) {
  Touches* t = Current();
  return t && t->ButtonCameUp(button);
}

void Touches::Down(int fingerId, Vector2 screen) {
  if (Touches* t = Current()) t->QueueDown(fingerId, screen);
}
void Touches::Move(int fingerId, Vector2 screen) {
  if (Touches* t = Current()) t->QueueMove(fingerId, screen);
}
void Touches::Up(int fingerId, Vector2 screen) {
  if (Touches* t = Current()) t->QueueUp(fingerId, screen);
}
void Touches::Cancel(int fingerId) {
  if (Touches* t = Current()) t->QueueCancel(fingerId);
}
void Touches::MouseMove(Vector2 screen) {
  if (Touches* t = Current()) t->QueueMouseMove(screen);
}
void Touches::MouseDown(int button, Vector2 screen) {
  if (Touches* t = Current()) t->QueueMouseDown(button, screen);
}
void Touches::MouseUp(int button, Vector2 screen) {
  if (Touches* t = Current()) t->QueueMouseUp(button, screen);
}

void Touches::QueueDown(int fingerId, Vector2 screen) { queue_.push_back({Kind::Down, fingerId, screen}); }
void Touches::QueueMove(int fingerId, Vector2 screen) { queue_.push_back({Kind::Move, fingerId, screen}); }
void Touches::QueueUp(int fingerId, Vector2 screen) { queue_.push_back({Kind::Up, fingerId, screen}); }
void Touches::QueueCancel(int fingerId) { queue_.push_back({Kind::Cancel, fingerId, {}}); }
void Touches::QueueMouseMove(Vector2 screen) { queue_.push_back({Kind::MouseMove, 0, screen}); }

// The number later picks a slot in the button arrays, so a bad one is dropped before it is queued.
void Touches::QueueMouseDown(int button, Vector2 screen) {
  if (ValidButton(button)) queue_.push_back({Kind::MouseDown, button, screen});
}

void Touches::QueueMouseUp(int button, Vector2 screen) {
  if (ValidButton(button)) queue_.push_back({Kind::MouseUp, button, screen});
}

// Nothing is released here; cancels and ups are queued for OnInput. A finger may be listed twice,
// and ApplyTouch drops the spare cancel once the touch is no longer live.
void Touches::ReleaseAll() {
  // Fingers still queued to go down get their cancel after their down, in queue order.
  std::vector<int> fingers;
  for (const Touch& t : touches_) fingers.push_back(t.fingerId);
  for (const Event& e : queue_)
    if (e.kind == Kind::Down) fingers.push_back(e.id);
  for (int f : fingers) QueueCancel(f);
  for (int b = 0; b < kMouseButtons; ++b) queue_.push_back({Kind::MouseUp, b, mouse_});
}

Touch* Touches::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Returns true when the event is finished with, applied or ignored, and false when it must wait
// for the next frame.
bool Touches::ApplyTouch(const Event& e) {
  Touch* t = Find(e.id);
  switch (e.kind) {
    case Kind::Down:
      if (!t) {
        touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
        return true;
      }
      // A repeated down of a live finger is ignored.
      return Live(*t);  // an up and a new down in one frame: the new touch begins next frame
    case Kind::Move:
      if (!t || !Live(*t)) return true;                 // a move of a finger that is not down
      if (t->phase == TouchPhase::Began) return false;  // the touch begins where it went down
      // Moves within a frame add up: from x 10 to 13 and then 18 gives a delta of 3 + 5 = 8. Going
      // there and back gives zero, which counts as Stationary.
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      t->phase = t->deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
      return true;
    case Kind::Up:
    case Kind::Cancel:
      if (!t || !Live(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;  // a tap still shows its begin
      if (e.kind == Kind::Up) {
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        t->phase = TouchPhase::Ended;
      } else {
        t->phase = TouchPhase::Canceled;
      }
      return true;
    default: return true;
  }
}

// Same return rule as ApplyTouch. A down of a held button or an up of a released one just moves
// the pointer.
bool Touches::ApplyMouse(const Event& e) {
  const size_t b = Slot(e.id);
  switch (e.kind) {
    case Kind::MouseMove: mouse_ = e.position; return true;
    case Kind::MouseDown:
      if (down_[b] || up_[b]) return false;  // one change of a button a frame
      mouse_ = e.position;
      if (!held_[b]) held_[b] = down_[b] = true;
      return true;
    case Kind::MouseUp:
      if (down_[b] || up_[b]) return false;
      mouse_ = e.position;
      if (held_[b]) {
        held_[b] = false;
        up_[b] = true;
        if (b == 0) mouseFinger_ = -1;  // the real button took it over
      }
      return true;
    default: return true;
  }
}

// Has to run after the queue is applied, since it reads this frame's phases. The driving finger is
// followed to its last position before the button goes up.
void Touches::DriveMouseFromTouches() {
  if (mouseFinger_ >= 0) {
    const Touch* t = Find(mouseFinger_);
    if (t) mouse_ = t->position;
    if (!t || !Live(*t)) {
      mouseFinger_ = -1;
      if (held_[0] && !down_[0] && !up_[0]) {
        held_[0] = false;
        up_[0] = true;
      }
    }
  }
  // A button in use or just released is not taken, and only a touch in Began can take it, so a
  // finger already resting does not inherit it.
  if (mouseFinger_ >= 0 || held_[0] || down_[0] || up_[0]) return;
  for (const Touch& t : touches_) {
    if (t.phase != TouchPhase::Began) continue;
    mouseFinger_ = t.fingerId;
    mouse_ = t.position;
    held_[0] = down_[0] = true;
    return;
  }
}

void Touches::OnInput() {
  // Ended and canceled touches were visible for one frame; removing them lets a waiting down of
  // the same finger begin.
  std::erase_if(touches_, [](const Touch& t) { return !Live(t); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  down_.fill(false);
  up_.fill(false);

  // Moved out first: a reader reacting to input may queue the next change for the next frame.
  std::vector<Event> events = std::move(queue_);
  queue_.clear();
  std::vector<Event> later;
  std::vector<int> waitingFingers;
  bool mouseWaits = false;
  for (const Event& e : events) {
    // Mouse events wait as a separate group because their ids are button numbers, which may equal
    // a finger id.
    const bool mouse = e.kind == Kind::MouseMove || e.kind == Kind::MouseDown || e.kind == Kind::MouseUp;
    // Once an event of a finger (or of the mouse) waits, every later one of it waits too, so
    // each keeps its order.
    bool waits =
        mouse ? mouseWaits : std::find(waitingFingers.begin(), waitingFingers.end(), e.id) != waitingFingers.end();
    if (!waits) waits = mouse ? !ApplyMouse(e) : !ApplyTouch(e);
    // Take a down, move and up of one new finger in one batch: the down applies now, the move
    // waits and holds back the up, and the next OnInput applies both.
    if (!waits) continue;
    later.push_back(e);
    if (mouse) mouseWaits = true;
    else if (std::find(waitingFingers.begin(), waitingFingers.end(), e.id) == waitingFingers.end())
      waitingFingers.push_back(e.id);
  }
  later.insert(later.end(), queue_.begin(), queue_.end());
  queue_ = std::move(later);

  if (touchDrivesMouse_) {
    DriveMouseFromTouches();
  } else if (mouseFinger_ >= 0) {
    // Switched off while a finger held the button: let it go rather than leave it stuck.
    mouseFinger_ = -1;
    if (held_[0] && !down_[0] && !up_[0]) {
      held_[0] = false;
      up_[0] = true;
    }
  }
}

}  // namespace eng

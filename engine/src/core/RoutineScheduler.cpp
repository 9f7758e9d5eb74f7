/*
 * Runs coroutines on behalf of components and resumes them in the frame, end-of-frame and
 * fixed-update passes, or when a routine they await ends. Resume runs one up to its next
 * suspension, AfterSuspend records what it waits for, and Finish destroys it and wakes its
 * waiters; the three call each other recursively. Any resume may append to entries_, so references
 * into it go stale, while indices hold because only Compact removes entries.
 */
#include "eng/core/RoutineScheduler.h"

#include <cassert>

#include "eng/core/Component.h"

namespace eng {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

// Runs the routine at once up to its first suspension. One that ends within that run gives an
// empty handle.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = Adopt(owner, Ref<Component>(&owner), h);
  size_t idx = IndexOf(id);
  Resume(idx);
  return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

uint64_t RoutineScheduler::Adopt(Component&, const Ref<Component>& ownerRef, Routine::Handle h) {
  Entry e;
  e.id = nextId_++;
  e.handle = h;
  e.owner = ownerRef;
  // The plain address lets StopAll and CountFor match entries without going through the Ref.
  e.ownerKey = ownerRef.get();
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].id == id) return i;
  return SIZE_MAX;
}

bool RoutineScheduler::GuardAlive(const Entry& e) const {
  if (!e.owner) return false;
  const auto& g = e.handle.promise().guard;
  // A routine without a guard depends on its owner alone. A guard whose ptr is null ends the
  // routine in place of a resume.
  return !g || g->ptr != nullptr;
}

void RoutineScheduler::Resume(size_t index) {
  Entry& e = entries_[index];
  if (e.stopped || !e.handle) return;
  if (!GuardAlive(e)) {
    Finish(index);
    return;
  }
  uint64_t id = e.id;
  // While this is set, Finish only marks the entry, since destroying a coroutine that is executing
  // is undefined behaviour.
  e.running = true;
  e.wait = WaitKind::None;
  // Cleared so that a wait left from the previous suspension isn't taken for a new one.
  e.handle.promise().wait = WaitKind::None;
  ++depth_;
  Routine::Handle h = e.handle;
  h.resume();
  --depth_;
  // The routine may have started others: the vector may have moved.
  index = IndexOf(id);
  assert(index != SIZE_MAX && "a running routine's entry must stay until it suspends");
  entries_[index].running = false;
  AfterSuspend(index);
}

void RoutineScheduler::AfterSuspend(size_t index) {
  Entry& e = entries_[index];
  if (e.stopped || e.handle.done()) {
    Finish(index);
    return;
  }
  auto& p = e.handle.promise();
  e.wait = p.wait;
  switch (p.wait) {
    // A wait of 2 seconds begun at time 10 ends in the first ResumeFrame whose time is at least
    // 12.
    case WaitKind::ScaledSeconds: e.wakeAt = time_ + p.seconds; break;
    case WaitKind::RealSeconds: e.wakeAt = realTime_ + p.seconds; break;
    case WaitKind::Routine:
      e.waitFor = p.waitFor;
      if (!IsRunning({p.waitFor})) {
        // The awaited routine is already over: go on at once.
        Resume(index);
      }
      break;
    case WaitKind::Child: {
      // Takes the child's handle out of the promise, as the child gets an entry of its own, or is
      // destroyed here if the owner is gone.
      Routine::Handle child = std::exchange(p.child, {});
      uint64_t parentId = e.id;
      Ref<Component> owner = e.owner;
      if (!owner) {
        if (child) child.destroy();
        Finish(index);
        break;
      }
      uint64_t childId = Adopt(*owner.get(), owner, child);
      size_t pi = IndexOf(parentId);
      // The parent must be marked as waiting before the child runs: a child that ends without
      // suspending wakes it from Finish, and a mark set afterwards would wait for a routine
      // already over.
      entries_[pi].wait = WaitKind::Routine;
      entries_[pi].waitFor = childId;
      Resume(IndexOf(childId));
      break;
    }
    default: break;
  }
}

void RoutineScheduler::Finish(size_t index) {
  Entry& e = entries_[index];
  if (!e.handle) return;
  if (e.running) {
    // Stopped from inside itself: freed once it suspends.
    e.stopped = true;
    return;
  }
  uint64_t id = e.id;
  e.handle.destroy();
  e.handle = {};
  e.stopped = true;
  // Wake the routines that waited for this one, in the order they started.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& w = entries_[i];
    if (w.handle && !w.stopped && !w.running && w.wait == WaitKind::Routine && w.waitFor == id) {
      w.wait = WaitKind::None;
      Resume(i);
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  size_t i = IndexOf(handle.id);
  if (i != SIZE_MAX) Finish(i);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].ownerKey == &owner && entries_[i].handle) Finish(i);
}

// Also true for a suspended routine, and false as soon as one is stopped, even if it is still
// executing.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  size_t i = IndexOf(handle.id);
  return i != SIZE_MAX && entries_[i].handle && !entries_[i].stopped;
}

int RoutineScheduler::CountFor(const Component& owner) const {
  int n = 0;
  for (const Entry& e : entries_)
    if (e.ownerKey == &owner && e.handle && !e.stopped) ++n;
  return n;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (const Entry& e : entries_)
    if (e.handle && !e.stopped) ++n;
  return n;
}

void RoutineScheduler::ResumeFrame(double time, double realTime) {
  // Set before any routine resumes, so waits begun in this pass count from this frame's clocks.
  SetClocks(time, realTime);
  // Routines started during this pass wait for a later frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.stopped || e.running) continue;
    bool ready = (e.wait == WaitKind::NextFrame) || (e.wait == WaitKind::ScaledSeconds && time >= e.wakeAt) ||
                 (e.wait == WaitKind::RealSeconds && realTime >= e.wakeAt);
    if (ready) Resume(i);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.handle && !e.stopped && !e.running && e.wait == WaitKind::EndOfFrame) Resume(i);
  }
}

void RoutineScheduler::ResumeFixedUpdate() {
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.handle && !e.stopped && !e.running && e.wait == WaitKind::FixedUpdate) Resume(i);
  }
}

void RoutineScheduler::Compact() {
  // Erasing shifts the entries, and Resume calls still on the stack hold indices into them.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace eng

#pragma once
// Keeps every running routine and resumes each at the step of the frame it waits for.
#include <cstdint>
#include <vector>

#include "eng/core/Routine.h"

namespace eng {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine to its first wait; returns its id (none when it ended at once).
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int CountFor(const Component& owner) const;
  size_t Count() const;

  // Resumes the routines whose wait is over. `time` and `realTime` are the clocks in seconds.
  void ResumeFrame(double time, double realTime);
  void ResumeEndOfFrame();
  void ResumeFixedUpdate();
  // Drops finished and stopped routines.
  void Compact();

  // The time base is needed when a routine starts a timed wait.
  void SetClocks(double time, double realTime) {
    time_ = time;
    realTime_ = realTime;
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    uint64_t waitFor = 0;
    bool stopped = false;
    bool running = false;
  };

  uint64_t Adopt(Component& owner, const Ref<Component>& ownerRef, Routine::Handle h);
  void Resume(size_t index);
  void Finish(size_t index);
  void AfterSuspend(size_t index);
  bool GuardAlive(const Entry& e) const;
  size_t IndexOf(uint64_t id) const;

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  double time_ = 0, realTime_ = 0;
  int depth_ = 0;
};

}  // namespace eng

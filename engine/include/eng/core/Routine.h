#pragma once
// Timed routines: C++20 coroutines that run across frames.
//
//   eng::Routine Door::Open() {
//     co_await eng::WaitForSeconds(0.5f);
//     co_await eng::NextFrame();
//     co_await Slide();            // runs another routine to its end
//   }
//   StartCoroutine(Open());
//
// A routine runs at once until its first wait when it is started. Each wait object only records
// what the routine waits for; the scheduler keeps the list, so waiting allocates nothing. A routine
// that is a member of a component (or whose first parameter is an engine object) stops by itself
// when that object dies, so a routine started on one component and touching another is safe.
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include "eng/core/Coroutine.h"

#include "eng/core/Object.h"

namespace eng {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, FixedUpdate, ScaledSeconds, RealSeconds, Routine, Child };

class Routine {
 public:
  struct promise_type {
    promise_type() = default;
    // Member coroutines receive their object as the first argument: keep a guard on it.
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&...) {
      using S = std::remove_cvref_t<Self>;
      if constexpr (std::is_base_of_v<Object, S>) {
        guard = self.LifeToken();
      } else if constexpr (std::is_pointer_v<S>) {
        if constexpr (std::is_base_of_v<Object, std::remove_pointer_t<S>>)
          if (self) guard = self->LifeToken();
      }
    }

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    WaitKind wait = WaitKind::None;
    float seconds = 0;
    uint64_t waitFor = 0;                      // id of the routine awaited
    co::coroutine_handle<promise_type> child;  // a nested routine handed to the scheduler
    std::shared_ptr<Object::Life> guard;
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // `co_await OtherRoutine();` runs the other routine on the same owner and waits for its end.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().wait = WaitKind::Child;
      parent.promise().child = child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle h_;
};

// The id of a started routine; zero means none. Awaiting it waits for that routine to end.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;

  bool await_ready() const noexcept { return id == 0; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Routine;
    h.promise().waitFor = id;
  }
  void await_resume() const noexcept {}
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = K; }
  void await_resume() const noexcept {}
};
template <WaitKind K>
struct TimedWait {
  float seconds;
  explicit TimedWait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = K;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until the next frame's routine step.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Waits until the end of the current frame (after rendering). Share one instance.
struct WaitForEndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};
// Waits until after the next physics step. Share one instance.
struct WaitForFixedUpdate : detail::SimpleWait<WaitKind::FixedUpdate> {};
// Waits a number of seconds of scaled game time.
struct WaitForSeconds : detail::TimedWait<WaitKind::ScaledSeconds> {
  using TimedWait::TimedWait;
};
// Waits a number of seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime : detail::TimedWait<WaitKind::RealSeconds> {
  using TimedWait::TimedWait;
};

}  // namespace eng

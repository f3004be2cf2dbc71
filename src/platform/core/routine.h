// Frame-stepped routines as C++20 coroutines.
//
//   Routine fade() { co_await NextFrame(); co_await Seconds(0.5); co_await RealSeconds(1); }
//   RoutineHandle h = component.startRoutine(fade());   // first step runs right here
//   co_await h;                                          // inside another routine: wait for it
//   co_await otherRoutine();                             // start and wait in one go
//
// A routine belongs to the component that started it and stops when that component (or its
// node) is destroyed. Write routines as member functions or take arguments by value: a
// lambda's captures do not live in the coroutine frame.
#pragma once

#include <coroutine>
#include <memory>

namespace cb {

class World;
struct RoutineState;

struct NextFrame {};
struct Seconds {
  constexpr explicit Seconds(double s) : seconds(s) {}
  double seconds;
};
struct RealSeconds {
  constexpr explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
};

// Weak handle to a running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool done() const;  // finished or stopped (or never started)
  void stop();

  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    enum class Kind { None, Frame, ScaledTime, RealTime, Other } kind = Kind::None;
    double until = 0;  // frame number or time
    std::weak_ptr<RoutineState> other;
  };

  // Suspends unless the wait is already over.
  struct Suspend {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    Suspend await_transform(NextFrame);
    Suspend await_transform(Seconds s);
    Suspend await_transform(RealSeconds s);
    Suspend await_transform(const RoutineHandle& h);  // waits until it is done
    Suspend await_transform(Routine&& nested);        // starts it now, then waits for it
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

}  // namespace cb

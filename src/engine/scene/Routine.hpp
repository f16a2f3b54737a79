// Frame routines: C++20 coroutines that the scene's frame loop advances.
//
//   Routine AnimateIntro() {
//     co_await next_frame();        // resume on the following frame
//     co_await wait_seconds(0.3f);  // resume on the first frame with at least 0.3 s of game time
//     co_await start(Other());      // start another routine and wait until it ends
//   }
//   RoutineHandle h = start_routine(AnimateIntro());  // runs the first step right here
//
// A routine belongs to a component: it stops when that component's scene object is deactivated
// or destroyed, or through its handle; stopping a routine also stops the one it is waiting for. An
// exception that escapes a step is logged as one line naming the scene object, and ends that
// routine only.
#pragma once

#include "engine/Coroutine.hpp"

#include <cstdint>
#include <exception>
#include <utility>

namespace shardsight::engine {

class RoutineScheduler;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine{co::coroutine_handle<promise_type>::from_promise(*this)};
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    RoutineState* state = nullptr;  // set by the scheduler before the first step
    std::exception_ptr error;
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

// Refers to a started routine; stale handles are harmless.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}

  void stop();
  bool running() const;
  explicit operator bool() const { return running(); }
  std::uint64_t id() const { return id_; }

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

struct StartAndWait {
  Routine child;
  // Runs the child's first step; goes on at once when that already ended it.
  bool await_suspend(Routine::Handle routine);
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

inline NextFrame next_frame() {
  return {};
}
inline WaitSeconds wait_seconds(float seconds) {
  return {seconds};
}
inline StartAndWait start(Routine child) {
  return {std::move(child)};
}

}  // namespace shardsight::engine

#pragma once
// Routines across frames as C++20 coroutines. A routine belongs to a component and stops when
// its object is deactivated or destroyed. Inside one:
//   co_await NextFrame();  co_await EndOfFrame();  co_await WaitSeconds(2);  (scaled time)
//   co_await WaitUntil([&] { return op.done(); });  co_await OtherRoutine();
// A wait resumes in a later frame than the one it began in, wherever it began (a start, an
// every-frame hook, a routine); only EndOfFrame resumes at the end of the frame it began in, when
// that end is still ahead.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace tales {

class Engine;

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    Engine* engine = nullptr;              // that runs it; set before it first runs

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resume {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          auto next = h.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resume{};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  std::coroutine_handle<promise_type> handle() const { return handle_; }

  // Awaiting a routine runs it to its end, in the same engine, before the awaiting one goes on.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    handle_.promise().engine = awaiting.promise().engine;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// What a suspended routine waits for; the engine's scheduler reads it.
enum class WaitKind { NextFrame, EndOfFrame, ScaledSeconds, Condition };

namespace detail {
// Records the suspension point and its wake condition in the routine the engine is running.
void SuspendRoutine(Engine* engine, std::coroutine_handle<> at, WaitKind kind, double seconds,
                    std::function<bool()> condition);
}  // namespace detail

struct RoutineWait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> at) {
    detail::SuspendRoutine(at.promise().engine, at, kind, seconds, std::move(condition));
  }
  void await_resume() const noexcept {}
};

inline RoutineWait NextFrame() {
  return {WaitKind::NextFrame, 0, {}};
}
inline RoutineWait EndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
inline RoutineWait WaitSeconds(double scaledSeconds) {
  return {WaitKind::ScaledSeconds, scaledSeconds, {}};
}
// Checked once per frame, from the next frame on.
inline RoutineWait WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Condition, 0, std::move(condition)};
}

}  // namespace tales

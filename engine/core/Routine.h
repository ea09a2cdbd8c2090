#pragma once
// Sequenced routines as C++20 coroutines:
//
//   Routine Fade() {
//     co_await WaitSeconds{0.5f};      // scaled time: stands still at time scale 0
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return done; }};
//     co_await Blink();                // a nested routine, run to its end
//   }
//   startRoutine(Fade());
//
// A routine belongs to the component that started it and is dropped, with
// every routine it is waiting for, when that component's object is removed.
//
// What a routine may keep: its parameters are copied into its frame (pass
// values; a reference parameter is not copied), and a member coroutine reads
// the component through `this`. A coroutine lambda's captures are not in the
// frame: they live in the lambda object. So hand the lambda itself to
// startRoutine, which keeps it until the routine ends,
//   startRoutine([this, n]() -> Routine { co_await NextFrame{}; use(n); });
// and never call a temporary lambda to make the routine
// (`startRoutine([..]() -> Routine {..}())` reads dead captures), nor capture
// by reference anything that ends before the routine does.

#include <coroutine>
#include <functional>
#include <utility>

namespace tb {

class Routine;

namespace detail {
enum class WaitKind { None, Seconds, Frame, Until };
struct RoutineChain;  // the runner's record of one started routine
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Handle parent;
    detail::RoutineChain* chain = nullptr;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it as a child: the parent resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace tb

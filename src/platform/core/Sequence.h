#pragma once
// Timed sequences: C++20 coroutines that wait game time or a frame between their steps.
//
//   Sequence Blink() {
//     co_await Wait(0.5f);   // seconds of game time; stands still while the time scale is 0
//     co_await NextFrame();
//     co_await Other();      // runs another sequence to its end
//   }
//   StartSequence(Blink());  // the first step runs at once, before this call returns
//
// A sequence belongs to the component that started it. It ends when that component's object is
// removed or deactivated; its frame is destroyed then, so locals are released by RAII.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/Handle.h"

namespace fc {

class Scheduler;
class Component;
struct SequenceState;

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;  // the sequence that awaits this one, if any

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Hands control back to the awaiting sequence, or marks a top-level sequence done.
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  ~Sequence();

  bool IsEmpty() const { return !handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it inside the awaiting one, to its end.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// Suspends for `seconds` of game time; resumes no earlier than the next frame.
struct Wait {
  // Spelled out for compilers without parenthesised aggregate initialisation (the browser's).
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Base of awaitables that finish on their own (a web request, say): the scheduler asks IsReady
// once a frame. Derived classes provide await_ready and await_resume.
class PolledWait {
 public:
  virtual ~PolledWait() = default;
  virtual bool IsReady() const = 0;
  void await_suspend(Sequence::Handle h) noexcept;
};

}  // namespace fc

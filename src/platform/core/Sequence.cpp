/*
 * Connects coroutines to the scheduler. Each wait stores the innermost coroutine and its wake
 * condition in the SequenceState shared by a whole chain of nested sequences, and the end of a
 * nested sequence passes control straight back to the one awaiting it.
 */
#include "platform/core/Sequence.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

namespace fc {

// Returning the continuation resumes the awaiting sequence within the same scheduler step, with no
// frame lost. Only the outermost sequence marks the state done.
std::coroutine_handle<> Sequence::promise_type::Final::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.state) p.state->kind = SequenceState::WaitKind::Done;
  return std::noop_coroutine();
}

// The exception stops here, so a sequence awaiting the failed one continues as if it had ended
// normally.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("a timed sequence failed and was ended: {}", e.what());
  } catch (...) {
    LogError("a timed sequence failed and was ended");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The nested sequence must receive the shared state before it runs, because its first wait writes
// there. Returning its handle starts it immediately.
std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  auto& p = handle_.promise();
  p.state = awaiting.promise().state;
  p.continuation = awaiting;
  return handle_;
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
  SequenceState* s = h.promise().state;
  s->leaf = h;
  s->kind = SequenceState::WaitKind::Time;
  s->wakeTime = s->scheduler->Now() + seconds;
  s->wakeFrame = s->scheduler->Frame() + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceState* s = h.promise().state;
  s->leaf = h;
  s->kind = SequenceState::WaitKind::Frame;
  s->wakeFrame = s->scheduler->Frame() + 1;
}

// Only a pointer is kept, so the awaitable must outlive the wait; a temporary in the co_await
// expression does, as it lives in the suspended frame.
void PolledWait::await_suspend(Sequence::Handle h) noexcept {
  SequenceState* s = h.promise().state;
  s->leaf = h;
  s->kind = SequenceState::WaitKind::Polled;
  s->polled = this;
}

}  // namespace fc

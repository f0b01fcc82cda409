/*
 * Keeps running sequences and named timers in two lists and advances both against the clock given
 * by SetNow. Starting a sequence runs its first step at once; after that its awaitables record in
 * SequenceState what it waits for, and RunDue resumes it when IsDue agrees. Stopping and
 * cancelling may happen from inside a running step or handler, so they mark or destroy entries but
 * leave them in the lists, and the end of RunDue sweeps them out.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace fc {
namespace {
// Game time is a sum of frame times; a wait of 0.2 s must not miss its frame by a rounding error.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() { Clear(); }

// The state takes over the coroutine frame and is listed before the first step runs, so that step
// can already stop its own sequence. States are held by pointer, so s stays valid even if the step
// starts further sequences and the vector grows.
SequenceId Scheduler::Start(Component& owner, Sequence sequence) {
  if (sequence.IsEmpty()) return {};
  auto state = std::make_unique<SequenceState>();
  state->scheduler = this;
  state->owner = &owner;
  state->id = SequenceId{nextId_++};
  state->root = sequence.Release();
  state->root.promise().state = state.get();
  state->leaf = state->root;
  SequenceState& s = *state;
  sequences_.push_back(std::move(state));
  Resume(s);
  return s.id;
}

// A coroutine must not be destroyed while it runs. The resuming flag makes Stop and StopAllOf only
// mark it, and the destruction happens here once the step has suspended.
void Scheduler::Resume(SequenceState& s) {
  s.kind = SequenceState::WaitKind::Running;
  s.resuming = true;
  s.leaf.resume();
  s.resuming = false;
  if (s.cancelled) Destroy(s);
}

// Destroying the root frame also releases nested sequences, since each is owned by a Sequence
// object inside its awaiting frame.
void Scheduler::Destroy(SequenceState& s) {
  if (s.root) s.root.destroy();
  s.root = {};
  s.kind = SequenceState::WaitKind::Done;
}

void Scheduler::Stop(SequenceId id) {
  for (auto& s : sequences_) {
    if (s->id != id || s->kind == SequenceState::WaitKind::Done) continue;
    s->cancelled = true;
    if (!s->resuming) Destroy(*s);
  }
}

void Scheduler::StopAllOf(const Component& owner) {
  for (auto& s : sequences_) {
    if (s->owner != &owner || !s->root) continue;
    s->cancelled = true;
    if (!s->resuming) Destroy(*s);
  }
}

size_t Scheduler::RunningCount() const {
  return std::count_if(sequences_.begin(), sequences_.end(),
                       [](const auto& s) { return s->kind != SequenceState::WaitKind::Done; });
}

void Scheduler::AddTimer(Component& owner, std::string name, double delay, double interval) {
  timers_.push_back({&owner, std::move(name), now_ + delay, interval});
}

// Entries are only marked, because a timer's handler may call this while RunDue is walking the
// list.
void Scheduler::CancelTimersOf(const Component& owner) {
  for (auto& t : timers_)
    if (t.owner == &owner) t.cancelled = true;
}

// A timed wait needs both conditions: Wait(0) begun in frame 10 has its time reached at once but
// still resumes no earlier than frame 11.
bool Scheduler::IsDue(const SequenceState& s) const {
  switch (s.kind) {
    case SequenceState::WaitKind::Time: return frame_ >= s.wakeFrame && now_ + kTimeEpsilon >= s.wakeTime;
    case SequenceState::WaitKind::Frame: return frame_ >= s.wakeFrame;
    case SequenceState::WaitKind::Polled: return s.polled->IsReady();
    default: return false;
  }
}

void Scheduler::RunDue() {
  // Timers and sequences added while these loops run wait for the next frame.
  const size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    if (timers_[i].cancelled || now_ + kTimeEpsilon < timers_[i].due) continue;
    Component* owner = timers_[i].owner;
    // Owner and name are copied because the handler may add timers and so move the vector's
    // elements.
    const std::string name = timers_[i].name;
    // Rescheduling comes before the call, so a cancel made by the handler holds. Counting from the
    // due time avoids drift: due 1.0, interval 0.5, now 1.01 gives 1.5. If now is 3.0, the next
    // due time is just past 3.0, so missed firings are not replayed one by one.
    if (timers_[i].interval < 0)
      timers_[i].cancelled = true;
    else
      timers_[i].due = std::max(timers_[i].due + timers_[i].interval, now_ + kTimeEpsilon);
    if (auto* handler = owner->Messages().Find(name))
      (*handler)(*owner, MessageArg{});
    else
      LogOnce(LogLevel::Warning, fmt::format("{} has no operation named \"{}\" for its timer",
                                             owner->ClassName(), name));
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });

  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceState& s = *sequences_[i];
    if (!s.cancelled && IsDue(s)) Resume(s);
  }
  Compact();
}

// A sequence that ran to its end still has a frame suspended at its final point. The handle does
// not own it, so it is destroyed before the state is erased.
void Scheduler::Compact() {
  for (auto& s : sequences_)
    if (s->kind == SequenceState::WaitKind::Done && s->root) Destroy(*s);
  std::erase_if(sequences_, [](const auto& s) { return s->kind == SequenceState::WaitKind::Done; });
}

void Scheduler::Clear() {
  for (auto& s : sequences_) Destroy(*s);
  sequences_.clear();
  timers_.clear();
}

}  // namespace fc

#pragma once
// Runs timed sequences and by-name timers. Both resume once a frame, after the per-frame
// callbacks, against the game clock.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace fc {

struct SequenceState {
  enum class WaitKind { Running, Time, Frame, Polled, Done };
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;
  SequenceId id;
  Sequence::Handle root;
  std::coroutine_handle<> leaf;  // the innermost sequence to resume
  WaitKind kind = WaitKind::Running;
  double wakeTime = 0;
  uint64_t wakeFrame = 0;
  const PolledWait* polled = nullptr;
  bool resuming = false;   // its step is running right now
  bool cancelled = false;  // stopped; destroyed as soon as its running step suspends
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The clock that waits count against; set by the engine each frame.
  void SetNow(double gameTime, uint64_t frame) {
    now_ = gameTime;
    frame_ = frame;
  }
  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }

  SequenceId Start(Component& owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAllOf(const Component& owner);
  size_t RunningCount() const;

  void AddTimer(Component& owner, std::string name, double delay, double interval);
  void CancelTimersOf(const Component& owner);

  // Fires due timers, then resumes the sequences whose wait is over.
  void RunDue();
  // Ends everything (the engine is shutting down).
  void Clear();

 private:
  struct Timer {
    Component* owner;
    std::string name;
    double due;
    double interval;  // < 0: once
    bool cancelled = false;
  };
  void Resume(SequenceState& s);
  void Destroy(SequenceState& s);
  void Compact();
  bool IsDue(const SequenceState& s) const;

  double now_ = 0;
  uint64_t frame_ = 0;
  uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::vector<Timer> timers_;
};

}  // namespace fc

#pragma once
// The worker threads that play submitted replays back. The queue itself is the store's pending
// runs, so it outlives the process: a worker leases the oldest pending run, plays it and marks
// it accepted or refused; a run whose player died with the server is pending still and is
// played again once its lease ends (at once, for a server alone on its database).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/LeaderboardStore.h"
#include "server/ReplayVerifier.h"

namespace fc::server {

class VerificationQueue {
 public:
  // Told of each verdict after the store has it (tests and the log listen).
  using Listener = std::function<void(int64_t runId, const Verdict&)>;

  VerificationQueue(LeaderboardStore& store, ReplayVerifier verifier, int workers, std::chrono::seconds lease);
  ~VerificationQueue();
  VerificationQueue(const VerificationQueue&) = delete;
  VerificationQueue& operator=(const VerificationQueue&) = delete;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void Start();
  // A run was added: a waiting worker looks at once rather than at its next round.
  void Wake();
  // Lets each worker end the replay it plays, then joins them.
  void Stop();

 private:
  void Work();
  bool PlayOne();

  LeaderboardStore& store_;
  const ReplayVerifier verifier_;
  const int workerCount_;
  const std::chrono::seconds lease_;
  Listener listener_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t wakes_ = 0;
  std::atomic<bool> stopping_ = false;
};

}  // namespace fc::server

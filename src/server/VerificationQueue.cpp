/*
 * Runs worker threads that claim pending runs from the store, have the verifier play them back and
 * write the verdict to the store. Start launches the threads, Wake cuts an idle wait short and
 * Stop joins them, as the destructor also does. The workers share the wake counter under the
 * mutex. They read the listener without a lock, so it has to be set before Start.
 */
#include "server/VerificationQueue.h"

#include <cstdio>

#include "server/WallClock.h"

namespace fc::server {
namespace {
// Other servers on the same database add runs too, and leases end: a worker with nothing to do
// looks again this often.
constexpr auto kIdleRound = std::chrono::milliseconds(500);
}  // namespace

VerificationQueue::VerificationQueue(LeaderboardStore& store, ReplayVerifier verifier, int workers,
                                     std::chrono::seconds lease)
    : store_(store), verifier_(std::move(verifier)), workerCount_(workers), lease_(lease) {}

VerificationQueue::~VerificationQueue() { Stop(); }

void VerificationQueue::Start() {
  for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { Work(); });
}

void VerificationQueue::Wake() {
  {
    const std::lock_guard lock(mutex_);
    ++wakes_;
  }
  wake_.notify_one();
}

void VerificationQueue::Stop() {
  stopping_ = true;
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  workers_.clear();
}

void VerificationQueue::Work() {
  while (!stopping_) {
    uint64_t seen;
    {
      const std::lock_guard lock(mutex_);
      // Read before the claim: if Wake raises the count from 4 to 5 while PlayOne finds nothing,
      // the wait below sees 5 != 4 and returns at once.
      seen = wakes_;
    }
    bool played = false;
    try {
      played = PlayOne();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "flapclimb-server: verification: %s\n", e.what());
    }
    if (played) continue;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kIdleRound, [&] { return stopping_ || wakes_ != seen; });
  }
}

bool VerificationQueue::PlayOne() {
  const int64_t now = WallSeconds();
  const std::optional<PendingRun> run = store_.ClaimPending(now, now + lease_.count());
  if (!run) return false;
  const Verdict verdict = verifier_.Verify(run->replay, run->claimedScore);
  switch (verdict.kind) {
    case Verdict::Kind::Accepted:
      store_.Accept(run->id, verdict.score, verdict.ghost);
      break;
    case Verdict::Kind::Refused:
      store_.Refuse(run->id, verdict.reason);
      break;
    case Verdict::Kind::Failed:
      // It stays pending and is played again when its lease ends.
      std::fprintf(stderr, "flapclimb-server: run %lld is not verified yet: %s\n", static_cast<long long>(run->id),
                   verdict.reason.c_str());
      break;
  }
  if (listener_) listener_(run->id, verdict);
  // A failed run counts as not played, so the worker idles for up to 500 ms instead of claiming
  // again at once.
  return verdict.kind != Verdict::Kind::Failed;
}

}  // namespace fc::server

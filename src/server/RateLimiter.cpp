/*
 * Refills buckets on demand instead of on a timer: each call works out the tokens earned since the
 * bucket was last touched. Both public methods hold the mutex throughout, as the private helpers
 * take no lock.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace fc::server {

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& key, Clock::time_point now) {
  const auto [found, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = found->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    b.at = now;
  }
  return b;
}

void RateLimiter::ForgetIdle(Clock::time_point now) {
  const auto fullAfter = std::chrono::duration<double>(burst_ / perSecond_);
  if (now - lastSweep_ < fullAfter) return;
  lastSweep_ = now;
  // A bucket untouched this long would be full even from zero, so dropping it changes no answer.
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.at >= fullAfter; });
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  ForgetIdle(now);
  Bucket& b = Refilled(key, now);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

double RateLimiter::RetryAfter(const std::string& key, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  const Bucket& b = Refilled(key, now);
  // With 0.5 tokens and 2 per second, the wait is 0.25 s.
  return b.tokens >= 1 ? 0 : (1 - b.tokens) / perSecond_;
}

}  // namespace fc::server

#pragma once
// A token bucket per key (a player's token hash, a client's address): `burst` requests at once,
// then one each `1 / perSecond` seconds. Keys that have been idle long enough to be full again
// are forgotten, so that the table stays small under many addresses.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fc::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // True, and one request counted, when `key` may make another request now.
  bool Allow(const std::string& key, Clock::time_point now = Clock::now());
  // Seconds until `key` may make one again (0 when it may now).
  double RetryAfter(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point at;
  };
  Bucket& Refilled(const std::string& key, Clock::time_point now);
  void ForgetIdle(Clock::time_point now);

  double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace fc::server

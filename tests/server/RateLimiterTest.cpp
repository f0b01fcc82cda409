#include <gtest/gtest.h>

#include "server/RateLimiter.h"

namespace fc::server {
namespace {
using namespace std::chrono_literals;

TEST(RateLimiterTest, ABurstThenOneRequestPerIntervalForEachKey) {
  RateLimiter limiter(2, 3);  // two a second, three at once
  const auto t0 = RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0)) << "another key has a bucket of its own";
  EXPECT_NEAR(limiter.RetryAfter("a", t0), 0.5, 1e-6);
  EXPECT_FALSE(limiter.Allow("a", t0 + 400ms));
  EXPECT_TRUE(limiter.Allow("a", t0 + 500ms));
  EXPECT_FALSE(limiter.Allow("a", t0 + 500ms));
  // Idle long enough, a key is full again (and forgotten meanwhile).
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0 + 10s));
  EXPECT_FALSE(limiter.Allow("a", t0 + 10s));
}

}  // namespace
}  // namespace fc::server

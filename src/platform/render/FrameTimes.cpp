/*
 * Pairs a Begin with the End after it to collect durations in ticks, and counts begins separately
 * for the rate; Take turns both into a summary and starts afresh.
 */
#include "platform/render/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace fc {

void FrameTimes::Begin(uint64_t now) {
  begun_ = now;
  if (begunCount_++ == 0) firstBegun_ = now;
  lastBegun_ = now;
}

void FrameTimes::End(uint64_t now) {
  if (begun_ == 0) return;
  // Past the cap durations are dropped, but Begin still counts, so hz covers those frames too.
  if (took_.size() < kMostFrames) took_.push_back(now - begun_);
  begun_ = 0;
}

FrameSummary FrameTimes::Take() {
  FrameSummary s;
  s.frames = took_.size();
  const double msPerTick = 1e3 / static_cast<double>(ticksPerSecond_);
  if (!took_.empty()) {
    std::sort(took_.begin(), took_.end());
    // The nearest-rank percentile: a p99 of 100 frames is the 99th slowest but one.
    const auto rank = [&](double p) {
      // For 5 frames the median is ceil(2.5) = 3, hence index 2.
      const size_t at = static_cast<size_t>(std::ceil(p * static_cast<double>(took_.size())));
      return static_cast<double>(took_[std::clamp<size_t>(at, 1, took_.size()) - 1]) * msPerTick;
    };
    s.medianMs = rank(0.5);
    s.p99Ms = rank(0.99);
    s.maxMs = static_cast<double>(took_.back()) * msPerTick;
  }
  // 61 begins bound 60 intervals: over one second, 60 Hz.
  if (begunCount_ >= 2 && lastBegun_ > firstBegun_)
    s.hz = static_cast<double>(begunCount_ - 1) / (static_cast<double>(lastBegun_ - firstBegun_) / static_cast<double>(ticksPerSecond_));
  took_.clear();
  begunCount_ = 0;
  // A frame under way counts in the next summary.
  if (begun_ != 0) {
    // Its begin ended the last interval and now opens the next, so none is lost between summaries.
    begunCount_ = 1;
    firstBegun_ = lastBegun_ = begun_;
  }
  return s;
}

}  // namespace fc

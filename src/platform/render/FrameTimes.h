#pragma once
// How long the game's frames take, from the poll of events to the present, and how often they
// begin: what a player feels as smoothness, read by the automation's "frames".
#include <cstdint>
#include <vector>

namespace fc {

struct FrameSummary {
  size_t frames = 0;
  double medianMs = 0, p99Ms = 0, maxMs = 0;  // the time each frame took
  double hz = 0;                              // frames begun a second; 0 with fewer than two
};

class FrameTimes {
 public:
  // Times in ticks of SDL's performance counter, `ticksPerSecond` of them a second.
  explicit FrameTimes(uint64_t ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}
  void Begin(uint64_t now);
  void End(uint64_t now);
  // The frames ended since the last call, then forgets them.
  FrameSummary Take();

 private:
  static constexpr size_t kMostFrames = 216000;  // an hour at 60 Hz; later frames are not kept

  uint64_t ticksPerSecond_;
  uint64_t begun_ = 0;  // 0: no frame under way
  uint64_t firstBegun_ = 0, lastBegun_ = 0;
  size_t begunCount_ = 0;
  std::vector<uint64_t> took_;
};

}  // namespace fc

#pragma once
// How long the window's loop rests after each frame, so that the game sleeps when it can: to
// the frame cap while the picture moves, and while it stands still until an event comes or the
// next idle frame is due (idle frames keep the game's clock running, five frames of 1/60 s at a
// time, at little cost).
#include <chrono>

namespace fc {

struct FramePacing {
  double frameCapHz = 60;  // most frames a second; 0: no rest at all (headless runs)
  bool vsync = true;       // the display's own wait paces the frames too
};

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kIdleFramesPerSecond = 12;

  explicit FramePacer(FramePacing pacing) : pacing_(pacing) {}

  // After a frame that began at `start`.
  void Rest(Clock::time_point start, bool pictureStill) const;

 private:
  FramePacing pacing_;
};

}  // namespace fc

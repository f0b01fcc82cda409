#pragma once
// How long the window's loop rests after each frame, so that the game sleeps when it can: to
// the frame cap while the picture moves, and while it stands still until an event comes or the
// next idle frame is due (idle frames keep the game's clock running, five frames of 1/60 s at a
// time, at little cost).
#include <chrono>

namespace fc {

struct FramePacing {
  double frameCapHz = 60;  // most frames a second; 0: no rest at all (headless runs)
};

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kIdleFramesPerSecond = 12;

  explicit FramePacer(FramePacing pacing);

  // After a frame that began at `start`.
  void Rest(Clock::time_point start, bool pictureStill);

 private:
  FramePacing pacing_;
  Clock::duration period_{};
  // When the next frame is due. Frames are due a period apart from one another, not a period
  // after each one began, so that the time a frame takes to begin is not added to every frame.
  Clock::time_point due_{};
};

}  // namespace fc

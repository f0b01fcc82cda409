#pragma once
// The frame-rate overlay: a small text in the top-left corner, smoothed over the last frames of
// real time. --fps shows it from the start; F3 toggles it.
#include <cstdint>

namespace fc {

class Renderer;

class FpsOverlay {
 public:
  bool shown = false;

  // Called once a frame with the performance counter's reading.
  void Tick(uint64_t counter, uint64_t frequency);
  double SmoothedFrameSeconds() const { return smoothed_; }
  void Draw(Renderer& renderer) const;

 private:
  uint64_t last_ = 0;
  double smoothed_ = 1.0 / 60.0;
};

}  // namespace fc

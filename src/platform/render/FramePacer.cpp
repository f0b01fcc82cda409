#include "platform/render/FramePacer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

namespace fc {

void FramePacer::Rest(Clock::time_point start, bool pictureStill) const {
  if (pacing_.frameCapHz <= 0) return;
  using Seconds = std::chrono::duration<double>;
  // With vsync the display waits too: resting the whole period on top of it would miss a refresh.
  const double busy = pacing_.vsync ? 0.9 : 1.0;
  const auto capEnd = start + std::chrono::duration_cast<Clock::duration>(Seconds(busy / pacing_.frameCapHz));
  std::this_thread::sleep_until(capEnd);
  if (!pictureStill) return;
  const auto idleEnd = start + std::chrono::duration_cast<Clock::duration>(Seconds(1 / kIdleFramesPerSecond));
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleEnd - Clock::now()).count();
  // Waits without taking the event: the next frame's poll handles it.
  if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
}

}  // namespace fc

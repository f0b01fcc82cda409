#include "platform/render/FramePacer.h"

#include <SDL2/SDL.h>

#include <thread>

namespace fc {

FramePacer::FramePacer(FramePacing pacing) : pacing_(pacing) {
  if (pacing_.frameCapHz > 0)
    period_ = std::chrono::round<Clock::duration>(std::chrono::duration<double>(1 / pacing_.frameCapHz));
}

void FramePacer::Rest(Clock::time_point start, bool pictureStill) {
  if (pacing_.frameCapHz <= 0) return;
  // A frame that began more than a period late (a hitch, an idle wait) starts the count afresh:
  // catching up would rush the frames after it.
  due_ = start - due_ > period_ ? start + period_ : due_ + period_;
  // With vsync the display's own wait may already have taken the frame past its due time; then
  // there is nothing left to rest.
  std::this_thread::sleep_until(due_);
  if (!pictureStill) return;
  const auto idleEnd = start + std::chrono::round<Clock::duration>(std::chrono::duration<double>(1 / kIdleFramesPerSecond));
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleEnd - Clock::now()).count();
  // Waits without taking the event: the next frame's poll handles it.
  if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
}

}  // namespace fc

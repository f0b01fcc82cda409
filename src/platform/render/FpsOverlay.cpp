/*
 * Averages the time between frames and draws it as frames per second and milliseconds on a dark
 * box. Tick feeds smoothed_, which Draw only reads, and the layout scales with the target's
 * height.
 */
#include "platform/render/FpsOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace fc {

void FpsOverlay::Tick(uint64_t counter, uint64_t frequency) {
  // The first call has no earlier reading and only stores the counter.
  if (last_ != 0 && frequency > 0) {
    const double seconds = static_cast<double>(counter - last_) / static_cast<double>(frequency);
    // Each frame moves the average a tenth of the way. The clamp limits a long stall: from 1/60 s,
    // it lifts the average to about 0.115 s at most.
    smoothed_ += (std::clamp(seconds, 0.0, 1.0) - smoothed_) * 0.1;
  }
  last_ = counter;
}

void FpsOverlay::Draw(Renderer& renderer) const {
  const double frame = std::max(smoothed_, 1e-6);
  const float k = static_cast<float>(renderer.TargetHeight()) / Renderer::kReferenceHeight;
  TextStyle style;
  style.pixelSize = std::max(8, static_cast<int>(std::lround(22 * k)));
  const Texture* t = renderer.Texts().Get(fmt::format("{:.0f} fps  {:.1f} ms", 1.0 / frame, frame * 1000.0), style);
  if (!t) return;
  const float pad = 6 * k, w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  renderer.FillRect({0, 0, w + 4 * pad, h + 2 * pad}, {0, 0, 0, 0.55f});
  // The quad is placed by its centre, with two pads left and right of the text and one above and
  // below.
  renderer.DrawQuad(*t, {2 * pad + w * 0.5f, pad + h * 0.5f}, {w, 0}, {0, -h}, {1, 1, 0.6f, 1});
}

}  // namespace fc

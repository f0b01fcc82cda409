/*
 * Picks buttons for keyboard and gamepad focus purely from their rectangles, keeping no state
 * between calls.
 */
#include "platform/ui/FocusNavigation.h"

#include <cmath>
#include <limits>

namespace fc {
namespace {
Vec2 Centre(const PixelRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
}  // namespace

size_t FirstFocus(std::span<const PixelRect> buttons) {
  size_t best = 0;
  // A strict comparison, so among equal areas the earliest button wins.
  for (size_t i = 1; i < buttons.size(); ++i)
    if (buttons[i].w * buttons[i].h > buttons[best].w * buttons[best].h) best = i;
  return best;
}

size_t NextFocus(std::span<const PixelRect> buttons, size_t from, Vec2 direction) {
  const Vec2 origin = Centre(buttons[from]);
  size_t best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Vec2 c = Centre(buttons[i]);
    const Vec2 offset{c.x - origin.x, c.y - origin.y};
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    if (i == from || ahead <= 0) continue;
    // For a unit direction this is the distance off its axis. Pressing right, a button at offset
    // (100, 0) scores 100 and one at (40, 40) scores 40 + 2 * 40 = 120, so the first is taken.
    const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
    if (const float score = ahead + 2 * sideways; score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

}  // namespace fc

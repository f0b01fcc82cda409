#pragma once
// Where a label's letters are on the screen, found as a player's eye would: the label is drawn
// once more in a far colour, and the pixels that change fully are its glyphs. Whatever else is
// drawn (a rim, a backing, the world) does not change.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/WholeGame.h"

namespace fc::test {

struct Glyphs {
  int width = 0;            // of the frame
  std::vector<int> pixels;  // indices into the frame, row by row
  // How much each pixel of the frame changed with the label's colour: 1 where a glyph covers it.
  std::vector<float> change;

  PixelRect Bounds() const {
    if (pixels.empty()) return {};
    int x0 = width, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (const int i : pixels) {
      x0 = std::min(x0, i % width), x1 = std::max(x1, i % width);
      y0 = std::min(y0, i / width), y1 = std::max(y1, i / width);
    }
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
};

// `drawn` is the frame as it is now.
inline Glyphs LocateGlyphs(WholeGame& game, UiText& label, const Pixels& drawn) {
  const Color kept = label.color;
  const Color far{kept.r < 0.5f ? 1.0f : 0.0f, kept.g < 0.5f ? 1.0f : 0.0f, kept.b < 0.5f ? 1.0f : 0.0f, kept.a};
  label.color = far;
  const Pixels moved = game.Frame();
  label.color = kept;
  const float reach =
      std::max({std::abs(far.r - kept.r), std::abs(far.g - kept.g), std::abs(far.b - kept.b)}) * kept.a * 255;
  Glyphs g;
  g.width = drawn.width;
  const int n = drawn.width * drawn.height;
  g.change.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c)
      g.change[i] = std::max(g.change[i], std::abs(drawn.rgba[i * 4 + c] - moved.rgba[i * 4 + c]) / reach);
    if (g.change[i] >= 0.9f) g.pixels.push_back(i);
  }
  return g;
}

}  // namespace fc::test

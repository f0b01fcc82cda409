/*
 * Scans the alpha of a picture in horizontal bands one cell high and turns each band's runs of
 * showing cells into rectangles. A run with the same left edge and width as one in the band above
 * extends that rectangle instead of starting another. lastBand and band hold indices into rects,
 * which stay good while the vector grows.
 */
#include "platform/render/ContentRects.h"

#include <algorithm>

namespace fc {
namespace {

constexpr int kBridgedCells = 3;

}  // namespace

std::vector<SDL_Rect> ContentRects(SDL_Surface& surface, int cell) {
  std::vector<SDL_Rect> rects;
  if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0 || cell <= 0) return rects;
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return rects;
  const Uint32 amask = surface.format->Amask;
  // Rounded up, so a partial last column counts: width 100 with cell 16 gives 7 columns, and the
  // last rectangle is trimmed from 112 to 100 below.
  const int columns = (surface.w + cell - 1) / cell;
  std::vector<bool> shows(static_cast<size_t>(columns));
  std::vector<size_t> lastBand;  // rectangles that end where the current band begins
  for (int top = 0; top < surface.h; top += cell) {
    const int bottom = std::min(top + cell, surface.h);
    std::fill(shows.begin(), shows.end(), false);
    for (int y = top; y < bottom; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch);
      for (int x = 0; x < surface.w; ++x)
        if (row[x] & amask) shows[static_cast<size_t>(x / cell)] = true;
    }
    std::vector<size_t> band;
    for (int c = 0; c < columns;) {
      if (!shows[static_cast<size_t>(c)]) {
        ++c;
        continue;
      }
      // After the loop below, c is one past the last showing cell, so trailing clear cells stay
      // out. With cells 0 and 4 showing, the gap of three is bridged into one run; with 0 and 5
      // showing there are two runs.
      const int first = c;
      // A short gap is copied with its run: a few clear pixels cost less than another copy.
      for (int end = c; end < columns && end - c <= kBridgedCells;) {
        if (shows[static_cast<size_t>(end)]) c = end + 1;
        ++end;
      }
      const int x = first * cell, w = std::min(c * cell, surface.w) - x;
      const auto above = std::find_if(lastBand.begin(), lastBand.end(), [&](size_t i) {
        return rects[i].x == x && rects[i].w == w;
      });
      if (above != lastBand.end()) {
        rects[*above].h = bottom - rects[*above].y;
        band.push_back(*above);
      } else {
        band.push_back(rects.size());
        rects.push_back({x, top, w, bottom - top});
      }
    }
    // A clear band leaves this empty, so no rectangle grows across it.
    lastBand = std::move(band);
  }
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return rects;
}

}  // namespace fc

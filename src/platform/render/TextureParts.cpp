#include "platform/render/TextureParts.h"

#include <algorithm>

namespace fc {
namespace {
// Shorter runs of rows are not worth a band of their own: a short opaque run is blended with
// its neighbours, a short gap is blended across.
constexpr int kMinRows = 8;
constexpr size_t kMaxBands = 8;
// A gap of this many clear cells is copied with its run: a few clear pixels cost less than
// another copy.
constexpr int kBridgedCells = 3;
constexpr int kCell = 8;
// What drawing costs the software renderer, in blended pixels: a copied one, and a draw's own
// work (clipping, choosing a blitter) whatever its size.
constexpr double kCopiedPixel = 0.2;
constexpr double kDraw = 500;

const Uint32* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}

bool Readable(SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 && s->format->Amask != 0 && !(SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0);
}

void Done(SDL_Surface* s) {
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

enum class Rows { Empty, Opaque, Mixed };

struct Run {
  Rows kind;
  int y, height;
  int x0, x1;  // the columns holding anything, [x0, x1); x0 >= x1 when none
};

std::vector<Run> RunsOf(const SDL_Surface* s) {
  std::vector<Run> runs;
  const Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = Row(s, y);
    int x0 = s->w, x1 = 0;
    bool opaque = true;
    for (int x = 0; x < s->w; ++x) {
      const Uint32 a = row[x] & amask;
      if (a != amask) opaque = false;
      if (a != 0) {
        x0 = std::min(x0, x);
        x1 = x + 1;
      }
    }
    const Rows kind = x1 == 0 ? Rows::Empty : opaque ? Rows::Opaque : Rows::Mixed;
    if (!runs.empty() && runs.back().kind == kind) {
      Run& r = runs.back();
      ++r.height;
      r.x0 = std::min(r.x0, x0);
      r.x1 = std::max(r.x1, x1);
    } else {
      runs.push_back({kind, y, 1, x0, x1});
    }
  }
  return runs;
}

bool OpaqueWithin(const SDL_Surface* s, const SDL_Rect& r) {
  const Uint32 amask = s->format->Amask;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Uint32* row = Row(s, y);
    for (int x = r.x; x < r.x + r.w; ++x)
      if ((row[x] & amask) != amask) return false;
  }
  return true;
}

double CostOf(const std::vector<TexturePart>& parts) {
  double cost = 0;
  for (const TexturePart& p : parts)
    cost += kDraw + static_cast<double>(p.rect.w) * p.rect.h * (p.opaque ? kCopiedPixel : 1);
  return cost;
}
}  // namespace

bool EveryPixelOpaque(SDL_Surface* s) {
  if (s->format->Amask == 0) return true;
  if (!Readable(s)) return false;
  const bool opaque = OpaqueWithin(s, {0, 0, s->w, s->h});
  Done(s);
  return opaque;
}

std::vector<TexturePart> PartsOf(SDL_Surface* s) {
  if (EveryPixelOpaque(s)) return {};
  std::vector<TexturePart> bands = BandsOf(s), cells = CellsOf(s, kCell);
  const double whole = kDraw + static_cast<double>(s->w) * s->h;
  const double byBands = bands.empty() ? whole : CostOf(bands), byCells = cells.empty() ? whole : CostOf(cells);
  if (whole <= byBands && whole <= byCells) return {};
  return byBands <= byCells ? bands : cells;
}

std::vector<TexturePart> BandsOf(SDL_Surface* s) {
  if (!Readable(s)) return {};
  std::vector<Run> runs = RunsOf(s);
  Done(s);
  for (size_t i = 0; i < runs.size(); ++i) {
    const bool inside = i > 0 && i + 1 < runs.size();
    if (runs[i].height < kMinRows && (runs[i].kind == Rows::Opaque || (runs[i].kind == Rows::Empty && inside)))
      runs[i].kind = Rows::Mixed;
  }
  std::vector<TexturePart> bands;
  bool mergeable = false;  // the last band is blended and may take the next run
  for (const Run& r : runs) {
    if (r.kind == Rows::Empty) {
      mergeable = false;
      continue;
    }
    const bool opaque = r.kind == Rows::Opaque;
    if (!opaque && mergeable) {
      SDL_Rect& b = bands.back().rect;
      const int x1 = std::max(b.x + b.w, r.x1);
      if (r.x0 < r.x1) b.x = std::min(b.x, r.x0);
      b.w = x1 - b.x;
      b.h = r.y + r.height - b.y;
      continue;
    }
    // A blended gap holds nothing: its columns come from the rows around it.
    const int x0 = r.x0 < r.x1 ? r.x0 : s->w, x1 = r.x0 < r.x1 ? r.x1 : 0;
    bands.push_back({{opaque ? 0 : x0, r.y, opaque ? s->w : x1 - x0, r.height}, opaque});
    mergeable = !opaque;
  }
  std::erase_if(bands, [](const TexturePart& b) { return b.rect.w <= 0; });  // a gap between opaque runs
  const bool whole = bands.size() == 1 && bands[0].rect.h == s->h && bands[0].rect.w == s->w;
  if (whole || bands.size() > kMaxBands) return {};
  return bands;
}

std::vector<TexturePart> CellsOf(SDL_Surface* s, int cell) {
  std::vector<TexturePart> rects;
  if (cell <= 0 || !Readable(s)) return rects;
  const Uint32 amask = s->format->Amask;
  const int columns = (s->w + cell - 1) / cell;
  std::vector<bool> shows(static_cast<size_t>(columns));
  std::vector<size_t> lastBand;  // rectangles that end where the current band begins
  for (int top = 0; top < s->h; top += cell) {
    const int bottom = std::min(top + cell, s->h);
    std::fill(shows.begin(), shows.end(), false);
    for (int y = top; y < bottom; ++y) {
      const Uint32* row = Row(s, y);
      for (int x = 0; x < s->w; ++x)
        if (row[x] & amask) shows[static_cast<size_t>(x / cell)] = true;
    }
    std::vector<size_t> band;
    for (int c = 0; c < columns;) {
      if (!shows[static_cast<size_t>(c)]) {
        ++c;
        continue;
      }
      const int first = c;
      for (int end = c; end < columns && end - c <= kBridgedCells;) {
        if (shows[static_cast<size_t>(end)]) c = end + 1;
        ++end;
      }
      const int x = first * cell, w = std::min(c * cell, s->w) - x;
      const auto above = std::find_if(lastBand.begin(), lastBand.end(), [&](size_t i) {
        return rects[i].rect.x == x && rects[i].rect.w == w;
      });
      if (above != lastBand.end()) {
        rects[*above].rect.h = bottom - rects[*above].rect.y;
        band.push_back(*above);
      } else {
        band.push_back(rects.size());
        rects.push_back({{x, top, w, bottom - top}, false});
      }
    }
    lastBand = std::move(band);
  }
  for (TexturePart& p : rects) p.opaque = OpaqueWithin(s, p.rect);
  Done(s);
  return rects;
}

}  // namespace fc

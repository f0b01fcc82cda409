#include "platform/render/TextureBands.h"

#include <algorithm>

namespace fc {
namespace {
// Shorter runs are not worth a draw of their own: a short opaque run is blended with its
// neighbours, a short gap is blended across.
constexpr int kMinRows = 8;
constexpr size_t kMaxBands = 8;

enum class Rows { Empty, Opaque, Mixed };

struct Run {
  Rows kind;
  int y, height;
  int x0, x1;  // the columns holding anything, [x0, x1); x0 >= x1 when none
};

std::vector<Run> RunsOf(SDL_Surface* s) {
  std::vector<Run> runs;
  const Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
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
}  // namespace

std::vector<TextureBand> BandsOf(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return {};
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
  std::vector<Run> runs = RunsOf(s);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  for (size_t i = 0; i < runs.size(); ++i) {
    const bool inside = i > 0 && i + 1 < runs.size();
    if (runs[i].height < kMinRows && (runs[i].kind == Rows::Opaque || (runs[i].kind == Rows::Empty && inside)))
      runs[i].kind = Rows::Mixed;
  }
  std::vector<TextureBand> bands;
  bool mergeable = false;  // the last band is blended and may take the next run
  for (const Run& r : runs) {
    if (r.kind == Rows::Empty) {
      mergeable = false;
      continue;
    }
    const bool opaque = r.kind == Rows::Opaque;
    if (!opaque && mergeable) {
      TextureBand& b = bands.back();
      const int x1 = std::max(b.x + b.width, r.x1);
      if (r.x0 < r.x1) b.x = std::min(b.x, r.x0);
      b.width = x1 - b.x;
      b.height = r.y + r.height - b.y;
      continue;
    }
    // A blended gap holds nothing: its columns come from the rows around it.
    const int x0 = r.x0 < r.x1 ? r.x0 : s->w, x1 = r.x0 < r.x1 ? r.x1 : 0;
    bands.push_back({r.y, r.height, opaque ? 0 : x0, opaque ? s->w : x1 - x0, opaque});
    mergeable = !opaque;
  }
  std::erase_if(bands, [](const TextureBand& b) { return b.width <= 0; });  // a gap between opaque runs
  const bool whole = bands.size() == 1 && bands[0].height == s->h && bands[0].width == s->w;
  if (whole || bands.size() > kMaxBands) return {};
  return bands;
}

}  // namespace fc

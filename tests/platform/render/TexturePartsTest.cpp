// The parts a texture is drawn from must hold every pixel that shows, once, and call opaque only
// pixels that are.
#include "platform/render/TextureParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fc {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using AlphaRule = std::function<int(int, int)>;

// Red, with the alpha of each pixel from a rule on (x, y).
SurfacePtr Surface(int w, int h, const AlphaRule& alpha, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Rect pixel{x, y, 1, 1};
      SDL_FillRect(s.get(), &pixel, SDL_MapRGBA(s->format, 255, 0, 0, static_cast<Uint8>(alpha(x, y))));
    }
  return s;
}

// Empty when every pixel that shows is in exactly one part and opaque parts hold only opaque
// pixels; else the first pixel that is not.
std::string Misfit(const std::vector<TexturePart>& parts, int w, int h, const AlphaRule& alpha) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int holders = 0;
      for (const TexturePart& p : parts) {
        if (x < p.rect.x || x >= p.rect.x + p.rect.w || y < p.rect.y || y >= p.rect.y + p.rect.h) continue;
        ++holders;
        if (p.opaque && alpha(x, y) != 255) return "copied but not opaque at " + std::to_string(x) + "," + std::to_string(y);
      }
      if (holders > 1 || (alpha(x, y) > 0 && holders != 1))
        return std::to_string(holders) + " parts hold " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

TEST(TexturePartsTest, BandsHoldEveryPixelThatShowsAndCopyOnlyOpaqueRows) {
  struct Case {
    const char* name;
    AlphaRule alpha;
    size_t bands;  // expected count; 0: drawn whole
  };
  const Case cases[] = {
      {"opaque", [](int, int) { return 255; }, 0},
      {"soft all over", [](int x, int y) { return 1 + (x + y) % 200; }, 0},
      {"empty top, solid bottom", [](int, int y) { return y < 30 ? 0 : 255; }, 1},
      {"a small blob in empty space", [](int x, int y) { return x > 40 && x < 55 && y > 20 && y < 30 ? 128 : 0; }, 1},
      {"soft top, solid bottom", [](int, int y) { return y < 40 ? 100 : 255; }, 2},
      {"solid, a short soft seam, solid", [](int, int y) { return y >= 50 && y < 53 ? 100 : 255; }, 3},
      {"a short solid run in soft rows", [](int, int y) { return y >= 50 && y < 54 ? 255 : 100; }, 0},
      {"soft, a short gap, soft", [](int x, int y) { return y >= 50 && y < 53 ? 0 : x < 70 ? 100 : 0; }, 1},
      {"solid, a short gap, solid", [](int, int y) { return y >= 50 && y < 53 ? 0 : 255; }, 2},
      {"ten solid stripes", [](int, int y) { return y % 10 < 8 ? 255 : 0; }, 0},
  };
  for (const Case& c : cases) {
    SurfacePtr s = Surface(100, 100, c.alpha);
    const std::vector<TexturePart> bands = BandsOf(s.get());
    EXPECT_EQ(bands.size(), c.bands) << c.name;
    if (!bands.empty()) {
      EXPECT_EQ(Misfit(bands, 100, 100, c.alpha), "") << c.name;
    }
  }
}

TEST(TexturePartsTest, CellsCoverEveryShownPixelOnceAndLeaveClearCellsOut) {
  // 70 x 50: a last column and row of cells narrower than the grid; a faint pixel counts too.
  const std::vector<std::pair<int, int>> shown = {{0, 0}, {15, 15}, {16, 0}, {69, 49}, {40, 20}, {3, 33}, {60, 34}};
  const AlphaRule alpha = [&](int x, int y) {
    if (x == 33 && y == 47) return 1;
    return std::find(shown.begin(), shown.end(), std::pair{x, y}) != shown.end() ? 255 : 0;
  };
  SurfacePtr s = Surface(70, 50, alpha);
  const std::vector<TexturePart> rects = CellsOf(s.get(), 16);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(Misfit(rects, 70, 50, alpha), "");
  auto anyIn = [&](int x0, int y0) {
    for (int y = y0; y < std::min(y0 + 16, 50); ++y)
      for (int x = x0; x < std::min(x0 + 16, 70); ++x)
        if (alpha(x, y)) return true;
    return false;
  };
  for (const TexturePart& p : rects) {
    const SDL_Rect& r = p.rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 70 && r.y + r.h <= 50) << "inside the picture";
    // Each band of cells a rectangle takes begins and ends with a cell that holds something.
    for (int cy = r.y; cy < r.y + r.h; cy += 16) {
      EXPECT_TRUE(anyIn(r.x, cy)) << "the clear cell at " << r.x << "," << cy << " begins a rectangle";
      EXPECT_TRUE(anyIn((r.x + r.w - 1) / 16 * 16, cy)) << "a clear cell ends the rectangle at " << r.x << "," << cy;
    }
  }
  EXPECT_TRUE(CellsOf(Surface(40, 40, [](int, int) { return 0; }).get(), 16).empty()) << "a clear picture";
  EXPECT_TRUE(CellsOf(Surface(40, 40, [](int, int) { return 255; }, SDL_PIXELFORMAT_RGB888).get(), 16).empty())
      << "no alpha channel: nothing to go by";
}

TEST(TexturePartsTest, AShortGapIsCopiedWithItsRunALongOneIsLeftOut) {
  // Two shown cells on one band, `gap` clear cells between them.
  for (auto [gap, parts] : {std::pair{1, 1}, {3, 1}, {4, 2}, {6, 2}}) {
    const int w = 8 * (gap + 2);
    SurfacePtr s = Surface(w, 8, [&](int x, int y) { return (x == 0 && y == 0) || (x == w - 8 && y == 7) ? 255 : 0; });
    EXPECT_EQ(CellsOf(s.get(), 8).size(), static_cast<size_t>(parts)) << "a gap of " << gap << " cells";
  }
}

TEST(TexturePartsTest, AFrameBecomesABandAtTheTopAndBottomAndTwoColumnsBetween) {
  SurfacePtr s = Surface(128, 96, [](int x, int y) { return x < 16 || x >= 112 || y < 16 || y >= 80 ? 255 : 0; });
  const std::vector<TexturePart> rects = CellsOf(s.get(), 16);
  ASSERT_EQ(rects.size(), 4u);
  auto has = [&](SDL_Rect want) {
    for (const TexturePart& p : rects)
      if (SDL_RectEquals(&p.rect, &want)) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0, 128, 16}));
  EXPECT_TRUE(has({0, 16, 16, 64}));
  EXPECT_TRUE(has({112, 16, 16, 64}));
  EXPECT_TRUE(has({0, 80, 128, 16}));
}

// A texture is cut the cheaper way: a sprite with a solid middle by rows, a frame with a clear
// middle by cells, a picture soft all over (or opaque) not at all.
TEST(TexturePartsTest, PartsAreTheCheaperCut) {
  const AlphaRule solidMiddle = [](int, int y) { return y < 20 || y >= 140 ? 100 : 255; };
  const AlphaRule frame = [](int x, int y) { return x < 16 || x >= 112 || y < 16 || y >= 80 ? 200 : 0; };
  struct Case {
    const char* name;
    int w, h;
    AlphaRule alpha;
    size_t parts;
    int opaqueParts;
  };
  const Case cases[] = {
      {"solid middle", 160, 160, solidMiddle, 3, 1},
      {"frame", 128, 96, frame, 4, 0},
      {"soft all over", 100, 100, [](int x, int y) { return 1 + (x + y) % 200; }, 0, 0},
      {"opaque", 100, 100, [](int, int) { return 255; }, 0, 0},
  };
  for (const Case& c : cases) {
    SurfacePtr s = Surface(c.w, c.h, c.alpha);
    const std::vector<TexturePart> parts = PartsOf(s.get());
    EXPECT_EQ(parts.size(), c.parts) << c.name;
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const TexturePart& p) { return p.opaque; }), c.opaqueParts)
        << c.name;
    if (!parts.empty()) {
      EXPECT_EQ(Misfit(parts, c.w, c.h, c.alpha), "") << c.name;
    }
  }
}

}  // namespace
}  // namespace fc

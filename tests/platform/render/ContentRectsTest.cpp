// The parts of a picture a screen filter is copied from: all it shows, little of what is clear.
#include "platform/render/ContentRects.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace fc {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A clear picture with the given pixels opaque red.
SurfacePtr Picture(int w, int h, const std::vector<std::pair<int, int>>& shown, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  for (auto [x, y] : shown) {
    const SDL_Rect pixel{x, y, 1, 1};
    SDL_FillRect(s.get(), &pixel, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  }
  return s;
}

bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

TEST(ContentRectsTest, CoverEveryShownPixelOnceAndLeaveClearCellsOut) {
  // 70 x 50: a last column and row of cells narrower than the grid; a faint pixel counts too.
  const std::vector<std::pair<int, int>> shown = {{0, 0}, {15, 15}, {16, 0}, {69, 49}, {40, 20}, {3, 33}, {60, 34}};
  SurfacePtr s = Picture(70, 50, shown);
  const SDL_Rect faint{33, 47, 1, 1};
  SDL_FillRect(s.get(), &faint, SDL_MapRGBA(s->format, 255, 255, 255, 1));
  const std::vector<SDL_Rect> rects = ContentRects(*s, 16);
  ASSERT_FALSE(rects.empty());
  auto covers = [&](int x, int y) {
    int n = 0;
    for (const SDL_Rect& r : rects) n += Inside(r, x, y);
    return n;
  };
  for (auto [x, y] : shown) EXPECT_EQ(covers(x, y), 1) << x << "," << y;
  EXPECT_EQ(covers(33, 47), 1) << "a nearly clear pixel still shows";
  auto anyIn = [&](int x0, int y0) {
    bool any = x0 <= 33 && 33 < x0 + 16 && y0 <= 47 && 47 < y0 + 16;
    for (auto [x, y] : shown) any = any || (x >= x0 && x < x0 + 16 && y >= y0 && y < y0 + 16);
    return any;
  };
  for (const SDL_Rect& r : rects) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 70 && r.y + r.h <= 50) << "inside the picture";
    // Each band of cells a rectangle takes begins and ends with a cell that holds something.
    for (int cy = r.y; cy < r.y + r.h; cy += 16) {
      EXPECT_TRUE(anyIn(r.x, cy)) << "the clear cell at " << r.x << "," << cy << " begins a rectangle";
      EXPECT_TRUE(anyIn((r.x + r.w - 1) / 16 * 16, cy)) << "a clear cell ends the rectangle at " << r.x << "," << cy;
    }
  }
  EXPECT_TRUE(ContentRects(*Picture(40, 40, {}), 16).empty()) << "a clear picture has nothing to draw";
  EXPECT_TRUE(ContentRects(*Picture(40, 40, {{5, 5}}, SDL_PIXELFORMAT_RGB888), 16).empty())
      << "no alpha channel: nothing to go by";
}

TEST(ContentRectsTest, AShortGapIsCopiedWithItsRunALongOneIsLeftOut) {
  // Two shown cells on one band, `gap` clear cells between them.
  for (auto [gap, parts] : {std::pair{1, 1}, {3, 1}, {4, 2}, {6, 2}}) {
    const std::vector<SDL_Rect> rects = ContentRects(*Picture(8 * (gap + 2), 8, {{0, 0}, {8 * (gap + 1), 7}}), 8);
    EXPECT_EQ(rects.size(), static_cast<size_t>(parts)) << "a gap of " << gap << " cells";
  }
}

TEST(ContentRectsTest, AFrameBecomesABandAtTheTopAndBottomAndTwoColumnsBetween) {
  std::vector<std::pair<int, int>> shown;
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 96; ++y)
      if (x < 16 || x >= 112 || y < 16 || y >= 80) shown.emplace_back(x, y);
  const std::vector<SDL_Rect> rects = ContentRects(*Picture(128, 96, shown), 16);
  ASSERT_EQ(rects.size(), 4u);
  auto has = [&](SDL_Rect want) {
    for (const SDL_Rect& r : rects)
      if (r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0, 128, 16}));
  EXPECT_TRUE(has({0, 16, 16, 64}));
  EXPECT_TRUE(has({112, 16, 16, 64}));
  EXPECT_TRUE(has({0, 80, 128, 16}));
}

}  // namespace
}  // namespace fc

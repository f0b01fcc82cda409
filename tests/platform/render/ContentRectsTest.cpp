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
  for (const SDL_Rect& r : rects) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 70 && r.y + r.h <= 50) << "inside the picture";
    // Every whole cell a rectangle takes holds something to draw.
    for (int cy = r.y; cy < r.y + r.h; cy += 16)
      for (int cx = r.x; cx < r.x + r.w; cx += 16) {
        bool any = cx <= 33 && 33 < cx + 16 && cy <= 47 && 47 < cy + 16;
        for (auto [x, y] : shown) any = any || (x >= cx && x < cx + 16 && y >= cy && y < cy + 16);
        EXPECT_TRUE(any) << "the clear cell at " << cx << "," << cy << " is drawn";
      }
  }
  EXPECT_TRUE(ContentRects(*Picture(40, 40, {}), 16).empty()) << "a clear picture has nothing to draw";
  EXPECT_TRUE(ContentRects(*Picture(40, 40, {{5, 5}}, SDL_PIXELFORMAT_RGB888), 16).empty())
      << "no alpha channel: nothing to go by";
}

TEST(ContentRectsTest, AFrameBecomesABandAtTheTopAndBottomAndTwoColumnsBetween) {
  std::vector<std::pair<int, int>> shown;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 96; ++y)
      if (x < 16 || x >= 48 || y < 16 || y >= 80) shown.emplace_back(x, y);
  const std::vector<SDL_Rect> rects = ContentRects(*Picture(64, 96, shown), 16);
  ASSERT_EQ(rects.size(), 4u);
  auto has = [&](SDL_Rect want) {
    for (const SDL_Rect& r : rects)
      if (r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0, 64, 16}));
  EXPECT_TRUE(has({0, 16, 16, 64}));
  EXPECT_TRUE(has({48, 16, 16, 64}));
  EXPECT_TRUE(has({0, 80, 64, 16}));
}

}  // namespace
}  // namespace fc

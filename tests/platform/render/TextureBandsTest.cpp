// A texture's bands must hold every pixel that shows, and call opaque only rows that are.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/TextureBands.h"

namespace fc {
namespace {

// Alpha of each pixel, from a rule on (x, y).
SDL_Surface* Surface(int w, int h, const std::function<int(int, int)>& alpha) {
  // The caller owns the returned surface and must free it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Pitch counts bytes and may exceed w * 4, so it is divided by 4 to step through Uint32 pixels.
  // The alpha goes in the top byte, as ARGB8888 wants: an alpha of 128 gives 0x80ff0000.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>(alpha(x, y)) << 24 | 0xff0000;
  return s;
}

TEST(TextureBandsTest, BandsHoldEveryPixelThatShowsAndCopyOnlyOpaqueRows) {
  struct Case {
    const char* name;
    std::function<int(int, int)> alpha;
    size_t bands;  // expected count; 0: drawn whole
  };
  // A split has to pay for itself. Three soft rows between solid ones give bands 0-49, 50-52 and
  // 53-99, yet four solid rows among soft ones, or ten stripes, leave the texture whole.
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
    SDL_Surface* s = Surface(100, 100, c.alpha);
    const std::vector<TextureBand> bands = BandsOf(s);
    EXPECT_EQ(bands.size(), c.bands) << c.name;
    // No bands means the texture is drawn whole, so there is nothing to check pixel by pixel.
    for (int y = 0; y < 100 && !bands.empty(); ++y)
      for (int x = 0; x < 100; ++x) {
        // A pixel that shows needs exactly one holder; a clear one may have one or none, since a
        // band can span clear pixels.
        int holders = 0;
        for (const TextureBand& b : bands) {
          if (x < b.x || x >= b.x + b.width || y < b.y || y >= b.y + b.height) continue;
          ++holders;
          if (b.opaque) {
            ASSERT_EQ(c.alpha(x, y), 255) << c.name << ": copied but not opaque at " << x << "," << y;
          }
        }
        if (c.alpha(x, y) > 0) {
          ASSERT_EQ(holders, 1) << c.name << ": pixel " << x << "," << y;
        }
        ASSERT_LE(holders, 1) << c.name << ": drawn twice at " << x << "," << y;
      }
    SDL_FreeSurface(s);
  }
}

}  // namespace
}  // namespace fc

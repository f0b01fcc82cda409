// Pictures beyond the game's bounds are refused before any decoder or rasteriser sees them:
// declared sizes too large, on a side or in all, SVGs too complex to rasterise in time, PNGs
// whose header declares more pixels than a picture may have.
#include "platform/render/PictureLimits.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/RasterCache.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

class PictureLimitsTest : public ::testing::Test {
 protected:
  PictureLimitsTest() : dir_(fs::temp_directory_path() / ("flapclimb-pictures-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~PictureLimitsTest() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the line-end bytes of a PNG signature as they are, and
    // truncation lets every case reuse one name.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }
  fs::path dir_;
};

// `root` becomes the attributes of the svg tag, so an empty one declares no size. The default body
// is one small square, which leaves the size as the only thing such a case varies.
std::string Svg(const std::string& root, const std::string& body = R"(<rect width="4" height="4" fill="#f00"/>)") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + root + ">" + body + "</svg>";
}

TEST_F(PictureLimitsTest, SvgsBeyondTheBoundsAreRefusedWithTheReason) {
  std::string segments = "M0 0", stops;
  for (int i = 0; i < 150000; ++i) segments += " L1 1";
  for (int i = 0; i < 1500; ++i) stops += R"(<stop offset="0.5" stop-color="#fff"/>)";
  // `reason` is a piece of the SDL error to look for, so a case passes only when refused for its
  // own cause: the path of 150,000 segments, about 750 kB, must fail as too complex and not for
  // its bytes.
  const struct {
    const char* what;
    std::string source;
    int width, height;  // asked; 0 x 0 is its own size
    const char* reason;  // empty: rasterised
  } cases[] = {
      {"its own size, at the bound", Svg(R"(width="16384" height="2")"), 0, 0, ""},
      {"its own size, a pixel past the side", Svg(R"(width="16385" height="2")"), 0, 0, "more than a picture"},
      {"its own size, 30000 square", Svg(R"(width="30000" height="30000")"), 0, 0, "more than a picture"},
      {"its own size, 1e5", Svg(R"(width="1e5" height="1e5")"), 0, 0, "more than a picture"},
      {"its own size in millimetres", Svg(R"(width="30000mm" height="10mm")"), 0, 0, "more than a picture"},
      {"its own size by a viewBox", Svg(R"(viewBox="0 0 1e5 10")"), 0, 0, "more than a picture"},
      {"no size at all", Svg(""), 0, 0, "neither in absolute units"},
      {"a size in percent", Svg(R"(width="100%" height="100%")"), 0, 0, "neither in absolute units"},
      {"asked past the side", Svg(R"(width="10" height="10")"), 16385, 4, "more than a picture"},
      {"asked 1e8 pixels", Svg(R"(width="10" height="10")"), 10000, 10000, "more than a picture"},
      {"a path of 150,000 segments", Svg(R"(width="10" height="10")", R"(<path d=")" + segments + R"("/>)"), 0, 0,
       "too complex"},
      {"a gradient of 1,500 stops",
       Svg(R"(width="10" height="10")", "<linearGradient id=\"g\">" + stops + "</linearGradient>"), 0, 0,
       "gradient stops"},
      {"larger than an SVG may be", Svg(R"(width="10" height="10")", std::string(kMaxSvgBytes, ' ')), 0, 0,
       "bytes"},
  };
  for (const auto& c : cases) {
    const std::string file = Write("art.svg", c.source);
    SDL_Surface* raster = RasterCache().Rasterise(file, c.width, c.height);
    // Copied at once, since the NaturalSize call below may replace SDL's message.
    const std::string error = SDL_GetError();
    EXPECT_EQ(raster != nullptr, std::string(c.reason).empty()) << c.what << ": " << error;
    if (raster) {
      EXPECT_LE(int64_t{raster->w} * raster->h, kMaxPicturePixels) << c.what;
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
      // Checked whether the art's own size was at fault, as with 16385 x 2, or only the size
      // asked, as with 10 x 10 art at 16385 x 4.
      const auto [w, h] = RasterCache().NaturalSize(file);
      EXPECT_EQ(PictureSizeRefusal(w, h), "") << c.what << ": its own size is no larger either";
    }
    SDL_FreeSurface(raster);
    // A message left over from this case could otherwise satisfy the search in the next one.
    SDL_ClearError();
  }
}

// The 29 bytes are the 8-byte signature, a 4-byte length, the 4-byte chunk type and 13 bytes of
// header data. The count is passed because the literal holds zero bytes, which would end a C
// string early; 0x4e20 is 20000.
TEST_F(PictureLimitsTest, APngIsRefusedByTheSizeItsHeaderDeclares) {
  // The signature and an IHDR chunk, 20000 x 20000 pixels of 8-bit RGBA; no pixel data follows.
  const std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  EXPECT_EQ(LoadPicture(Write("huge.png", header)), nullptr);
  // A decoder would also fail on a file without pixel data, so a null result alone proves little;
  // the declared size in the message shows that the header was what got it refused.
  EXPECT_NE(std::string(SDL_GetError()).find("20000 x 20000 pixels is more than"), std::string::npos)
      << SDL_GetError();
}

}  // namespace
}  // namespace fc

// SVG rasters kept between runs: the pixels are those made afresh, and an entry that is damaged,
// cut short or of other art is never used.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RasterCache.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, and the temporary stream is closed by the end of the statement,
// so the bytes can be read back at once.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The exclusive or changes the byte whatever its value, 0x00 to 0x41 for instance, and keeps the
// length. A position past the end leaves the bytes as they were.
std::string FlippedAt(std::string bytes, size_t at) {
  if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x41);
  return bytes;
}

// The surface's pixels and size, to compare rasters by value; empty for none.
std::string PixelsOf(SDL_Surface* surface) {
  if (!surface) return {};
  // The size leads, so that rasters of 20 x 30 and 30 x 20 with equal bytes still differ.
  std::string pixels = std::to_string(surface->w) + "x" + std::to_string(surface->h) + ":";
  // Copied row by row because `pitch` may exceed the four bytes per pixel times the width, and the
  // padding between rows is not part of the picture.
  for (int y = 0; y < surface->h; ++y)
    pixels.append(static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                  static_cast<size_t>(surface->w) * 4);
  // Takes ownership: the surface is gone after this call. Tests also call PixelsOf and drop the
  // result just to make a raster and free it.
  SDL_FreeSurface(surface);
  return pixels;
}

class RasterCacheTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests apart, whether they run in one process or side
  // by side. `entries_` is only named here, not created; the cache makes that directory when it
  // first keeps something.
  RasterCacheTest()
      : dir_(fs::temp_directory_path() / ("flapclimb-rasters-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        art_((dir_ / "art.svg").string()),
        entries_(dir_ / "kept") {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(FLAPCLIMB_TEST_ASSETS "/render/sprites/banded.svg", art_);
  }
  ~RasterCacheTest() override { fs::remove_all(dir_); }

  // The error code makes a directory that does not exist yet give an empty list instead of an
  // exception. The order of the paths is unspecified, so a test that needs one sorts them.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(entries_, ec)) found.push_back(item.path());
    return found;
  }
  // What `run` logs.
  static std::string LogOf(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
  }

  fs::path dir_;
  std::string art_;
  fs::path entries_;
};

TEST_F(RasterCacheTest, AKeptRasterIsReadBackAsTheSamePixelsWithoutBeingWrittenAgain) {
  // A RasterCache without a directory keeps nothing on disk, so its pixels are the reference for
  // those read back.
  const std::string fresh = PixelsOf(RasterCache().Rasterise(art_, 40, 30));
  ASSERT_FALSE(fresh.empty());
  const RasterCache cache(entries_.string());
  // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
  EXPECT_TRUE(PixelsOf(cache.Rasterise(art_, 40, 30)) == fresh);
  const std::vector<fs::path> kept = Entries();
  ASSERT_EQ(kept.size(), 1u);
  // Set back an hour, so that writing the entry again would show as a changed time even when the
  // whole test runs within one tick of the file clock.
  const auto written = fs::last_write_time(kept[0]) - std::chrono::hours(1);
  fs::last_write_time(kept[0], written);

  // A new cache object shares only the directory with the first, so an entry it uses must come
  // from the disk. An empty log shows the entry was accepted without complaint.
  const std::string log =
      LogOf([&] { EXPECT_TRUE(PixelsOf(RasterCache(entries_.string()).Rasterise(art_, 40, 30)) == fresh); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(fs::last_write_time(kept[0]), written) << "read, not made again";
  EXPECT_EQ(RasterCache(entries_.string()).NaturalSize(art_), (std::pair{100, 100}));
  EXPECT_EQ(RasterCache(entries_.string()).NaturalSize(art_), RasterCache().NaturalSize(art_));
}

// A zoom asks for sizes it will not ask again: they are made without being kept, while one
// already kept is still read.
TEST_F(RasterCacheTest, ARasterNotToKeepLeavesNoEntryButAKeptOneIsStillRead) {
  const RasterCache cache(entries_.string());
  // The last argument, false, asks for the raster without keeping it.
  const std::string fresh = PixelsOf(cache.Rasterise(art_, 40, 30, false));
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(Entries().empty());
  PixelsOf(cache.Rasterise(art_, 40, 30));
  ASSERT_EQ(Entries().size(), 1u);
  const auto written = fs::last_write_time(Entries()[0]) - std::chrono::hours(1);
  fs::last_write_time(Entries()[0], written);
  EXPECT_TRUE(PixelsOf(cache.Rasterise(art_, 40, 30, false)) == fresh);
  EXPECT_EQ(fs::last_write_time(Entries()[0]), written);
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredWithOneLogLineAndMadeAgain) {
  const std::string fresh = PixelsOf(RasterCache().Rasterise(art_, 40, 30));
  struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
  };
  // Three of these keep the entry's length: the replaced first eight bytes, the changed pixel and
  // the changed size. A check of the file's length alone would let them through. The changed pixel
  // byte is the third from the end, inside the last pixel.
  const Damage damages[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"header cut short", [](std::string b) { return b.substr(0, 20); }},
      {"pixels cut short", [](std::string b) { return b.substr(0, b.size() - 1); }},
      {"a byte too many", [](std::string b) { return b + "x"; }},
      {"not a raster", [](std::string b) { return b.replace(0, 8, "GIF89a.."); }},
      {"a pixel changed", [](std::string b) { return FlippedAt(b, b.size() - 3); }},
      {"a size changed", [](std::string b) { return FlippedAt(b, 32); }},
  };
  const RasterCache cache(entries_.string());
  PixelsOf(cache.Rasterise(art_, 40, 30));
  ASSERT_EQ(Entries().size(), 1u);
  const fs::path entry = Entries()[0];
  const std::string good = ReadBytes(entry);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage starts from the good bytes, not from the entry the previous case left.
    WriteBytes(entry, damage.apply(good));
    std::string pixels;
    const std::string log = LogOf([&] { pixels = PixelsOf(RasterCache(entries_.string()).Rasterise(art_, 40, 30)); });
    EXPECT_TRUE(pixels == fresh);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("is ignored"), std::string::npos) << log;
    // Byte-for-byte equality means an entry may depend only on its art and size; a time of writing
    // stored inside it would break this.
    EXPECT_TRUE(ReadBytes(entry) == good) << "the entry is made again";
  }
}

TEST_F(RasterCacheTest, ChangedArtAndOtherSizesAreKeptApart) {
  const RasterCache cache(entries_.string());
  const std::string before = PixelsOf(cache.Rasterise(art_, 40, 30));
  EXPECT_TRUE(PixelsOf(cache.Rasterise(art_, 20, 20)) != before);
  std::string svg = ReadBytes(art_);
  // The new colour is as long as the old one, so the path and length of the art stay the same and
  // only its contents tell the two apart.
  svg.replace(svg.find("#ff0000"), 7, "#0000ff");
  WriteBytes(art_, svg);
  const std::string after = PixelsOf(cache.Rasterise(art_, 40, 30));
  EXPECT_TRUE(after != before);
  EXPECT_TRUE(after == PixelsOf(RasterCache().Rasterise(art_, 40, 30)));
  // Red at 40 x 30, red at 20 x 20 and blue at 40 x 30: the entry of the earlier art is not
  // removed when the art changes.
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(RasterCacheTest, WithoutAWritableDirectoryTheArtIsStillDrawnAndOneLineSaysWhy) {
  // A plain file in the directory's place blocks it even for a user whom permission bits would not
  // stop.
  WriteBytes(entries_, "a file where the directory would be");
  const RasterCache cache(entries_.string());
  std::string pixels;
  // Two sizes go through the same cache object, and both fail to be kept, yet the reason is logged
  // once.
  const std::string log = LogOf([&] {
    pixels = PixelsOf(cache.Rasterise(art_, 40, 30));
    PixelsOf(cache.Rasterise(art_, 20, 30));
  });
  EXPECT_TRUE(pixels == PixelsOf(RasterCache().Rasterise(art_, 40, 30)));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(PixelsOf(cache.Rasterise((dir_ / "missing.svg").string(), 40, 30)), "");
}

TEST_F(RasterCacheTest, BeyondItsLimitTheOldestEntriesGo) {
  const RasterCache fill(entries_.string());
  for (int side = 100; side < 104; ++side) PixelsOf(fill.Rasterise(art_, side, side));  // 40 to 42 kB each
  std::vector<fs::path> old = Entries();
  ASSERT_EQ(old.size(), 4u);
  // Sorting by path only fixes which entry gets which age: the first becomes ten hours old, the
  // last seven.
  std::sort(old.begin(), old.end());
  for (size_t i = 0; i < old.size(); ++i)
    fs::last_write_time(old[i], fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
  // The four rasters hold 164,856 bytes of pixels, and 70 x 70 adds 19,600, which makes 184,456:
  // the new entry takes the total over the limit, so at least one old entry must go.
  const RasterCache small(entries_.string(), 180'000);
  const std::string pixels = PixelsOf(small.Rasterise(art_, 70, 70));
  uintmax_t total = 0;
  for (const fs::path& entry : Entries()) total += fs::file_size(entry);
  EXPECT_LE(total, 180'000u);
  EXPECT_FALSE(fs::exists(old[0])) << "the oldest go first";
  EXPECT_TRUE(fs::exists(old[3]));
  EXPECT_TRUE(PixelsOf(small.Rasterise(art_, 70, 70)) == pixels) << "the entry just written stays";
}

TEST_F(RasterCacheTest, AnEntryThatIsNoFileIsIgnoredWithoutWaitingForIt) {
  const RasterCache cache(entries_.string());
  const std::string fresh = PixelsOf(cache.Rasterise(art_, 40, 30));
  ASSERT_EQ(Entries().size(), 1u);
  const fs::path entry = Entries()[0];
  fs::remove(entry);
  // A FIFO opened as a file waits for a writer for ever.
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  std::string pixels;
  // If the cache opened the FIFO for reading, this call would hang rather than fail, so the kind
  // of file has to be checked without waiting on it.
  const std::string log = LogOf([&] { pixels = PixelsOf(RasterCache(entries_.string()).Rasterise(art_, 40, 30)); });
  EXPECT_TRUE(pixels == fresh);
  EXPECT_NE(log.find("it is not a file"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_regular_file(entry)) << "the entry is made again in its place";
}

// The size an SVG declares is read without rasterising it, and is the size its raster has; where
// it is not plainly in pixels the rasteriser decides.
TEST_F(RasterCacheTest, AnSvgsOwnSizeIsTheSizeOfItsRaster) {
  // The second root has `stroke-width` ahead of `width`, which a plain search for "width" would
  // find first, and sizes that are not whole. The third swaps the two attributes, the fourth uses
  // millimetres and the last has only a viewBox.
  const char* const roots[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60" viewBox="0 0 9 6">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" width="12.5" height="7.2px">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" height="40" width="30">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="20mm">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 24">)",
  };
  for (const char* root : roots) {
    const std::string file = (dir_ / "sized.svg").string();
    WriteBytes(file, std::string(root) + R"(<rect width="4" height="4" fill="#f00"/></svg>)");
    // 0 x 0 asks for the art's own size, so the surface shows what the rasteriser itself makes of
    // the root, rounding included.
    SDL_Surface* raster = RasterCache().Rasterise(file, 0, 0);
    ASSERT_NE(raster, nullptr) << root;
    EXPECT_EQ(RasterCache().NaturalSize(file), (std::pair{raster->w, raster->h})) << root;
    SDL_FreeSurface(raster);
  }
}

}  // namespace
}  // namespace fc

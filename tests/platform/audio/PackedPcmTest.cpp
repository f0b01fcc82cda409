// Packed music samples: what is read back is what was packed, in order and round again.
#include "platform/audio/PackedPcm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/ClipFile.h"

namespace fc {
namespace {

// Whole blocks are appended and the result is not cut to count, so a match shows that the reader's
// blocks stop where the clip does. A read of 0 ends the loop, which would otherwise spin on an
// empty clip.
std::vector<int16_t> ReadAll(const PackedPcm& packed, size_t count) {
  PackedPcm::Reader reader(packed);
  std::vector<int16_t> out;
  std::array<int16_t, PackedPcm::kBlock> block{};
  while (out.size() < count) {
    const size_t n = reader.Next(block);
    if (n == 0) break;
    out.insert(out.end(), block.begin(), block.begin() + long(n));
  }
  return out;
}

// Each value is narrowed to 16 bits, so sample must stay within -32768 to 32767.
std::vector<int16_t> Made(size_t count, const std::function<int(size_t)>& sample) {
  std::vector<int16_t> pcm(count);
  for (size_t i = 0; i < count; ++i) pcm[i] = int16_t(sample(i));
  return pcm;
}

TEST(PackedPcm, ReadsBackWhatWasPackedAndStartsOverAfterTheLast) {
  const std::string music = (std::filesystem::path(FLAPCLIMB_SOURCE_ASSETS) / "sounds" / "music.seq.json").string();
  const struct {
    const char* what;
    std::vector<int16_t> pcm;
  } cases[] = {
      {"silence", Made(3000, [](size_t) { return 0; })},
      {"full scale, swinging each sample: the widest differences", Made(2500, [](size_t i) {
         // Neighbours lie 65535 apart, a difference that a signed 16-bit number cannot hold.
         return i % 2 ? -32768 : 32767;
       })},
      {"a sine, one sample past a block", Made(PackedPcm::kBlock + 1, [](size_t i) {
         return int(std::lround(20000 * std::sin(double(i) / 7)));
       })},
      {"one sample", {-5}},
      {"the game's music", RenderClipFile(music, "music")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PackedPcm packed(c.pcm);
    ASSERT_EQ(packed.size(), c.pcm.size());
    // Two copies end to end, since one reader has to pass the last sample and go on from the
    // first.
    std::vector<int16_t> twice = c.pcm;
    twice.insert(twice.end(), c.pcm.begin(), c.pcm.end());
    EXPECT_TRUE(ReadAll(packed, twice.size()) == twice);
  }
  // The index ties this to the music row above, so it must follow if rows are added or moved.
  const std::vector<int16_t>& game = cases[4].pcm;
  ASSERT_FALSE(game.empty());
  // Two bytes times 6/10: fewer than 1.2 bytes a sample.
  EXPECT_LT(PackedPcm(game).Bytes(), game.size() * sizeof(int16_t) * 6 / 10) << "the point of packing";
  EXPECT_EQ(ReadAll(PackedPcm(std::vector<int16_t>{}), 10).size(), 0u);
}

}  // namespace
}  // namespace fc

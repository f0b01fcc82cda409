#pragma once
// 16-bit mono samples packed without loss, for a music loop held for the whole session. Each
// sample is kept as its difference from the line through the two before it (music is smooth, so
// these are small), written in the fewest bits that hold the largest difference of its block:
// the game's music takes about half the bytes of its samples. Read back in order, a block at a time.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fc {

class PackedPcm {
 public:
  static constexpr size_t kBlock = 1024;  // samples

  PackedPcm() = default;
  explicit PackedPcm(std::span<const int16_t> pcm);

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t Bytes() const { return widths_.size() + bits_.size() * sizeof(uint64_t); }

  // Reads the samples in order and, after the last, from the first again.
  class Reader {
   public:
    explicit Reader(const PackedPcm& packed) : packed_(&packed) {}
    // The next block's samples (kBlock of them; fewer in the last block) into `out`; how many.
    size_t Next(std::span<int16_t, kBlock> out);

   private:
    const PackedPcm* packed_;
    size_t block_ = 0;
    size_t bit_ = 0;
    int previous_ = 0;  // the two samples before the next, which it is predicted from
    int beforePrevious_ = 0;
  };

 private:
  std::vector<uint8_t> widths_;  // bits of each block's differences
  std::vector<uint64_t> bits_;
  size_t size_ = 0;
};

}  // namespace fc

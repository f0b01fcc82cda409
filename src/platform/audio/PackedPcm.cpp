/*
 * Turns samples into a bit stream of prediction errors and back. The constructor and Reader::Next
 * share one predictor and both begin from two zero samples, so a change to the prediction must
 * reach both. Decoding depends on the samples already decoded, so blocks can only be read in order
 * from the first.
 */
#include "platform/audio/PackedPcm.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace fc {
namespace {

// Differences of either sign as small unsigned numbers: 0, -1, 1, -2... become 0, 1, 2, 3...
uint32_t Zigzag(int difference) { return (uint32_t(difference) << 1) ^ uint32_t(difference >> 31); }
int Unzigzag(uint32_t z) { return int(z >> 1) ^ -int(z & 1); }

// After 10 and 13 the line predicts 16; a sample of 15 then leaves -1, which zigzags to 1.
int Predicted(int previous, int beforePrevious) { return 2 * previous - beforePrevious; }

}  // namespace

// Two passes over the samples: the first finds each block's width, so that the bits are allocated
// once at their size, beside the samples they are packed from.
PackedPcm::PackedPcm(std::span<const int16_t> pcm) : size_(pcm.size()) {
  auto eachDifference = [&pcm](auto visit) {
    int previous = 0, beforePrevious = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
      visit(i, Zigzag(pcm[i] - Predicted(previous, beforePrevious)));
      beforePrevious = std::exchange(previous, int(pcm[i]));
    }
  };
  widths_.assign((pcm.size() + kBlock - 1) / kBlock, 0);
  eachDifference([this](size_t i, uint32_t z) {
    widths_[i / kBlock] = std::max(widths_[i / kBlock], uint8_t(std::bit_width(z)));  // at most 18
  });
  size_t bits = 0;
  for (size_t block = 0; block < widths_.size(); ++block)
    bits += std::min(kBlock, pcm.size() - block * kBlock) * widths_[block];
  bits_.assign((bits + 63) / 64, 0);
  size_t bit = 0;
  eachDifference([&](size_t i, uint32_t z) {
    const size_t width = widths_[i / kBlock], word = bit / 64, offset = bit % 64;
    // A block of zero width stores nothing, and at the stream's end bits_[word] may not exist.
    if (width == 0) return;
    bits_[word] |= uint64_t(z) << offset;
    // With offset 60 and width 10, four bits fit in this word and six go to the next.
    if (offset + width > 64) bits_[word + 1] |= uint64_t(z) >> (64 - offset);
    bit += width;
  });
}

size_t PackedPcm::Reader::Next(std::span<int16_t, kBlock> out) {
  const PackedPcm& p = *packed_;
  if (p.empty()) return 0;
  // A fresh Reader also zeroes the predictor, as the first block was packed from zeros.
  if (block_ == p.widths_.size()) *this = Reader(p);
  const size_t count = std::min(kBlock, p.size_ - block_ * kBlock);
  const size_t width = p.widths_[block_++];
  const uint64_t mask = (uint64_t{1} << width) - 1;
  for (size_t i = 0; i < count; ++i, bit_ += width) {
    uint64_t z = 0;
    if (width > 0) {
      const size_t word = bit_ / 64, offset = bit_ % 64;
      z = p.bits_[word] >> offset;
      if (offset + width > 64) z |= p.bits_[word + 1] << (64 - offset);
    }
    const int sample = Predicted(previous_, beforePrevious_) + Unzigzag(uint32_t(z & mask));
    out[i] = int16_t(sample);
    beforePrevious_ = std::exchange(previous_, sample);
  }
  return count;
}

}  // namespace fc

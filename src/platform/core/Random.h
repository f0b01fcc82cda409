#pragma once
// The one seeded generator of the game. Its own arithmetic (no std distributions, whose
// results differ between standard libraries) keeps a seeded run identical everywhere.
#include <cstdint>

namespace fc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextBits();
  // A whole number in [min, max): the upper bound is excluded. Returns min when max <= min.
  int Range(int min, int max);
  // A real number in [min, max]: both ends included.
  float Range(float min, float max);
  // A real number in [0, 1].
  float Value();

 private:
  uint64_t state_[4]{};
};

}  // namespace fc

// Seeded random draws, the same sequence on every platform for the same seed.
#pragma once

#include <cstdint>
#include <random>

namespace shardsight::engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : generator_(seed) {}

  void reseed(std::uint32_t seed) { generator_.seed(seed); }

  // From a (included) to b (excluded); a when the two are equal; with b below a, from b
  // (excluded) to a (included).
  int range(int a, int b);

  // From a to b, both ends included.
  float range(float a, float b);

  // From 0 to 1, both ends included.
  float value();

 private:
  std::mt19937 generator_;  // fully specified by the standard, unlike its distributions
};

// The game's shared generator, seeded from the command line.
Random& random();

}  // namespace shardsight::engine

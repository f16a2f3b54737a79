// Seeded random draws.
#include "engine/math/Random.hpp"

namespace shardsight::engine {

// Maps 32-bit draws of one generator onto int and float ranges, so results depend on the seed and
// the order of calls.
int Random::range(int a, int b) {
  if (a == b) return a;
  const bool reversed = b < a;
  const std::uint64_t span = reversed ? std::int64_t{a} - b : std::int64_t{b} - a;
  // The top 32 bits of the product scale the draw: 2^31 with span 10 gives offset 5.
  const auto offset = static_cast<std::int64_t>((std::uint64_t{generator_()} * span) >> 32);
  return static_cast<int>(reversed ? a - offset : a + offset);
}

float Random::value() {
  return static_cast<float>(static_cast<double>(generator_()) / 4294967295.0);
}

float Random::range(float a, float b) {
  return static_cast<float>(a + (static_cast<double>(b) - a) * value());
}

Random& random() {
  static Random shared;
  return shared;
}

}  // namespace shardsight::engine

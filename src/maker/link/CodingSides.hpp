// The two sides of a coded walk: the writer codes each decision it is handed and hands it back,
// the reader ignores what it is handed and hands back what it decodes. A walk written once
// against either side makes the same decisions in the same order both ways. A third, the
// weigher, only adds up what the writer would spend, for a writer choosing between values.
#pragma once

#include "maker/link/RangeCoder.hpp"

#include <cstdint>

namespace shardsight::maker {

class Writer {
 public:
  static constexpr bool kWrites = true;
  explicit Writer(RangeEncoder& out) : out_(out) {}
  bool flag(Probability& p, bool value) {
    out_.bit(p, value);
    return value;
  }
  std::uint32_t bits(std::uint32_t value, int count) {
    out_.even_bits(value, count);
    return value;
  }
  std::uint32_t number(NumberModel& model, std::uint32_t value) {
    model.write(out_, value);
    return value;
  }
  int step(SignedModel& model, int value) {
    model.write(out_, value);
    return value;
  }

 private:
  RangeEncoder& out_;
};

class Reader {
 public:
  static constexpr bool kWrites = false;
  explicit Reader(RangeDecoder& in) : in_(in) {}
  bool flag(Probability& p, bool) { return in_.bit(p); }
  std::uint32_t bits(std::uint32_t, int count) { return in_.even_bits(count); }
  std::uint32_t number(NumberModel& model, std::uint32_t) { return model.read(in_); }
  int step(SignedModel& model, int) { return model.read(in_); }

 private:
  RangeDecoder& in_;
};

// Learns nothing: what it weighs leaves every chance as it was.
class Weigher {
 public:
  static constexpr bool kWrites = true;
  bool flag(const Probability& p, bool value) {
    cost += bit_cost(p, value);
    return value;
  }
  std::uint32_t bits(std::uint32_t value, int count) {
    cost += count * kCostUnits;
    return value;
  }
  std::uint32_t number(const NumberModel& model, std::uint32_t value) {
    cost += model.cost(value);
    return value;
  }
  int step(const SignedModel& model, int value) {
    cost += model.cost(value);
    return value;
  }

  int cost = 0;  // in 1/kCostUnits of a bit
};

}  // namespace shardsight::maker

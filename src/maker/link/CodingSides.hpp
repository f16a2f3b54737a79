// The two sides of a coded walk: the writer codes each decision it is handed and hands it back,
// the reader ignores what it is handed and hands back what it decodes. A walk written once
// against either side makes the same decisions in the same order both ways.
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
  int step(SignedModel& model, int) { return model.read(in_); }

 private:
  RangeDecoder& in_;
};

}  // namespace shardsight::maker

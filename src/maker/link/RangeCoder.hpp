// An adaptive binary range coder and the number models built on it: what makes a link short.
//
// Written by hand: no Debian compression library reaches the browser build, and a general
// compressor learns little from three kilobytes, where one that is told what each bit means
// (a point's offset, a colour's step) learns it within a few triangles. Integer arithmetic only,
// so that every device reads the same bits the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace shardsight::maker {

// The chance, in 1/2048ths, that the next bit is 0; it moves towards what it sees.
struct Probability {
  std::uint16_t zero = 1024;
};

class RangeEncoder {
 public:
  void bit(Probability& p, bool one);
  // A bit that is as likely 0 as 1.
  void even_bit(bool one);
  // The low `count` bits of `value`, as even bits, highest first.
  void even_bits(std::uint32_t value, int count);
  std::vector<std::uint8_t> finish();

 private:
  void normalize();
  void shift_low();

  std::vector<std::uint8_t> out_;
  std::uint64_t low_ = 0;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint8_t cache_ = 0;
  std::uint64_t pending_ = 1;  // the cache byte and the 0xFF bytes behind it
  bool first_ = true;          // the coder's first byte is always 0: it is left out
};

// Reads what a RangeEncoder wrote. Past the end it reads zeros, which the encoder left out.
class RangeDecoder {
 public:
  explicit RangeDecoder(std::span<const std::uint8_t> bytes);
  bool bit(Probability& p);
  bool even_bit();
  std::uint32_t even_bits(int count);
  // Whether it has read every byte it was given: a byte it did not need is one too many.
  bool finished() const { return next_ == bytes_.size(); }

 private:
  std::uint8_t next_byte();
  void normalize();

  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint32_t code_ = 0;
};

// A non-negative number below 2^kMaxBits, as its bit length (adaptive, one chance per length)
// and then the bits below its leading one: the two highest adaptive by length, the rest even.
class NumberModel {
 public:
  static constexpr int kMaxBits = 16;
  void write(RangeEncoder& out, std::uint32_t value);
  std::uint32_t read(RangeDecoder& in);

 private:
  std::array<Probability, kMaxBits + 1> length_{};
  std::array<std::array<Probability, 3>, kMaxBits + 1> top_{};
};

// A signed number: its magnitude, then its sign.
class SignedModel {
 public:
  void write(RangeEncoder& out, int value);
  int read(RangeDecoder& in);

 private:
  NumberModel magnitude_;
  Probability negative_;
};

}  // namespace shardsight::maker

// The range coder: 32-bit range, 11-bit chances that learn quickly and then settle (links are
// short: quick learning pays more than fine estimates, at first).
#include "maker/link/RangeCoder.hpp"

#include <bit>

namespace shardsight::maker {
namespace {

constexpr int kChanceBits = 11;
// A chance moves by a quarter of its distance at first, then by less every kSeenPerRate bits,
// down to a 32nd: a link's few hundred decisions of a kind first need quick learning, then a
// steadier estimate.
constexpr int kFirstRate = 2;
constexpr int kLastRate = 5;
constexpr int kSeenPerRate = 8;
constexpr std::uint32_t kTop = 1u << 24;

// log2(x) in 1/65536ths for 0 < x < 2^16: the whole part from the bit width, the fraction a bit
// at a time by squaring the mantissa.
std::uint32_t log2_fixed(std::uint32_t x) {
  const int whole = static_cast<int>(std::bit_width(x)) - 1;
  std::uint64_t mantissa = static_cast<std::uint64_t>(x) << (31 - whole);  // 1.xxx, 31 bits below
  std::uint32_t fraction = 0;
  for (int bit = 15; bit >= 0; --bit) {
    mantissa = (mantissa * mantissa) >> 31;
    if (mantissa >= std::uint64_t{1} << 32) {
      mantissa >>= 1;
      fraction |= 1u << bit;
    }
  }
  return static_cast<std::uint32_t>(whole) << 16 | fraction;
}

void learn(Probability& p, bool one) {
  const int rate = kFirstRate + p.seen / kSeenPerRate;
  if (rate < kLastRate) ++p.seen;
  if (one)
    p.zero = static_cast<std::uint16_t>(p.zero - (p.zero >> rate));
  else
    p.zero = static_cast<std::uint16_t>(p.zero + (((1u << kChanceBits) - p.zero) >> rate));
}

}  // namespace

int bit_cost(const Probability& p, bool one) {
  const std::uint32_t chance = one ? (1u << kChanceBits) - p.zero : p.zero;
  const std::uint32_t bits = (static_cast<std::uint32_t>(kChanceBits) << 16) - log2_fixed(chance);
  return static_cast<int>((bits * kCostUnits + (1u << 15)) >> 16);
}

void RangeEncoder::bit(Probability& p, bool one) {
  const std::uint32_t bound = (range_ >> kChanceBits) * p.zero;
  if (one) {
    low_ += bound;
    range_ -= bound;
  } else {
    range_ = bound;
  }
  learn(p, one);
  normalize();
}

void RangeEncoder::even_bit(bool one) {
  range_ >>= 1;
  if (one) low_ += range_;
  normalize();
}

void RangeEncoder::even_bits(std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) even_bit((value >> i) & 1u);
}

void RangeEncoder::normalize() {
  while (range_ < kTop) {
    range_ <<= 8;
    shift_low();
  }
}

// A carry out of `low_` can still reach bytes already settled, so the last one and any 0xFF run
// behind it wait until the carry is known.
void RangeEncoder::shift_low() {
  if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    const auto carry = static_cast<std::uint8_t>(low_ >> 32);
    std::uint8_t byte = cache_;
    for (; pending_ > 0; --pending_) {
      if (!first_) out_.push_back(static_cast<std::uint8_t>(byte + carry));
      first_ = false;
      byte = 0xFF;
    }
    cache_ = static_cast<std::uint8_t>(low_ >> 24);
  }
  ++pending_;
  low_ = (low_ & 0x00FFFFFFu) << 8;
}

// Ends on the value of the final range with the most zero bits at its end, and leaves out the
// zero bytes that then end the output: the reader takes what is past the end as zeros.
std::vector<std::uint8_t> RangeEncoder::finish() {
  for (int bits = 32; bits > 0; --bits) {
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    const std::uint64_t value = (low_ + mask) & ~mask;
    if (value < low_ + range_) {
      low_ = value;
      break;
    }
  }
  for (int i = 0; i < 5; ++i) shift_low();
  while (!out_.empty() && out_.back() == 0) out_.pop_back();
  return std::move(out_);
}

RangeDecoder::RangeDecoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  for (int i = 0; i < 4; ++i) code_ = code_ << 8 | next_byte();
}

std::uint8_t RangeDecoder::next_byte() {
  return next_ < bytes_.size() ? bytes_[next_++] : 0;
}

void RangeDecoder::normalize() {
  while (range_ < kTop) {
    range_ <<= 8;
    code_ = code_ << 8 | next_byte();
  }
}

bool RangeDecoder::bit(Probability& p) {
  const std::uint32_t bound = (range_ >> kChanceBits) * p.zero;
  const bool one = code_ >= bound;
  if (one) {
    code_ -= bound;
    range_ -= bound;
  } else {
    range_ = bound;
  }
  learn(p, one);
  normalize();
  return one;
}

bool RangeDecoder::even_bit() {
  range_ >>= 1;
  const bool one = code_ >= range_;
  if (one) code_ -= range_;
  normalize();
  return one;
}

std::uint32_t RangeDecoder::even_bits(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 1 | (even_bit() ? 1u : 0u);
  return value;
}

template <class Self, class Bit, class Even>
void NumberModel::spell(Self& self, std::uint32_t value, Bit&& bit, Even&& even) {
  const int length = static_cast<int>(std::bit_width(value));
  for (int i = 0; i < length; ++i) bit(self.length_[i], true);
  if (length < kMaxBits) bit(self.length_[length], false);
  if (length < 2) return;
  const int below = length - 1;
  const bool first = (value >> (below - 1)) & 1u;
  bit(self.top_[length][0], first);
  if (below < 2) return;
  bit(self.top_[length][1 + first], (value >> (below - 2)) & 1u);
  even(value, below - 2);
}

void NumberModel::write(RangeEncoder& out, std::uint32_t value) {
  spell(
      *this, value, [&](Probability& p, bool one) { out.bit(p, one); },
      [&](std::uint32_t bits, int count) { out.even_bits(bits, count); });
}

int NumberModel::cost(std::uint32_t value) const {
  int total = 0;
  spell(
      *this, value, [&](const Probability& p, bool one) { total += bit_cost(p, one); },
      [&](std::uint32_t, int count) { total += count * kCostUnits; });
  return total;
}

std::uint32_t NumberModel::read(RangeDecoder& in) {
  int length = 0;
  while (length < kMaxBits && in.bit(length_[length])) ++length;
  if (length < 2) return static_cast<std::uint32_t>(length);
  const int below = length - 1;
  const bool first = in.bit(top_[length][0]);
  std::uint32_t value = 2u | (first ? 1u : 0u);
  if (below < 2) return value;
  value = value << 1 | (in.bit(top_[length][1 + first]) ? 1u : 0u);
  return value << (below - 2) | in.even_bits(below - 2);
}

void SignedModel::write(RangeEncoder& out, int value) {
  magnitude_.write(out, static_cast<std::uint32_t>(value < 0 ? -value : value));
  if (value != 0) out.bit(negative_, value < 0);
}

int SignedModel::cost(int value) const {
  const int magnitude = magnitude_.cost(static_cast<std::uint32_t>(value < 0 ? -value : value));
  return value != 0 ? magnitude + bit_cost(negative_, value < 0) : magnitude;
}

int SignedModel::read(RangeDecoder& in) {
  const int magnitude = static_cast<int>(magnitude_.read(in));
  return magnitude != 0 && in.bit(negative_) ? -magnitude : magnitude;
}

}  // namespace shardsight::maker

// The range coder: 32-bit range, 11-bit chances that move by a 16th of their distance each bit
// (links are short: quick learning pays more than fine estimates).
#include "maker/link/RangeCoder.hpp"

#include <bit>

namespace shardsight::maker {
namespace {

constexpr int kChanceBits = 11;
constexpr int kAdapt = 4;
constexpr std::uint32_t kTop = 1u << 24;

void learn(Probability& p, bool one) {
  if (one)
    p.zero = static_cast<std::uint16_t>(p.zero - (p.zero >> kAdapt));
  else
    p.zero = static_cast<std::uint16_t>(p.zero + (((1u << kChanceBits) - p.zero) >> kAdapt));
}

}  // namespace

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

void NumberModel::write(RangeEncoder& out, std::uint32_t value) {
  const int length = static_cast<int>(std::bit_width(value));
  for (int i = 0; i < length; ++i) out.bit(length_[i], true);
  if (length < kMaxBits) out.bit(length_[length], false);
  if (length < 2) return;
  const int below = length - 1;
  const bool first = (value >> (below - 1)) & 1u;
  out.bit(top_[length][0], first);
  if (below < 2) return;
  out.bit(top_[length][1 + first], (value >> (below - 2)) & 1u);
  out.even_bits(value, below - 2);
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

int SignedModel::read(RangeDecoder& in) {
  const int magnitude = static_cast<int>(magnitude_.read(in));
  return magnitude != 0 && in.bit(negative_) ? -magnitude : magnitude;
}

}  // namespace shardsight::maker

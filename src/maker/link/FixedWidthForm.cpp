// The first link form: fixed-width fields, read and written a bit at a time.
#include "maker/link/FixedWidthForm.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>
#include <bit>
#include <string>

namespace shardsight::maker {
namespace {

// Packs a level into one run of bits and takes it out again. Writer and reader go through the
// fields in the same order and both work out the index width from the point count, so the width
// itself is not stored. The reader first limits the counts, then computes the one length they
// allow and refuses any other, and only then reads points, triangles and colours.
int index_bits(std::size_t point_count) {
  // Wide enough for the largest index, point_count - 1: 4 points take 2 bits, 5 take 3. A single
  // point's largest index is 0, of width zero, so the floor of one bit applies.
  return std::max(1, static_cast<int>(std::bit_width(point_count - 1)));
}

std::size_t payload_bytes(std::size_t points, std::size_t triangles) {
  const std::size_t bits =
      8 + 16 + 16 + points * 2 * kLinkGridBits + triangles * 3 * index_bits(points);
  // The bits round up to a whole byte because the colours start on one: 3 points and 1 triangle
  // make 40 + 72 + 6 = 118 bits, so 15 bytes, and 18 with the colour.
  return (bits + 7) / 8 + triangles * 3;
}

class BitWriter {
 public:
  void put(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (used_ % 8));
      ++used_;
    }
  }
  // Only the count moves, 118 to 120 say; the byte in progress keeps its zero high bits and the
  // next put opens a new one.
  void align() { used_ = (used_ + 7) / 8 * 8; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

// Reads only within bounds its caller has checked against the payload's length.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint32_t get(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i, ++used_)
      value |= static_cast<std::uint32_t>((bytes_[used_ / 8] >> (used_ % 8)) & 1u) << i;
    return value;
  }
  void align() { used_ = (used_ + 7) / 8 * 8; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

}  // namespace

std::vector<std::uint8_t> fixed_width_payload(const LinkLevel& level) {
  BitWriter out;
  out.put(kFixedWidthVersion, 8);
  out.put(static_cast<std::uint32_t>(level.points.size()), 16);
  out.put(static_cast<std::uint32_t>(level.triangles.size()), 16);
  for (const auto& p : level.points) {
    out.put(static_cast<std::uint32_t>(p[0]), kLinkGridBits);
    out.put(static_cast<std::uint32_t>(p[1]), kLinkGridBits);
  }
  const int width = index_bits(level.points.size());
  for (const auto& t : level.triangles)
    for (const int i : t) out.put(static_cast<std::uint32_t>(i), width);
  out.align();
  for (const auto& c : level.colours)
    for (const std::uint8_t channel : c) out.put(channel, 8);
  return out.take();
}

LinkLevel read_fixed_width_payload(std::span<const std::uint8_t> bytes) {
  // Five bytes hold the version and both counts, the 40 bits read before the full length is known.
  if (bytes.size() < 5) throw MakerError("the link is cut short");
  BitReader in(bytes);
  in.get(8);
  const std::size_t point_count = in.get(16);
  const std::size_t triangle_count = in.get(16);
  // Each triangle names three points, so more than three times as many points could not all be
  // used.
  if (triangle_count == 0 || triangle_count > kMaxLinkTriangles || point_count < 3 ||
      point_count > 3 * triangle_count)
    throw MakerError("the link's counts are out of range (" + std::to_string(point_count) +
                     " points, " + std::to_string(triangle_count) + " triangles)");
  const std::size_t expected = payload_bytes(point_count, triangle_count);
  if (bytes.size() < expected) throw MakerError("the link is cut short");
  if (bytes.size() > expected) throw MakerError("the link has more bytes than its level");
  LinkLevel level;
  for (std::size_t i = 0; i < point_count; ++i) {
    const int x = static_cast<int>(in.get(kLinkGridBits));
    level.points.push_back({x, static_cast<int>(in.get(kLinkGridBits))});
  }
  const int width = index_bits(point_count);
  for (std::size_t t = 0; t < triangle_count; ++t) {
    std::array<int, 3> triangle{};
    for (int& i : triangle) {
      i = static_cast<int>(in.get(width));
      // The width can express more than the points there are: 5 points take 3 bits, which reach 7.
      // This must come before the area check, which looks the points up.
      if (static_cast<std::size_t>(i) >= point_count)
        throw MakerError("the link's triangle " + std::to_string(t + 1) +
                         " uses a point it does not have");
    }
    if (grid_area(level.points[triangle[0]], level.points[triangle[1]],
                  level.points[triangle[2]]) == 0)
      throw MakerError("the link's triangle " + std::to_string(t + 1) + " has no area");
    level.triangles.push_back(triangle);
  }
  in.align();
  for (std::size_t t = 0; t < triangle_count; ++t) {
    std::array<std::uint8_t, 3> colour{};
    for (std::uint8_t& channel : colour) channel = static_cast<std::uint8_t>(in.get(8));
    level.colours.push_back(colour);
  }
  return level;
}

}  // namespace shardsight::maker

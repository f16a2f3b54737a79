// The link form of a level. After a version byte and the point and triangle counts come the
// distinct points (12 bits an axis over the level's square), each triangle's three point indices
// at the width the point count needs, and one sRGB byte triple per triangle; the whole is
// written least significant bit first and carried in base64url without padding.
#include "maker/LevelLink.hpp"

#include "maker/Image.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace shardsight::maker {
namespace {

constexpr std::uint8_t kVersion = 1;
constexpr int kGridBits = 12;
constexpr std::string_view kFragment = "#level=";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The level in the link's own terms: grid points, index triples, sRGB colours.
struct LinkLevel {
  std::vector<std::array<int, 2>> points;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<std::uint8_t, 3>> colours;
};

int index_bits(std::size_t point_count) {
  return std::max(1, static_cast<int>(std::bit_width(point_count - 1)));
}

std::size_t payload_bytes(std::size_t points, std::size_t triangles) {
  const std::size_t bits =
      8 + 16 + 16 + points * 2 * kGridBits + triangles * 3 * index_bits(points);
  return (bits + 7) / 8 + triangles * 3;
}

// Twice the triangle's signed area in grid steps: exact, so flat means flat on every device.
long long grid_area(const std::array<int, 2>& a, const std::array<int, 2>& b,
                    const std::array<int, 2>& c) {
  return static_cast<long long>(b[0] - a[0]) * (c[1] - a[1]) -
         static_cast<long long>(b[1] - a[1]) * (c[0] - a[0]);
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
  void align() { used_ = (used_ + 7) / 8 * 8; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

// Reads only within bounds its caller has checked against the payload's length.
class BitReader {
 public:
  explicit BitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint32_t get(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i, ++used_)
      value |= static_cast<std::uint32_t>((bytes_[used_ / 8] >> (used_ % 8)) & 1u) << i;
    return value;
  }
  void align() { used_ = (used_ + 7) / 8 * 8; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t used_ = 0;
};

std::string base64url(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
    for (std::size_t k = 0; k <= n; ++k) out += kAlphabet[(group >> (18 - 6 * k)) & 63u];
  }
  return out;
}

std::vector<std::uint8_t> from_base64url(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos)
      throw MakerError("the link is not a level link (it holds a character no level link has)");
    group = (group << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  if (text.size() % 4 == 1) throw MakerError("the link is not a level link (its length is wrong)");
  return out;
}

LinkLevel to_link_level(const LevelMesh& mesh) {
  const std::size_t count = mesh.triangle_count();
  if (count == 0) throw MakerError("this level has no triangles to share");
  if (count > kMaxLinkTriangles) throw MakerError("this level has too many triangles to share");
  LinkLevel level;
  std::unordered_map<int, int> index_of;
  for (std::size_t t = 0; t < count; ++t) {
    std::array<int, 3> triangle{};
    for (int k = 0; k < 3; ++k) {
      const std::size_t v = (t * 3 + k) * 3;
      const std::array<int, 2> point{link_step(mesh.positions[v]),
                                     link_step(mesh.positions[v + 1])};
      const auto [it, added] =
          index_of.try_emplace(point[0] << kGridBits | point[1], static_cast<int>(index_of.size()));
      if (added) level.points.push_back(point);
      triangle[k] = it->second;
    }
    if (grid_area(level.points[triangle[0]], level.points[triangle[1]],
                  level.points[triangle[2]]) == 0)
      throw MakerError("this level has a triangle too small to share");
    level.triangles.push_back(triangle);
    const float* colour = &mesh.colours[t * 3 * 4];
    level.colours.push_back({link_srgb(colour[0]), link_srgb(colour[1]), link_srgb(colour[2])});
  }
  return level;
}

std::vector<std::uint8_t> payload(const LinkLevel& level) {
  BitWriter out;
  out.put(kVersion, 8);
  out.put(static_cast<std::uint32_t>(level.points.size()), 16);
  out.put(static_cast<std::uint32_t>(level.triangles.size()), 16);
  for (const auto& p : level.points) {
    out.put(static_cast<std::uint32_t>(p[0]), kGridBits);
    out.put(static_cast<std::uint32_t>(p[1]), kGridBits);
  }
  const int width = index_bits(level.points.size());
  for (const auto& t : level.triangles)
    for (const int i : t) out.put(static_cast<std::uint32_t>(i), width);
  out.align();
  for (const auto& c : level.colours)
    for (const std::uint8_t channel : c) out.put(channel, 8);
  return out.take();
}

std::string_view payload_text(std::string_view link) {
  while (!link.empty() && std::isspace(static_cast<unsigned char>(link.front())))
    link.remove_prefix(1);
  while (!link.empty() && std::isspace(static_cast<unsigned char>(link.back())))
    link.remove_suffix(1);
  const std::size_t fragment = link.rfind(kFragment);
  if (fragment != std::string_view::npos) link.remove_prefix(fragment + kFragment.size());
  for (std::string_view prefix : {kAppLinkPrefix, kEncodedAppLinkPrefix}) {
    if (link.starts_with(prefix)) link.remove_prefix(prefix.size());
  }
  return link;
}

LinkLevel read_payload(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) throw MakerError("the link is empty");
  if (bytes[0] != kVersion)
    throw MakerError("the link is from another version of the game (version " +
                     std::to_string(bytes[0]) + ")");
  if (bytes.size() < 5) throw MakerError("the link is cut short");
  BitReader in(bytes);
  in.get(8);
  const std::size_t point_count = in.get(16);
  const std::size_t triangle_count = in.get(16);
  if (triangle_count == 0 || triangle_count > kMaxLinkTriangles || point_count < 3 ||
      point_count > 3 * triangle_count)
    throw MakerError("the link's counts are out of range (" + std::to_string(point_count) +
                     " points, " + std::to_string(triangle_count) + " triangles)");
  const std::size_t expected = payload_bytes(point_count, triangle_count);
  if (bytes.size() < expected) throw MakerError("the link is cut short");
  if (bytes.size() > expected) throw MakerError("the link has more bytes than its level");
  LinkLevel level;
  for (std::size_t i = 0; i < point_count; ++i) {
    const int x = static_cast<int>(in.get(kGridBits));
    level.points.push_back({x, static_cast<int>(in.get(kGridBits))});
  }
  const int width = index_bits(point_count);
  for (std::size_t t = 0; t < triangle_count; ++t) {
    std::array<int, 3> triangle{};
    for (int& i : triangle) {
      i = static_cast<int>(in.get(width));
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

LevelMesh to_mesh(const LinkLevel& level) {
  LevelMesh mesh;
  for (std::size_t t = 0; t < level.triangles.size(); ++t) {
    const auto& c = level.colours[t];
    for (const int i : level.triangles[t]) {
      const auto& p = level.points[i];
      mesh.positions.insert(mesh.positions.end(),
                            {link_coordinate(p[0]), link_coordinate(p[1]), 0.0f});
      mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
      mesh.colours.insert(mesh.colours.end(),
                          {link_colour(c[0]), link_colour(c[1]), link_colour(c[2]), 1.0f});
    }
  }
  return mesh;
}

}  // namespace

float link_coordinate(int step) {
  const double size = level_size;
  return static_cast<float>(step * (size / kLinkGridSteps) - size / 2);
}

int link_step(float coordinate) {
  const double size = level_size;
  const long step = std::lround((coordinate + size / 2) / (size / kLinkGridSteps));
  return static_cast<int>(std::clamp<long>(step, 0, kLinkGridSteps));
}

float link_colour(std::uint8_t srgb) {
  return srgb_to_linear(static_cast<float>(srgb) / 255.0f);
}

std::uint8_t link_srgb(float linear) {
  const float clamped = linear > 0 ? std::min(linear, 1.0f) : 0.0f;  // NaN too comes out black
  return static_cast<std::uint8_t>(
      std::lround(std::clamp(linear_to_srgb(clamped), 0.0f, 1.0f) * 255));
}

std::string encode_level_link(const LevelMesh& mesh) {
  return base64url(payload(to_link_level(mesh)));
}

LevelMesh decode_level_link(std::string_view link) {
  if (link.size() > kMaxLinkChars)
    throw MakerError("the link is too long (more than " + std::to_string(kMaxLinkChars) +
                     " characters)");
  return to_mesh(read_payload(from_base64url(payload_text(link))));
}

std::string own_level_key(const LevelMesh& mesh) {
  // 64-bit FNV-1a; its upper bits mix best.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : payload(to_link_level(mesh))) {
    hash ^= byte;
    hash *= 0x100000001B3ull;
  }
  char key[12];
  std::snprintf(key, sizeof key, "u%010llx", static_cast<unsigned long long>(hash >> 24));
  return key;
}

}  // namespace shardsight::maker

// The link form of a level. Its first byte is the version: 1, the fixed-width form
// (link/FixedWidthForm.hpp), which links made before version 2 carry and which own-level keys
// hash; 2, the traversal form (link/TraversalForm.hpp) followed by the CRC-32 of everything
// before it, least significant byte first. Links are written in version 2.
#include "maker/LevelLink.hpp"

#include "maker/Image.hpp"
#include "maker/link/ColourDepth.hpp"
#include "maker/link/FixedWidthForm.hpp"
#include "maker/link/LinkText.hpp"
#include "maker/link/TraversalForm.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <unordered_map>

namespace shardsight::maker {
namespace {

constexpr std::uint8_t kTraversalVersion = 2;
constexpr std::size_t kCheckBytes = 4;

// CRC-32 (the one of zlib and PNG). Any change within 32 bits in a row fails it, and one
// character of base64url carries 6: so every single changed character is caught, not merely
// most. Written out: the browser build has no zlib.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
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
      const auto [it, added] = index_of.try_emplace(point[0] << kLinkGridBits | point[1],
                                                    static_cast<int>(index_of.size()));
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

// Undoes the sharing of points: each triangle gets three corners of its own, with the same colour
// and a normal along z, so one triangle adds 9 position and 12 colour floats.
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

std::vector<std::uint8_t> traversal_payload(const LinkLevel& level) {
  std::vector<std::uint8_t> bytes{kTraversalVersion};
  const std::vector<std::uint8_t> body = traversal_body(level);
  bytes.insert(bytes.end(), body.begin(), body.end());
  const std::uint32_t check = crc32(bytes);
  for (std::size_t i = 0; i < kCheckBytes; ++i)
    bytes.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  return bytes;
}

LinkLevel read_traversal_payload(std::span<const std::uint8_t> bytes, std::string_view payload) {
  if (bytes.size() < 1 + kCheckBytes) throw MakerError("the link is cut short");
  const auto checked = bytes.first(bytes.size() - kCheckBytes);
  std::uint32_t check = 0;
  for (std::size_t i = 0; i < kCheckBytes; ++i)
    check |= static_cast<std::uint32_t>(bytes[checked.size() + i]) << (8 * i);
  // The last character's unused bits count too: no two payloads of one level.
  if (check != crc32(checked) || base64url(bytes) != payload)
    throw MakerError("the link is damaged (it does not match its check value)");
  return read_traversal_body(checked.subspan(1));
}

}  // namespace

float link_coordinate(int step) {
  const double size = level_size;
  // Steps 0 and 4095 land on the two borders of the square, which is centred on zero. Working in
  // double leaves the rounding to float for the end.
  return static_cast<float>(step * (size / kLinkGridSteps) - size / 2);
}

// Inverse of link_coordinate, to the nearest step; coordinates outside the square move to its
// border.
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
  // The second clamp catches rounding in the curve, so the result stays within 0 to 255 before the
  // narrowing cast.
  return static_cast<std::uint8_t>(
      std::lround(std::clamp(linear_to_srgb(clamped), 0.0f, 1.0f) * 255));
}

std::string encode_level_link(const LevelMesh& mesh) {
  return base64url(traversal_payload(to_link_level(mesh)));
}

std::string level_link_payload(std::string_view link) {
  if (link.size() > kMaxLinkChars)
    throw MakerError("the link is too long (more than " + std::to_string(kMaxLinkChars) +
                     " characters)");
  return link_payload(link);
}

LevelMesh decode_level_link(std::string_view link) {
  const std::string payload = level_link_payload(link);
  const std::vector<std::uint8_t> bytes = from_base64url(payload);
  if (bytes.empty()) throw MakerError("the link is empty");
  switch (bytes[0]) {
    case kFixedWidthVersion:
      return to_mesh(read_fixed_width_payload(bytes));
    case kTraversalVersion:
      return to_mesh(read_traversal_payload(bytes, payload));
    default:
      throw MakerError("the link is from another version of the game (version " +
                       std::to_string(bytes[0]) + ")");
  }
}

LevelMesh in_link_form(const LevelMesh& mesh) {
  LinkLevel level = to_link_level(mesh);
  const ColourDepth made{kMadeColourBits};
  for (auto& colour : level.colours)
    for (std::uint8_t& channel : colour) {
      // The value whose widened byte is nearest, among the narrowed one and its neighbours.
      const int narrowed = made.narrow(channel);
      int best = narrowed;
      for (const int k : {narrowed - 1, narrowed + 1})
        if (k >= 0 && k < made.levels() &&
            std::abs(made.widen(k) - channel) < std::abs(made.widen(best) - channel))
          best = k;
      channel = made.widen(best);
    }
  return to_mesh(in_walking_order(level));
}

std::string own_level_key(const LevelMesh& mesh) {
  // 64-bit FNV-1a of the first form, which keeps the keys of levels kept before the second;
  // its upper bits mix best.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : fixed_width_payload(to_link_level(mesh))) {
    hash ^= byte;
    hash *= 0x100000001B3ull;
  }
  char key[12];
  std::snprintf(key, sizeof key, "u%010llx", static_cast<unsigned long long>(hash >> 24));
  return key;
}

}  // namespace shardsight::maker

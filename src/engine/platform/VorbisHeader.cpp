// What an Ogg Vorbis file says of itself. The layouts are those of the Ogg framing (RFC 3533) and
// of Vorbis I's identification header; written here because the libraries that know them build a
// whole decoder to tell them.
#include "engine/platform/VorbisHeader.hpp"

#include <cstdint>
#include <stdexcept>

namespace shardsight::engine {
namespace {

constexpr std::size_t kPageHeader = 27;  // up to and with the segment count
constexpr std::size_t kLongestPage = kPageHeader + 255 + 255 * 255;

std::uint64_t little_endian(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The whole length of the page that starts at `at`, or 0 when no whole page starts there.
std::size_t page_length(std::string_view bytes, std::size_t at) {
  if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) {
    return 0;
  }
  const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
  if (at + kPageHeader + segments > bytes.size()) return 0;
  std::size_t length = kPageHeader + segments;
  for (std::size_t s = 0; s < segments; ++s) {
    length += static_cast<unsigned char>(bytes[at + kPageHeader + s]);
  }
  return at + length <= bytes.size() ? length : 0;
}

}  // namespace

VorbisHeader read_vorbis_header(std::string_view bytes) {
  if (page_length(bytes, 0) == 0) throw std::runtime_error("not an Ogg stream");
  const std::size_t packet = kPageHeader + static_cast<unsigned char>(bytes[26]);
  // Type 1, "vorbis", version 0, channels, rate: 16 bytes.
  if (packet + 16 > bytes.size() || bytes[packet] != 1 || bytes.substr(packet + 1, 6) != "vorbis" ||
      little_endian(bytes, packet + 7, 4) != 0) {
    throw std::runtime_error("an Ogg stream, but not of Vorbis sound");
  }
  VorbisHeader header;
  header.channels = static_cast<unsigned char>(bytes[packet + 11]);
  header.rate = static_cast<int>(little_endian(bytes, packet + 12, 4));
  if (header.channels == 0 || header.rate <= 0) {
    throw std::runtime_error("the Vorbis header names no channels or no sample rate");
  }
  // The last page that ends a packet gives the position of the stream's last sample. Pages lie
  // back to back, so the last one starts within a page's longest length of the end.
  const std::size_t from = bytes.size() > kLongestPage ? bytes.size() - kLongestPage : 0;
  for (std::size_t at = bytes.size() - kPageHeader + 1; at-- > from;) {
    if (page_length(bytes, at) == 0) continue;
    const std::uint64_t granule = little_endian(bytes, at + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
    header.seconds = static_cast<double>(granule) / header.rate;
    return header;
  }
  throw std::runtime_error("the Ogg stream has no last page (the file is cut short)");
}

}  // namespace shardsight::engine

// The samples of a WAV file, read without SDL.
#include "engine/platform/WavData.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

// Walks the chunks of a RIFF WAVE file into a Layout, then either converts its sample data to
// floats or works out its length in seconds. Both public entry points begin with read_layout,
// which checks the container and the values later used as divisors. Only decode goes on to check
// the encoding, and it has to do so before sample_at, which picks its conversion from the format
// and bit count without refusing any.
constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

// Builds the little-endian value from its highest byte down, whatever the host's byte order: 44 AC
// 00 00 gives 0x0000AC44, or 44100. The caller makes sure four bytes exist at `at`. The unsigned
// cast keeps bytes from 0x80 up from being sign-extended.
std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t read_u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

struct Layout {
  int format = 0;
  int channels = 0;
  int sample_rate = 0;
  std::uint32_t byte_rate = 0;
  int block_align = 0;
  int bits = 0;
  // A view into the caller's bytes, not a copy, so a Layout must not outlive them.
  std::string_view data;
};

Layout read_layout(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    throw std::runtime_error("not a RIFF WAVE file");
  }
  Layout layout;
  bool have_format = false;
  bool have_data = false;
  // Needs a whole eight-byte chunk header; a shorter tail is ignored.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = read_u32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The stated size may run past the end of the file, so only what is there gets used.
    const std::size_t available = std::min(size, bytes.size() - body);
    if (id == "fmt ") {
      if (available < 16) throw std::runtime_error("the format chunk is too short");
      layout.format = read_u16(bytes, body);
      layout.channels = read_u16(bytes, body + 2);
      layout.sample_rate = static_cast<int>(read_u32(bytes, body + 4));
      layout.byte_rate = read_u32(bytes, body + 8);
      layout.block_align = read_u16(bytes, body + 12);
      layout.bits = read_u16(bytes, body + 14);
      // The tag sits at offset 24 and takes two bytes, hence 26.
      if (layout.format == kExtensible && available >= 26) {
        layout.format = read_u16(bytes, body + 24);  // the sub-format GUID starts with the tag
      }
      have_format = true;
    } else if (id == "data") {
      layout.data = bytes.substr(body, available);
      have_data = true;
    }
    // The two chunks may come in either order; nothing after the second is looked at.
    if (have_format && have_data) break;
    // A body of 5 bytes is followed by one pad byte, so the next header starts 6 bytes on.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!have_format) throw std::runtime_error("no format chunk");
  if (!have_data) throw std::runtime_error("no data chunk");
  if (layout.channels < 1 || layout.sample_rate < 1 || layout.block_align < 1) {
    throw std::runtime_error("the format chunk names no channels, rate or frame size");
  }
  return layout;
}

// `at` is a byte offset into the data, and the whole sample must lie inside it. decode() ensures
// this by counting whole frames and checking that a frame holds all its samples.
float sample_at(const Layout& layout, std::size_t at) {
  const std::string_view d = layout.data;
  if (layout.format == kFloat) {
    if (layout.bits == 32) {
      const std::uint32_t raw = read_u32(d, at);
      float value;
      // Copying the bits reinterprets them as a float without breaking the aliasing rules.
      std::memcpy(&value, &raw, sizeof value);
      return value;
    }
    const std::uint64_t raw =
        read_u32(d, at) | (static_cast<std::uint64_t>(read_u32(d, at + 4)) << 32);
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return static_cast<float>(value);
  }
  switch (layout.bits) {
    case 8:
      // Eight-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
      return (static_cast<unsigned char>(d[at]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(read_u16(d, at)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit becomes its sign bit.
      // 00 00 C0 becomes 0xC0000000, which is -1073741824, and divided by 2^31 gives -0.5.
      const std::int32_t value = static_cast<std::int32_t>(
          (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 8) |
          (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16) |
          (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 24));
      return static_cast<float>(value / 2147483648.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(read_u32(d, at)) / 2147483648.0);
  }
}

}  // namespace

WavData WavData::decode(std::string_view bytes) {
  const Layout layout = read_layout(bytes);
  const bool pcm = layout.format == kPcm && (layout.bits == 8 || layout.bits == 16 ||
                                             layout.bits == 24 || layout.bits == 32);
  const bool floats = layout.format == kFloat && (layout.bits == 32 || layout.bits == 64);
  if (!pcm && !floats) {
    throw std::runtime_error("unsupported encoding (format " + std::to_string(layout.format) +
                             ", " + std::to_string(layout.bits) +
                             " bits); only PCM and float WAVs play");
  }
  const std::size_t sample_bytes = static_cast<std::size_t>(layout.bits / 8);
  if (static_cast<std::size_t>(layout.block_align) < sample_bytes * layout.channels) {
    throw std::runtime_error("the frame size is smaller than its samples");
  }
  WavData wav;
  wav.channels = layout.channels;
  wav.sample_rate = layout.sample_rate;
  // Integer division drops an incomplete last frame: 10 bytes at 4 a frame make 2 frames.
  const std::size_t frames = layout.data.size() / layout.block_align;
  wav.samples.reserve(frames * layout.channels);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < layout.channels; ++channel) {
      wav.samples.push_back(sample_at(layout, frame * layout.block_align + channel * sample_bytes));
    }
  }
  return wav;
}

double WavData::measure(std::string_view bytes) {
  const Layout layout = read_layout(bytes);
  // The byte rate also serves encodings decode() refuses: 176400 bytes at 88200 a second last 2
  // seconds. Without one, whole frames over the sample rate give the length.
  if (layout.byte_rate > 0) return static_cast<double>(layout.data.size()) / layout.byte_rate;
  return static_cast<double>(layout.data.size() / layout.block_align) / layout.sample_rate;
}

}  // namespace shardsight::engine

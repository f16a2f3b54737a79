// Which kind of picture a file holds, from its first bytes, and the reader for it.
#include "engine/platform/desktop/PictureDecoder.hpp"

#include "engine/platform/desktop/PictureReaders.hpp"

#include <cstring>

namespace shardsight::engine {
namespace {

// Peeks at the first 32 bytes, picks a reader by signature and turns its picture if the
// orientation asks for it. Peeking consumes nothing, so the reader still starts at byte zero. The
// size limits are applied here for PNG before libpng runs, and the PNG and JPEG readers come back
// to the same check to word their refusals.
bool starts_with(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// The caller makes sure that four bytes follow `at`; 00 00 04 00 gives 1024.
std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

}  // namespace

void check_picture_size(unsigned long long width, unsigned long long height) {
  if (width == 0 || height == 0) throw RefusedError(Refusal::Damaged, "the picture has no pixels");
  // The sides are tested first, so the product cannot overflow. 30,000 × 20,000 passes on its
  // sides but is refused for its 600 million pixels.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    throw RefusedError(Refusal::TooLarge, "the picture is too large (" + std::to_string(width) +
                                              " × " + std::to_string(height) + " pixels)");
}

maker::Image decode_picture_file(const std::string& path, const PictureLimits& limits) {
  PictureInput input(path, limits);
  const std::span<const std::uint8_t> start = input.peek(32);
  ReadPicture read;
  if (starts_with(start, 0, "\x89PNG\r\n\x1a\n")) {
    // The header's size, before libpng sees the rest.
    if (start.size() < 24) throw RefusedError(Refusal::CutShort, "the picture is cut short");
    // Eight signature bytes and a four-byte chunk length put the type at 12, the width at 16 and
    // the height at 20, hence the 24 bytes asked for above.
    if (starts_with(start, 12, "IHDR"))
      check_picture_size(big_endian(start, 16), big_endian(start, 20));
    read = read_png(input);
  } else if (starts_with(start, 0, "\xFF\xD8\xFF")) {
    read = read_jpeg(input);
  } else if (starts_with(start, 0, "RIFF") && starts_with(start, 8, "WEBP")) {
    read = read_webp(input);
  } else if (starts_with(start, 0, "GIF87a") || starts_with(start, 0, "GIF89a")) {
    read = read_gif(input);
  } else if (is_heif(start)) {
    read = read_heif(input);
  } else {
    throw RefusedError(Refusal::NotAPicture, start.empty()
                                                 ? "the file is empty"
                                                 : "not a PNG, JPEG, WebP, HEIC or GIF picture");
  }
  if (read.orientation == Orientation::Upright) return std::move(read.image);
  return stand_upright(read.image, read.orientation);
}

}  // namespace shardsight::engine

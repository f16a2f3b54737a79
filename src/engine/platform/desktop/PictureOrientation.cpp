// EXIF orientation through libexif.
#include "engine/platform/desktop/PictureOrientation.hpp"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>
#include <vector>

namespace shardsight::engine {
namespace {

constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

Orientation exif_orientation(std::span<const std::uint8_t> exif) {
  // PNG's eXIf and WebP's EXIF hold the TIFF header alone; libexif reads the JPEG form.
  std::vector<std::uint8_t> block;
  if (exif.size() < sizeof kExifHeader || std::memcmp(exif.data(), kExifHeader, 6) != 0)
    block.assign(kExifHeader, kExifHeader + sizeof kExifHeader);
  block.insert(block.end(), exif.begin(), exif.end());
  if (block.size() > 0xFFFFFFFFu) return Orientation::Upright;
  const std::unique_ptr<ExifData, ExifDataFree> data(
      exif_data_new_from_data(block.data(), static_cast<unsigned int>(block.size())));
  if (!data) return Orientation::Upright;
  ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
    return Orientation::Upright;
  const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
}

maker::Image stand_upright(const maker::Image& picture, Orientation orientation) {
  // Each orientation as the stored pixel that shows at (x, y) upright: the axes swapped or not,
  // then the stored columns and rows read backwards or not.
  struct Turn {
    bool swaps, mirrors_x, mirrors_y;
  };
  static constexpr Turn kTurns[] = {
      {false, false, false}, {false, false, false}, {false, true, false},
      {false, true, true},   {false, false, true},  {true, false, false},
      {true, false, true},   {true, true, true},    {true, true, false},
  };
  const Turn turn = kTurns[static_cast<int>(orientation)];
  const int w = picture.width(), h = picture.height();
  maker::Image out(turn.swaps ? h : w, turn.swaps ? w : h);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const int u = turn.swaps ? y : x, v = turn.swaps ? x : y;
      out.at(x, y) = picture.at(turn.mirrors_x ? w - 1 - u : u, turn.mirrors_y ? h - 1 - v : v);
    }
  }
  return out;
}

}  // namespace shardsight::engine

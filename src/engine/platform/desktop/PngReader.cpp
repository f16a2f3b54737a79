// PNG through libpng, a row at a time. libpng reports faults by longjmp, so the decode runs in a
// function whose frame holds nothing with a destructor: everything it fills belongs to its caller.
#include "engine/platform/desktop/PictureReaders.hpp"
#include "maker/RowShrinker.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <vector>

namespace shardsight::engine {
namespace {

// What a decode leaves for its caller, whether it finished or jumped out.
struct Decode {
  PictureInput* input = nullptr;
  std::optional<maker::RowShrinker> shrinker;
  std::vector<std::uint8_t> row;  // one row, or the whole of a small interlaced picture
  std::vector<std::uint8_t> exif;
  std::string fault;                    // what libpng said
  std::optional<RefusedError> refusal;  // what the input said
  bool cut_short = false;
  std::jmp_buf jump;
};

void png_fault(png_structp png, png_const_charp message) {
  Decode& d = *static_cast<Decode*>(png_get_error_ptr(png));
  d.fault = message;
  std::longjmp(d.jump, 1);
}

void png_quiet(png_structp, png_const_charp) {}

// Exceptions must not cross libpng's frames: a fault of the input jumps out as libpng's do.
void png_input(png_structp png, png_bytep into, png_size_t size) {
  Decode& d = *static_cast<Decode*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    while (size > 0) {
      const std::size_t got = d.input->read(into, size);
      if (got == 0) {
        d.cut_short = true;
        failed = true;
        break;
      }
      into += got;
      size -= got;
    }
  } catch (const RefusedError& e) {
    d.refusal = e;
    failed = true;
  }
  if (failed) std::longjmp(d.jump, 1);
}

void read_rows(png_structp png, png_infop info, Decode& d, int max_side) {
  if (setjmp(d.jump)) return;
  png_set_read_fn(png, &d, png_input);
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // check_picture_size says why
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<unsigned long long>(width) * height > kMaxPixels)
    return;  // the caller says which
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  d.shrinker.emplace(static_cast<int>(width), static_cast<int>(height), max_side);
  d.row.resize(static_cast<std::size_t>(width) * 4);
  // An interlaced picture's last pass brings every odd row whole; when the picture shrinks by
  // at least two those rows are enough, and otherwise the picture is small enough to keep whole.
  const bool odd_rows_only = passes > 1 && std::max(width, height) >= 2u * max_side && height > 1;
  const bool whole = passes > 1 && !odd_rows_only;
  if (whole) d.row.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      std::uint8_t* row = whole ? &d.row[std::size_t{y} * width * 4] : d.row.data();
      png_read_row(png, row, nullptr);
      const bool last = pass == passes - 1;
      if (passes == 1 || (odd_rows_only && last && y % 2 == 1))
        d.shrinker->add_row(static_cast<int>(y), row, 4);
      if (y % 64 == 0) {
        d.refusal = d.input->overdue();
        if (d.refusal) return;
      }
    }
  }
  if (whole)
    for (png_uint_32 y = 0; y < height; ++y)
      d.shrinker->add_row(static_cast<int>(y), &d.row[std::size_t{y} * width * 4], 4);
  // An eXIf chunk may come after the pixels.
  png_read_end(png, info);
  png_uint_32 exif_size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &exif_size, &exif) != 0 && exif)
    d.exif.assign(exif, exif + exif_size);
}

struct PngStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

ReadPicture read_png(PictureInput& input) {
  Decode d;
  d.input = &input;
  PngStructs structs;
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, png_fault, png_quiet);
  structs.info = structs.png ? png_create_info_struct(structs.png) : nullptr;
  if (!structs.info) throw RefusedError(Refusal::TooLarge, "not enough memory to read the picture");
  read_rows(structs.png, structs.info, d, input.limits().max_side);
  if (d.refusal) throw *d.refusal;
  // A fault at the end of the file is the file being cut short, whatever libpng calls it.
  if (d.cut_short || (!d.fault.empty() && input.ended()))
    throw RefusedError(Refusal::CutShort, "the picture is cut short");
  if (!d.fault.empty())
    throw RefusedError(Refusal::Damaged, "the picture is damaged (" + d.fault + ")");
  if (!d.shrinker) {
    check_picture_size(png_get_image_width(structs.png, structs.info),
                       png_get_image_height(structs.png, structs.info));
    throw RefusedError(Refusal::Damaged, "the picture is damaged");
  }
  return {d.shrinker->finish(), exif_orientation(d.exif)};
}

}  // namespace shardsight::engine

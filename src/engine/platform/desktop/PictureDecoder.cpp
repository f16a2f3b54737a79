// PNG and JPEG decoding into a shrunk picture. Both libraries report faults by longjmp, so each
// decode runs in a function whose frame holds nothing with a destructor: everything it fills
// belongs to its caller.
#include "engine/platform/desktop/PictureDecoder.hpp"

#include "maker/LevelLink.hpp"
#include "maker/RowShrinker.hpp"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// libjpeg's headers need stdio's and stddef's types declared first.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace shardsight::engine {
namespace {

using maker::MakerError;

// Beyond these a file is more likely hostile than a photo (the largest cameras make ~200 MP).
constexpr long long kMaxPixels = 400'000'000;
constexpr int kMaxSide = 65'500;
// A progressive JPEG keeps every coefficient of the picture until its last scan (about three
// bytes a pixel, 160 MB for 50 MP): beyond this libjpeg refuses it rather than take more.
constexpr long kMaxJpegMemory = 256L << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What a decode leaves for its caller, whether it finished or jumped out.
struct Decode {
  std::optional<maker::RowShrinker> shrinker;
  std::vector<std::uint8_t> row;  // one row, or the whole of a small interlaced picture
  std::string fault;              // empty when the picture was read whole
  bool cut_short = false;
  std::jmp_buf jump;
};

std::string check_size(unsigned long long width, unsigned long long height) {
  if (width == 0 || height == 0) return "the picture has no pixels";
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    return "the picture is too large (" + std::to_string(width) + " × " + std::to_string(height) +
           " pixels)";
  return {};
}

// ---- PNG

void png_fault(png_structp png, png_const_charp message) {
  Decode& d = *static_cast<Decode*>(png_get_error_ptr(png));
  d.fault = message;
  std::longjmp(d.jump, 1);
}

void png_quiet(png_structp, png_const_charp) {}

void read_png(std::FILE* file, png_structp png, png_infop info, Decode& d, int max_side) {
  if (setjmp(d.jump)) return;
  png_init_io(png, file);
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // check_size says why
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  d.fault = check_size(width, height);
  if (!d.fault.empty()) return;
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
    }
  }
  if (whole)
    for (png_uint_32 y = 0; y < height; ++y)
      d.shrinker->add_row(static_cast<int>(y), &d.row[std::size_t{y} * width * 4], 4);
  png_read_end(png, nullptr);
}

void decode_png(std::FILE* file, Decode& d, int max_side) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, png_fault, png_quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw MakerError("not enough memory to read the picture");
  }
  read_png(file, png, info, d, max_side);
  png_destroy_read_struct(&png, &info, nullptr);
}

// ---- JPEG

struct JpegErrors {
  jpeg_error_mgr manager;
  Decode* decode;
};

void jpeg_fault(j_common_ptr cinfo) {
  Decode& d = *reinterpret_cast<JpegErrors*>(cinfo->err)->decode;
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  d.fault = cinfo->err->msg_code == JERR_NO_BACKING_STORE
                ? "the picture is too large to read (a progressive JPEG of this size)"
                : message;
  std::longjmp(d.jump, 1);
}

// libjpeg goes on past the end of a cut file, filling grey: that is a fault for us.
void jpeg_notice(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegErrors*>(cinfo->err)->decode->cut_short = true;
}

void read_jpeg(std::FILE* file, jpeg_decompress_struct& cinfo, Decode& d, int max_side) {
  if (setjmp(d.jump)) return;
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  d.fault = check_size(cinfo.image_width, cinfo.image_height);
  if (!d.fault.empty()) return;
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    d.fault = "a CMYK JPEG picture cannot be read; save it as RGB";
    return;
  }
  cinfo.out_color_space = JCS_RGB;
  // The largest reduction libjpeg offers that still leaves at least max_side; the box filter
  // does the rest.
  const unsigned larger = std::max(cinfo.image_width, cinfo.image_height);
  unsigned denom = 1;
  while (denom < 8 && larger / (denom * 2) >= static_cast<unsigned>(max_side)) denom *= 2;
  cinfo.scale_num = 1;
  cinfo.scale_denom = denom;
  jpeg_start_decompress(&cinfo);
  d.shrinker.emplace(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                     max_side);
  d.row.resize(static_cast<std::size_t>(cinfo.output_width) * 3);
  while (cinfo.output_scanline < cinfo.output_height && !d.cut_short) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = d.row.data();
    jpeg_read_scanlines(&cinfo, &row, 1);
    d.shrinker->add_row(y, d.row.data(), 3);
  }
  if (!d.cut_short) jpeg_finish_decompress(&cinfo);
}

void decode_jpeg(std::FILE* file, Decode& d, int max_side) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpeg_fault;
  errors.manager.emit_message = jpeg_notice;
  errors.decode = &d;
  read_jpeg(file, cinfo, d, max_side);
  jpeg_destroy_decompress(&cinfo);
}

}  // namespace

maker::Image decode_picture_file(const std::string& path, int max_side) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw MakerError("the file cannot be opened: " + std::string(std::strerror(errno)));
  // The signature, and for a PNG its header's size, read before either library sees the file.
  unsigned char start[24] = {};
  const std::size_t got = std::fread(start, 1, sizeof start, file.get());
  std::rewind(file.get());
  const bool png = got >= 8 && png_sig_cmp(start, 0, 8) == 0;
  const bool jpeg = got >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
  if (!png && !jpeg) throw MakerError("not a PNG or JPEG picture");
  if (png && got < sizeof start) throw MakerError("the picture is cut short");
  if (png && std::memcmp(start + 12, "IHDR", 4) == 0) {
    auto big_endian = [&](int at) {
      return std::uint32_t{start[at]} << 24 | std::uint32_t{start[at + 1]} << 16 |
             std::uint32_t{start[at + 2]} << 8 | start[at + 3];
    };
    const std::string fault = check_size(big_endian(16), big_endian(20));
    if (!fault.empty()) throw MakerError(fault);
  }
  Decode d;
  if (png)
    decode_png(file.get(), d, max_side);
  else
    decode_jpeg(file.get(), d, max_side);
  // A fault at the end of the file is the file being cut short, whatever the library calls it.
  if (d.cut_short || (!d.fault.empty() && std::feof(file.get())))
    throw MakerError("the picture is cut short");
  if (!d.fault.empty()) {
    if (d.fault.rfind("the picture", 0) == 0 || d.fault.rfind("a CMYK", 0) == 0)
      throw MakerError(d.fault);
    throw MakerError("the picture is damaged (" + d.fault + ")");
  }
  return d.shrinker->finish();
}

}  // namespace shardsight::engine

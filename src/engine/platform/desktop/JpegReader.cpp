// JPEG through libjpeg, already scaled down by the library and a row at a time. libjpeg reports
// faults by longjmp, so the decode runs in a function whose frame holds nothing with a
// destructor: everything it fills belongs to its caller.
#include "engine/platform/desktop/PictureReaders.hpp"
#include "maker/RowShrinker.hpp"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

// libjpeg's headers need stdio's and stddef's types declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace shardsight::engine {
namespace {

// A progressive JPEG keeps every coefficient of the picture until its last scan (about three
// bytes a pixel, 160 MB for 50 MP): beyond this libjpeg refuses it rather than take more.
constexpr long kMaxJpegMemory = 256L << 20;
// A camera's progressive JPEG has about ten scans. Each scan is a pass over the whole picture,
// so a file that repeats one a thousand times costs minutes for nothing.
constexpr int kMaxScans = 100;

// What a decode leaves for its caller, whether it finished or jumped out.
struct Decode {
  PictureInput* input = nullptr;
  std::optional<maker::RowShrinker> shrinker;
  std::vector<std::uint8_t> row;
  std::vector<std::uint8_t> exif;
  std::string fault;                    // what libjpeg said
  std::optional<RefusedError> refusal;  // what the input or a limit said
  bool cut_short = false;
  std::jmp_buf jump;
};

struct Source {
  jpeg_source_mgr manager;
  Decode* decode;
  std::array<std::uint8_t, 64 * 1024> buffer;
};

struct Errors {
  jpeg_error_mgr manager;
  Decode* decode;
};

struct Progress {
  jpeg_progress_mgr manager;
  Decode* decode;
};

Decode& decode_of(j_common_ptr cinfo) {
  return *reinterpret_cast<Errors*>(cinfo->err)->decode;
}

void jpeg_fault(j_common_ptr cinfo) {
  Decode& d = decode_of(cinfo);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  if (cinfo->err->msg_code == JERR_NO_BACKING_STORE || cinfo->err->msg_code == JERR_OUT_OF_MEMORY) {
    d.refusal = RefusedError(Refusal::TooLarge,
                             "the picture is too large to read (a progressive JPEG of this size)");
  }
  d.fault = message;
  std::longjmp(d.jump, 1);
}

// libjpeg goes on past broken data, filling grey where it found none: for us that is a damaged
// picture. Extraneous bytes before a marker are left alone: many cameras write them. Like every
// jump out of libjpeg, the refusal is stored by a statement of its own first, so that nothing
// with a destructor is alive in the frame that jumps.
void jpeg_notice(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  Decode& d = decode_of(cinfo);
  switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF: {
      // The end marker that stands in for the missing end of the file.
      if (d.cut_short) {
        d.refusal = RefusedError(Refusal::CutShort, "the picture is cut short");
      } else {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        d.refusal =
            RefusedError(Refusal::Damaged, std::string("the picture is damaged (") + message + ")");
      }
      std::longjmp(d.jump, 1);
    }
    default:
      break;
  }
}

void jpeg_progress(j_common_ptr cinfo) {
  Decode& d = decode_of(cinfo);
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    d.refusal = RefusedError(Refusal::TooSlow, "the picture is made of more than " +
                                                   std::to_string(kMaxScans) +
                                                   " scans; no photo needs so many");
  } else {
    d.refusal = d.input->overdue();
  }
  if (d.refusal) std::longjmp(d.jump, 1);
}

// ---- the source: the input, read forward only

void source_init(j_decompress_ptr) {}
void source_term(j_decompress_ptr) {}

boolean source_fill(j_decompress_ptr cinfo) {
  Source& source = *reinterpret_cast<Source*>(cinfo->src);
  Decode& d = *source.decode;
  std::size_t got = 0;
  bool failed = false;
  try {
    got = d.input->read(source.buffer.data(), source.buffer.size());
  } catch (const RefusedError& e) {
    d.refusal = e;
    failed = true;
  }
  if (failed) std::longjmp(d.jump, 1);
  if (got == 0) {
    // The file ended before the picture did: an end marker lets libjpeg stop, and the caller
    // refuses the picture as cut short.
    d.cut_short = true;
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    got = 2;
  }
  source.manager.next_input_byte = source.buffer.data();
  source.manager.bytes_in_buffer = got;
  return TRUE;
}

void source_skip(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr& manager = *cinfo->src;
  while (count > 0) {
    if (manager.bytes_in_buffer == 0) source_fill(cinfo);
    const std::size_t n = std::min(manager.bytes_in_buffer, static_cast<std::size_t>(count));
    manager.next_input_byte += n;
    manager.bytes_in_buffer -= n;
    count -= static_cast<long>(n);
  }
}

int next_byte(j_decompress_ptr cinfo) {
  jpeg_source_mgr& manager = *cinfo->src;
  if (manager.bytes_in_buffer == 0) source_fill(cinfo);
  --manager.bytes_in_buffer;
  return *manager.next_input_byte++;
}

// Keeps the first APP1 segment that holds EXIF data and skips every other one, so a file of many
// APP1 segments costs no memory.
boolean read_app1(j_decompress_ptr cinfo) {
  Decode& d = decode_of(reinterpret_cast<j_common_ptr>(cinfo));
  int length = next_byte(cinfo) << 8;
  length += next_byte(cinfo);
  length -= 2;
  const bool keep = d.exif.empty();
  for (int i = 0; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(next_byte(cinfo));
    if (keep) d.exif.push_back(byte);
  }
  if (keep && (d.exif.size() < 6 || std::memcmp(d.exif.data(), "Exif\0\0", 6) != 0)) d.exif.clear();
  return TRUE;
}

void read_rows(jpeg_decompress_struct& cinfo, Source& source, Progress& progress, Decode& d,
               int max_side) {
  if (setjmp(d.jump)) return;
  jpeg_create_decompress(&cinfo);  // clears everything but the error manager
  cinfo.src = &source.manager;
  cinfo.progress = &progress.manager;
  cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, read_app1);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxSide ||
      cinfo.image_height > kMaxSide ||
      static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels)
    return;  // the caller says which
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) return;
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
    if (y % 64 == 0) {
      d.refusal = d.input->overdue();
      if (d.refusal) return;
    }
  }
  if (!d.cut_short) jpeg_finish_decompress(&cinfo);
}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

}  // namespace

ReadPicture read_jpeg(PictureInput& input) {
  Decode d;
  d.input = &input;
  Errors errors{};
  errors.decode = &d;
  Source source{};
  source.decode = &d;
  source.manager.init_source = source_init;
  source.manager.fill_input_buffer = source_fill;
  source.manager.skip_input_data = source_skip;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = source_term;
  Progress progress{};
  progress.manager.progress_monitor = jpeg_progress;
  progress.decode = &d;
  Decompressor decompressor;
  jpeg_decompress_struct& cinfo = decompressor.cinfo;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpeg_fault;
  errors.manager.emit_message = jpeg_notice;
  read_rows(cinfo, source, progress, d, input.limits().max_side);
  if (d.refusal) throw *d.refusal;
  if (d.cut_short) throw RefusedError(Refusal::CutShort, "the picture is cut short");
  if (!d.fault.empty())
    throw RefusedError(Refusal::Damaged, "the picture is damaged (" + d.fault + ")");
  if (!d.shrinker) {
    check_picture_size(cinfo.image_width, cinfo.image_height);
    throw RefusedError(Refusal::Cmyk, "a CMYK JPEG picture cannot be read; save it as RGB");
  }
  return {d.shrinker->finish(), exif_orientation(d.exif)};
}

}  // namespace shardsight::engine

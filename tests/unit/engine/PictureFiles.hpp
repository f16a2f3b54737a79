// Picture files made from a pixel function, for the decoder's tests and benchmarks: PNG and JPEG a
// row at a time (a picture of any size without holding it), WebP, HEIC and GIF whole, each through
// the library that reads it, and EXIF blocks to go in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// libjpeg's header needs stdio's and stddef's types declared first.
#include <gif_lib.h>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <webp/encode.h>

namespace picture_files {

using Pixel = std::array<std::uint8_t, 4>;  // straight RGBA
using PixelAt = std::function<Pixel(int x, int y)>;

using Bytes = std::vector<std::uint8_t>;

// An EXIF block as a JPEG's APP1 holds it ("Exif\0\0", then a TIFF header of that byte order)
// that records `orientation` and nothing else.
inline Bytes exif_block(int orientation, bool big_endian = true) {
  // The whole block is 32 bytes: 6 of prefix, 8 of TIFF header, 2 for the entry count, 12 for the
  // entry and 4 for the next directory. Offsets inside it count from the TIFF header, not from the
  // prefix.
  Bytes b = {'E', 'x', 'i', 'f', 0, 0};
  const auto u16 = [&](unsigned v) {
    if (big_endian)
      b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    else
      b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
  };
  // Swaps the halves as well as the bytes within them: 8 is 00 00 00 08 in big-endian order and 08
  // 00 00 00 in little-endian.
  const auto u32 = [&](unsigned v) {
    if (big_endian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  b.insert(b.end(), big_endian ? std::initializer_list<std::uint8_t>{'M', 'M'}
                               : std::initializer_list<std::uint8_t>{'I', 'I'});
  u16(42);
  u32(8);  // the first directory, right after the header
  u16(1);  // one entry: Orientation, SHORT, one value
  u16(0x0112);
  u16(3);
  u32(1);
  // A short value fills the front of the four-byte value field in either byte order, so the
  // padding follows it: 6 is 00 06 00 00 or 06 00 00 00.
  u16(static_cast<unsigned>(orientation));
  u16(0);
  u32(0);  // no next directory
  return b;
}

struct PngOptions {
  bool adam7 = false;
  Bytes exif = {};  // the TIFF data of an eXIf chunk, without "Exif\0\0"
};

// channels 1 (grey), 3 or 4.
inline void write_png(const std::string& path, int width, int height, int channels,
                      const PixelAt& pixel, const PngOptions& options) {
  const bool adam7 = options.adam7;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this has to be set before the writing calls
  // below.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error(path + ": libpng failed");
  png_init_io(png, file);
  // The lowest level of real compression: quick for big pictures, and the pixels are the same at
  // any level.
  png_set_compression_level(png, 1);
  const int type = channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : channels == 3 ? PNG_COLOR_TYPE_RGB
                                   : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, width, height, 8, type, adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // png_set_eXIf_1 wants a pointer it may write through, and the options are const, hence the
  // copy. It must be called before png_write_info, which writes the chunks that precede the image.
  Bytes exif = options.exif;
  if (!exif.empty()) png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
  // For Adam7 libpng asks for seven passes over the whole picture and picks each pass's pixels
  // itself. The pixel function is thus called seven times for each pixel and must give the same
  // answer each time.
  const int passes = adam7 ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Pixel p = pixel(x, y);
        // Grey keeps only the red value, and three channels drop alpha.
        for (int c = 0; c < channels; ++c) row[x * channels + c] = p[c];
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// adam7 interlaces.
inline void write_png(const std::string& path, int width, int height, int channels,
                      const PixelAt& pixel, bool adam7 = false) {
  write_png(path, width, height, channels, pixel, PngOptions{.adam7 = adam7});
}

// A scan script given in scans replaces the one that progressive would set up, because it is
// assigned later.
struct JpegOptions {
  int quality = 90;
  bool progressive = false;
  bool cmyk = false;
  Bytes exif = {};                         // an APP1 block, from "Exif\0\0" on
  std::vector<jpeg_scan_info> scans = {};  // a progressive scan script of its own
};

inline void write_jpeg(const std::string& path, int width, int height, const PixelAt& pixel,
                       const JpegOptions& options = {}) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write");
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width;
  cinfo.image_height = height;
  const int channels = options.cmyk ? 4 : 3;
  cinfo.input_components = channels;
  cinfo.in_color_space = options.cmyk ? JCS_CMYK : JCS_RGB;
  // jpeg_set_defaults reads the input colour space, so that comes first, and it resets the scan
  // script, so the progressive settings come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (!options.scans.empty()) {
    cinfo.scan_info = options.scans.data();
    cinfo.num_scans = static_cast<int>(options.scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  if (!options.exif.empty()) {
    // Extra markers may only be written between the start of compression and the first row.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, options.exif.data(),
                      static_cast<unsigned>(options.exif.size()));
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Pixel p = pixel(x, y);
      // For CMYK the three colours are inverted and the fourth channel is a constant 255: red is
      // stored as 0, 255, 255, 255.
      for (int c = 0; c < 3; ++c) row[x * channels + c] = options.cmyk ? 255 - p[c] : p[c];
      if (options.cmyk) row[x * channels + 3] = 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // This writes the last data through the file, so it has to come before the fclose.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

inline Bytes rgba_of(int width, int height, const PixelAt& pixel) {
  Bytes rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (const std::uint8_t c : pixel(x, y)) rgba.push_back(c);
  return rgba;
}

// An existing file is replaced, so tests can reuse one path, and empty input leaves a file of zero
// bytes.
inline void write_bytes(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// A WebP, lossy or lossless; with EXIF data it is the extended form with an EXIF chunk.
inline Bytes webp_bytes(int width, int height, const PixelAt& pixel, bool lossless,
                        const Bytes& exif = {}) {
  const Bytes rgba = rgba_of(width, height, pixel);
  std::uint8_t* out = nullptr;
  const std::size_t size = lossless
                               ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out)
                               : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90, &out);
  if (size == 0) throw std::runtime_error("libwebp could not encode");
  // libwebp allocated the buffer, so it is copied into a vector and given back through WebPFree.
  Bytes simple(out, out + size);
  WebPFree(out);
  if (exif.empty()) return simple;
  // RIFF, then VP8X (flags, canvas), the image's chunk as it was, EXIF.
  const auto u32 = [](Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u24 = [](Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 3; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  Bytes chunks = {'V', 'P', '8', 'X'};
  // A chunk's size counts its payload alone: here 4 bytes of flags and 3 for each side of the
  // canvas.
  u32(chunks, 10);
  chunks.insert(chunks.end(), {0x08, 0, 0, 0});  // the EXIF flag
  // The format stores each side less one, so 64 is written as 63.
  u24(chunks, width - 1);
  u24(chunks, height - 1);
  // The first 12 bytes are the simple file's own RIFF header, which the new one replaces.
  chunks.insert(chunks.end(), simple.begin() + 12, simple.end());
  chunks.insert(chunks.end(), {'E', 'X', 'I', 'F'});
  // A block that is not empty must therefore hold at least the six bytes of "Exif\0\0".
  const Bytes tiff(exif.begin() + 6, exif.end());  // WebP keeps the TIFF data alone
  u32(chunks, static_cast<std::uint32_t>(tiff.size()));
  chunks.insert(chunks.end(), tiff.begin(), tiff.end());
  // RIFF chunks start at even offsets. The padding byte is left out of the chunk's size but counts
  // in the file's.
  if (tiff.size() % 2 == 1) chunks.push_back(0);
  Bytes file = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8 bytes and takes in the 4 of "WEBP".
  u32(file, static_cast<std::uint32_t>(chunks.size() + 4));
  file.insert(file.end(), {'W', 'E', 'B', 'P'});
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

// A HEIC through libheif's HEVC encoder; false when this libheif has none.
inline bool write_heic(const std::string& path, int width, int height, const PixelAt& pixel) {
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
      heif_error_Ok) {
    heif_context_free(context);
    return false;
  }
  heif_encoder_set_lossy_quality(encoder, 90);
  heif_image* image = nullptr;
  heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
  int stride = 0;
  // Rows may be padded, so they are stepped through by the stride libheif gives and not by width ×
  // 3.
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) plane[y * stride + x * 3 + c] = pixel(x, y)[c];
  // If encoding fails, && skips the write. The result is kept until everything is released, so the
  // throw below leaks nothing.
  const bool written =
      heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
      heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  if (!written) throw std::runtime_error(path + ": libheif could not encode");
  return true;
}

// A GIF of the picture's colours (at most 256 of them), alpha below 128 transparent; the frame
// may be interlaced and sit inside a larger canvas.
struct GifOptions {
  bool interlaced = false;
  int canvas_width = 0, canvas_height = 0, left = 0, top = 0;  // 0: the frame's own
};

inline void write_gif(const std::string& path, int width, int height, const PixelAt& pixel,
                      const GifOptions& options = {}) {
  std::vector<Pixel> palette;
  std::vector<GifPixelType> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Pixel p = pixel(x, y);
      // All transparent pixels become one palette entry, whatever their colour. Alpha keeps it
      // apart from opaque black.
      p = p[3] < 128 ? Pixel{0, 0, 0, 0} : Pixel{p[0], p[1], p[2], 255};
      std::size_t i = 0;
      while (i < palette.size() && palette[i] != p) ++i;
      if (i == palette.size()) palette.push_back(p);
      // Checked before the index is stored, so 255 is the highest index and fits a byte.
      if (palette.size() > 256) throw std::runtime_error("too many colours for a GIF");
      indices.push_back(static_cast<GifPixelType>(i));
    }
  }
  while (palette.size() < 2) palette.push_back({0, 0, 0, 255});
  // A GIF colour table's size is a power of two, at least 2: three colours need 2 bits and a table
  // of 4, and 64 colours need 6 bits.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  int transparent = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    map->Colors[i] = {palette[i][0], palette[i][1], palette[i][2]};
    if (palette[i][3] == 0) transparent = static_cast<int>(i);
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error(path + ": cannot write");
  // Transparency belongs to GIF89a. The version has to be chosen before the screen description,
  // which writes the file's header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, options.canvas_width ? options.canvas_width : width,
                    options.canvas_height ? options.canvas_height : height, bits, 0, map);
  // The extension applies to the image that follows, so it must precede the image description.
  if (transparent >= 0) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparent;
    GifByteType block[4];
    const std::size_t length = EGifGCBToExtension(&control, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block);
  }
  EGifPutImageDesc(gif, options.left, options.top, width, height, options.interlaced, nullptr);
  const auto line = [&](int y) {
    EGifPutLine(gif, &indices[static_cast<std::size_t>(y) * width], width);
  };
  if (options.interlaced) {
    // giflib only records the interlace flag, so the rows must be handed over in the interlaced
    // order. For 10 rows: 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    constexpr int kStart[] = {0, 4, 2, 1}, kEvery[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kEvery[pass]) line(y);
  } else {
    for (int y = 0; y < height; ++y) line(y);
  }
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the map, so this one is still ours to free.
  GifFreeMapObject(map);
}

}  // namespace picture_files

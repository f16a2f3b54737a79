// PNG and JPEG files made a row at a time from a pixel function, for the decoder's tests and
// benchmarks: a picture of any size without holding it.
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
#include <jpeglib.h>
#include <png.h>

namespace picture_files {

using Pixel = std::array<std::uint8_t, 4>;  // straight RGBA
using PixelAt = std::function<Pixel(int x, int y)>;

// channels 1 (grey), 3 or 4; adam7 interlaces.
inline void write_png(const std::string& path, int width, int height, int channels,
                      const PixelAt& pixel, bool adam7 = false) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back to this point, so a failure in one of the calls
  // below comes out as this exception.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error(path + ": libpng failed");
  png_init_io(png, file);
  // Level 1 is zlib's fastest: large test pictures are written quickly at the cost of bigger
  // files.
  png_set_compression_level(png, 1);
  const int type = channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : channels == 3 ? PNG_COLOR_TYPE_RGB
                                   : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, width, height, 8, type, adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row is reused for the whole picture. The width is widened first, so the product is not
  // computed in int.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
  // Adam7 takes 7 passes. libpng wants the full rows in each pass and picks out that pass's pixels
  // itself, so pixel is asked 7 times for the same point and must give the same answer each time.
  const int passes = adam7 ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Pixel p = pixel(x, y);
        // Grey takes the red value alone, and three channels drop the alpha.
        for (int c = 0; c < channels; ++c) row[x * channels + c] = p[c];
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// Alpha is ignored. JPEG is lossy, so decoded pixels come close to what pixel returned but need
// not equal it.
inline void write_jpeg(const std::string& path, int width, int height, const PixelAt& pixel,
                       int quality = 90) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write");
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager goes in before jpeg_create_compress, which already reports through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so that is set first; they also reset the
  // quantization tables, so the quality comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Pixel p = pixel(x, y);
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = p[c];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing flushes the last buffered bytes into the file, so it comes before fclose.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

}  // namespace picture_files

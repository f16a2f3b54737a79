// GIF through giflib: the first frame on its canvas, a row at a time (an interlaced frame, whose
// rows come in four passes, is gathered whole first).
#include "engine/platform/desktop/PictureReaders.hpp"
#include "maker/RowShrinker.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace shardsight::engine {
namespace {

// An interlaced frame waits whole as one byte a pixel.
constexpr long long kMaxInterlacedPixels = 64'000'000;

// Ties gif_input to read_gif through giflib's UserData: the callback records why input stopped,
// and read_gif turns that into the error it throws. It is declared before the GIF handle there, so
// it outlives it.
struct Reading {
  PictureInput* input = nullptr;
  std::optional<RefusedError> refusal;
  bool cut_short = false;
};

// Exceptions must not cross giflib's frames: a fault of the input is a short read for giflib,
// and said by the caller.
int gif_input(GifFileType* gif, GifByteType* into, int size) {
  Reading& reading = *static_cast<Reading*>(gif->UserData);
  int given = 0;
  try {
    // The input may hand over fewer bytes than asked, so it is read until the request is filled or
    // a read returns nothing.
    while (given < size) {
      const std::size_t got =
          reading.input->read(into + given, static_cast<std::size_t>(size - given));
      if (got == 0) {
        reading.cut_short = true;
        break;
      }
      given += static_cast<int>(got);
    }
  } catch (const RefusedError& e) {
    reading.refusal = e;
  }
  return given;
}

struct GifClose {
  // unique_ptr does not call its deleter on null, so a failed open never gets here.
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

}  // namespace

ReadPicture read_gif(PictureInput& input) {
  Reading reading;
  reading.input = &input;
  int error = 0;
  const std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&reading, gif_input, &error));
  // The input's own refusal comes first, then a cut-off file, and only then giflib's code, because
  // giflib sees either of the first two merely as a failed read.
  const auto fail = [&](int code) -> RefusedError {
    if (reading.refusal) return *reading.refusal;
    if (reading.cut_short) return RefusedError(Refusal::CutShort, "the picture is cut short");
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM)
      return RefusedError(Refusal::TooLarge, "not enough memory to read the picture");
    const char* said = GifErrorString(code);
    return RefusedError(Refusal::Damaged,
                        std::string("the picture is damaged (") + (said ? said : "GIF") + ")");
  };
  // With no handle there is no gif->Error to ask, so the code comes from the open call.
  if (!gif) throw fail(error);

  // Palette indices run from 0 to 255, so -1 matches none and every pixel counts as opaque.
  int transparent = -1;
  // Walks the records up to the first frame's descriptor; of several graphics control blocks
  // before it, the last readable one sets the transparent index.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) throw fail(gif->Error);
    if (record == TERMINATE_RECORD_TYPE)
      throw RefusedError(Refusal::Damaged, "the picture is damaged (a GIF with no frame)");
    if (record == IMAGE_DESC_RECORD_TYPE) break;
    if (record != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) throw fail(gif->Error);
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
      GraphicsControlBlock control{};
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    }
    // An extension is a chain of blocks ended by a null one, and it must be read to its end before
    // the next record. The chain can be long, hence the time check.
    while (block) {
      if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) throw fail(gif->Error);
      input.check_time();
    }
  }
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) throw fail(gif->Error);
  const GifImageDesc& frame = gif->Image;
  // A frame's own palette takes precedence over the file's shared one.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || frame.Width <= 0 || frame.Height <= 0)
    throw RefusedError(Refusal::Damaged, "the picture is damaged (a GIF frame with no colours)");
  // The canvas holds the frame; what the frame leaves uncovered is transparent.
  const int width = std::max<int>(gif->SWidth, frame.Left + frame.Width);
  // A frame may reach past the declared canvas: with a height of 100, a frame 90 high at top 20
  // makes it 110. Every frame pixel then fits in the row buffer.
  const int height = std::max<int>(gif->SHeight, frame.Top + frame.Height);
  check_picture_size(width, height);
  if (frame.Interlace && static_cast<long long>(frame.Width) * frame.Height > kMaxInterlacedPixels)
    throw RefusedError(Refusal::TooLarge, "the picture is too large (an interlaced GIF)");

  // Allocated only after the size checks. An interlaced frame needs all its rows, any other just
  // one that is reused.
  std::vector<GifPixelType> indices(static_cast<std::size_t>(frame.Width) *
                                    (frame.Interlace ? frame.Height : 1));
  if (frame.Interlace) {
    // The first row and the step of each pass. A frame of 10 rows arrives as 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9, and each row is stored at its final place.
    constexpr int kStart[] = {0, 4, 2, 1}, kEvery[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = kStart[pass]; y < frame.Height; y += kEvery[pass]) {
        if (DGifGetLine(gif.get(), &indices[static_cast<std::size_t>(y) * frame.Width],
                        frame.Width) == GIF_ERROR)
          throw fail(gif->Error);
      }
      input.check_time();
    }
  }
  maker::RowShrinker shrinker(width, height, input.limits().max_side);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    // The buffer is reused, so without clearing it the previous row would show through wherever
    // this one is transparent or uncovered.
    std::fill(row.begin(), row.end(), 0);
    // With the frame at top 20, canvas row 25 takes frame row 5, and canvas row 10 gives -10 and
    // stays clear.
    const int fy = y - frame.Top;
    if (fy >= 0 && fy < frame.Height) {
      GifPixelType* line =
          frame.Interlace ? &indices[static_cast<std::size_t>(fy) * frame.Width] : indices.data();
      // giflib hands out rows in file order, which for a frame that is not interlaced is top to
      // bottom, the order of this loop.
      if (!frame.Interlace && DGifGetLine(gif.get(), line, frame.Width) == GIF_ERROR)
        throw fail(gif->Error);
      for (int fx = 0; fx < frame.Width; ++fx) {
        const int index = line[fx];
        // An index beyond the palette has no colour to look up and stays transparent, like the
        // transparent index itself.
        if (index == transparent || index >= colours->ColorCount) continue;
        const GifColorType& c = colours->Colors[index];
        std::uint8_t* pixel = &row[static_cast<std::size_t>(frame.Left + fx) * 4];
        pixel[0] = c.Red;
        pixel[1] = c.Green;
        pixel[2] = c.Blue;
        pixel[3] = 255;
      }
    }
    shrinker.add_row(y, row.data(), 4);
    if (y % 64 == 0) input.check_time();
  }
  return {shrinker.finish(), Orientation::Upright};
}

}  // namespace shardsight::engine

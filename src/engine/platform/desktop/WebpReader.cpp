// WebP through libwebp: the first frame, decoded already shrunk by libwebp's own scaler.
#include "engine/platform/desktop/PictureReaders.hpp"
#include "maker/RowShrinker.hpp"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace shardsight::engine {
namespace {

// libwebp needs the file whole; a phone's WebP is a few megabytes.
constexpr std::size_t kMaxWebpBytes = std::size_t{64} << 20;
// A lossless WebP keeps four bytes of every pixel while it decodes.
constexpr long long kMaxLosslessPixels = 64'000'000;
// How much of the file the decoder takes between two looks at the clock.
constexpr std::size_t kStep = 256 * 1024;

struct DemuxDelete {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct IDecoderDelete {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// Scales one side by max_side / larger, so both sides keep their proportion: 4000 × 3000 with a
// max_side of 1024 gives 1024 × 768. A very thin side would round to 0, as 3 of 10000 does (0.3),
// so the result is held at 1 or more.
int shrunk(int side, int larger, int max_side) {
  if (larger <= max_side) return side;
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * max_side / larger)));
}

// SUSPENDED counts as cut short because read_webp passes it on only once the decoder has been
// given every byte and still wants more.
RefusedError fault_of(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return RefusedError(Refusal::TooLarge, "the picture is too large to read");
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED:
      return RefusedError(Refusal::CutShort, "the picture is cut short");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return RefusedError(Refusal::NotAPicture, "a kind of WebP picture the game cannot read");
    default:
      return RefusedError(Refusal::Damaged, "the picture is damaged (its WebP data is broken)");
  }
}

}  // namespace

ReadPicture read_webp(PictureInput& input) {
  const std::vector<std::uint8_t> file = input.read_rest(kMaxWebpBytes);
  const WebPData data{file.data(), file.size()};
  WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
  // The partial form reports through state how far parsing got, which tells a broken file from one
  // that ends early. The demuxer keeps pointers into file rather than a copy, so file must outlive
  // it.
  const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemuxPartial(&data, &state));
  if (!demux || state != WEBP_DEMUX_DONE) {
    if (state == WEBP_DEMUX_PARSE_ERROR) throw fault_of(VP8_STATUS_BITSTREAM_ERROR);
    throw fault_of(VP8_STATUS_NOT_ENOUGH_DATA);
  }
  ReadPicture read;
  WebPChunkIterator chunk{};
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk))
    read.orientation = exif_orientation({chunk.chunk.bytes, chunk.chunk.size});
  WebPDemuxReleaseChunkIterator(&chunk);

  // An animation shows its first frame.
  WebPIterator frame{};
  if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) throw fault_of(VP8_STATUS_BITSTREAM_ERROR);
  const WebPData bits = frame.fragment;
  // The fragment points into the file's bytes, not into the iterator, so bits stays valid after
  // this release.
  WebPDemuxReleaseIterator(&frame);

  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw fault_of(VP8_STATUS_INVALID_PARAM);
  // Reads only the bitstream header, so the size checks below run before any pixel memory is
  // taken.
  const VP8StatusCode features = WebPGetFeatures(bits.bytes, bits.size, &config.input);
  if (features != VP8_STATUS_OK) throw fault_of(features);
  const int width = config.input.width, height = config.input.height;
  check_picture_size(width, height);
  // Format 2 is lossless. The product is taken as long long because two int sides can overflow an
  // int; 9000 × 8000 gives 72,000,000 and is refused.
  if (config.input.format == 2 && static_cast<long long>(width) * height > kMaxLosslessPixels) {
    throw RefusedError(Refusal::TooLarge, "the picture is too large (" + std::to_string(width) +
                                              " × " + std::to_string(height) +
                                              " pixels, lossless)");
  }
  const int max_side = input.limits().max_side;
  const int larger = std::max(width, height);
  config.options.use_scaling = larger > max_side;
  config.options.scaled_width = shrunk(width, larger, max_side);
  config.options.scaled_height = shrunk(height, larger, max_side);
  config.output.colorspace = MODE_RGBA;

  // Declared before the decoder, so it is destroyed after it: the decoder writes into this buffer
  // and must go first. It also frees the pixels when a throw leaves the function.
  struct Output {
    WebPDecBuffer* buffer;
    ~Output() { WebPFreeDecBuffer(buffer); }
  } output{&config.output};
  const std::unique_ptr<WebPIDecoder, IDecoderDelete> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) throw fault_of(VP8_STATUS_OUT_OF_MEMORY);
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  // WebPIUpdate takes the data from its start each time, so given is a running total: 600 KiB goes
  // in as 256, 512, then 600 KiB. Data that runs out leaves status at SUSPENDED.
  for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < bits.size;) {
    given = std::min(bits.size, given + kStep);
    status = WebPIUpdate(decoder.get(), bits.bytes, given);
    input.check_time();
  }
  if (status != VP8_STATUS_OK) throw fault_of(status);

  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  maker::RowShrinker shrinker(config.output.width, config.output.height, max_side);
  // Rows are stride bytes apart, which need not equal width × 4.
  for (int y = 0; y < config.output.height; ++y)
    shrinker.add_row(y, rgba.rgba + static_cast<std::size_t>(y) * rgba.stride, 4);
  read.image = shrinker.finish();
  return read;
}

}  // namespace shardsight::engine

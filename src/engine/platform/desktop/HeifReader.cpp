// HEIC (and AVIF) through libheif: the primary image, turned and cropped as the file says.
//
// libheif decodes the whole picture at full size (this version has no scaled or tiled decode),
// so its size is bounded here before any pixel is decoded. The file's own rotation and mirroring
// (irot, imir) are applied by libheif; its EXIF orientation repeats them and is not applied again.
#include "engine/platform/desktop/PictureReaders.hpp"
#include "maker/RowShrinker.hpp"

#include <libheif/heif.h>

#include <memory>
#include <mutex>
#include <vector>

namespace shardsight::engine {
namespace {

// A phone's HEIC is a few megabytes, the container needs it whole.
constexpr std::size_t kMaxHeifBytes = std::size_t{64} << 20;
// libheif holds the decoded planes and the interleaved picture (about 4.5 bytes a pixel): a
// 48 MP phone photo fits, and nothing takes much more than the largest progressive JPEG.
constexpr long long kMaxHeifPixels = 60'000'000;

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
  void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
  void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

void check(const heif_error& error) {
  if (error.code == heif_error_Ok) return;
  const std::string said = error.message ? error.message : "";
  switch (error.code) {
    case heif_error_Memory_allocation_error:
      throw RefusedError(Refusal::TooLarge, "the picture is too large to read (" + said + ")");
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
    case heif_error_Plugin_loading_error:
      throw RefusedError(Refusal::NotAPicture,
                         "a kind of HEIF picture the game cannot read (" + said + ")");
    default:
      if (error.subcode == heif_suberror_Security_limit_exceeded)
        throw RefusedError(Refusal::TooLarge, "the picture is too large to read (" + said + ")");
      if (error.subcode == heif_suberror_End_of_data)
        throw RefusedError(Refusal::CutShort, "the picture is cut short");
      throw RefusedError(Refusal::Damaged, "the picture is damaged (" + said + ")");
  }
}

}  // namespace

bool is_heif(std::span<const std::uint8_t> start) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { heif_init(nullptr); });
  return start.size() >= 12 &&
         heif_check_filetype(start.data(), static_cast<int>(start.size())) != heif_filetype_no;
}

ReadPicture read_heif(PictureInput& input) {
  const std::vector<std::uint8_t> file = input.read_rest(kMaxHeifBytes);
  const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) throw RefusedError(Refusal::TooLarge, "not enough memory to read the picture");
  heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
  // The game decodes on a thread of its own already.
  heif_context_set_max_decoding_threads(context.get(), 0);
  check(
      heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr));
  heif_image_handle* raw_handle = nullptr;
  check(heif_context_get_primary_image_handle(context.get(), &raw_handle));
  const std::unique_ptr<const heif_image_handle, HandleRelease> handle(raw_handle);
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  check_picture_size(width, height);
  if (static_cast<long long>(width) * height > kMaxHeifPixels) {
    throw RefusedError(Refusal::TooLarge, "the picture is too large (" + std::to_string(width) +
                                              " × " + std::to_string(height) + " pixels)");
  }
  input.check_time();

  const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  options->convert_hdr_to_8bit = 1;
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  heif_image* raw_image = nullptr;
  check(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get()));
  const std::unique_ptr<const heif_image, ImageRelease> image(raw_image);
  int stride = 0;
  const std::uint8_t* pixels =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int out_width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int out_height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!pixels || out_width <= 0 || out_height <= 0)
    throw RefusedError(Refusal::Damaged, "the picture is damaged (no pixels decoded)");
  maker::RowShrinker shrinker(out_width, out_height, input.limits().max_side);
  for (int y = 0; y < out_height; ++y) {
    shrinker.add_row(y, pixels + static_cast<std::size_t>(y) * stride, alpha ? 4 : 3);
    if (y % 64 == 0) input.check_time();
  }
  return {shrinker.finish(), Orientation::Upright};
}

}  // namespace shardsight::engine

// Fuzz target: any bytes as a picture the player drops on the window or hands to --import,
// decoded as the game decodes it. What comes out is either a picture no larger than asked, of
// premultiplied colours between 0 and 1, or a refusal with a one-line reason; nothing else.
//
// The decode gets a deadline of its own far below libFuzzer's -timeout, so that a timeout means a
// reader that does not look at the clock, not a large picture that took its time.
#include "engine/platform/desktop/PictureDecoder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kDeadlineSeconds = 2;

// In a folder of its own, so that parallel runs (-jobs) never share it.
const std::string& picture_file() {
  static const std::string file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-picture-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return (std::filesystem::path(pattern) / "dropped").string();
  }();
  return file;
}

bool premultiplied(const shardsight::maker::Rgba& p) {
  constexpr float kSlack = 1e-4f;  // of the box filter's float sums
  return p.a >= 0 && p.a <= 1 + kSlack && p.r >= 0 && p.g >= 0 && p.b >= 0 &&
         std::max({p.r, p.g, p.b}) <= p.a + kSlack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::engine;
  {
    std::ofstream out(picture_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const PictureLimits limits{.seconds = kDeadlineSeconds};
  shardsight::maker::Image picture;
  try {
    picture = decode_picture_file(picture_file(), limits);
  } catch (const RefusedError& e) {
    const std::string reason = e.what();
    if (reason.empty() || reason.find('\n') != std::string::npos) std::abort();
    return 0;  // the one way a file that is no picture may fail
  }
  if (picture.width() < 1 || picture.height() < 1) std::abort();
  if (std::max(picture.width(), picture.height()) > limits.max_side) std::abort();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (!premultiplied(picture.at(x, y))) std::abort();
  return 0;
}

// Desktop picture decoding: PNG and JPEG of every kind come out shrunk and premultiplied; files
// that are not pictures, cut short, damaged or of absurd size are refused in one line.
#include "PictureFiles.hpp"
#include "TempFolder.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "maker/LevelLink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace shardsight::engine {
namespace {

using picture_files::Pixel;

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened comes back
// as an empty list.
std::vector<char> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for output empties the file first, so one path can serve several cases, and the
// temporary stream is closed when the statement ends, before a decoder opens the file.
void write_bytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Red on the left half, blue on the right, the top rows half transparent.
Pixel halves(int x, int y, int width) {
  // The four transparent rows are counted in the source picture, so in a picture that is shrunk
  // they blend with the rows below.
  const std::uint8_t a = y < 4 ? 128 : 255;
  return x < width / 2 ? Pixel{255, 0, 0, a} : Pixel{0, 0, 255, a};
}

TEST(PictureDecoder, ReadsEveryKindOfPictureShrunkToTheLargerSide) {
  TempFolder dir;
  struct Case {
    const char* name;
    int width, height, channels;
    bool adam7, jpeg;
    int out_width, out_height;
  };
  // The larger side comes down to 1024 and the other follows, rounded to the nearest pixel: 500 x
  // 2500 gives 500 * 1024 / 2500 = 204.8, so 205, and 1100 x 900 gives 837.8, so 838. Pictures
  // already within the limit keep their size.
  const Case cases[] = {
      {"small.png", 40, 30, 4, false, false, 40, 30},
      {"wide.png", 3000, 1500, 4, false, false, 1024, 512},
      {"tall-grey.png", 500, 2500, 1, false, false, 205, 1024},
      {"rgb.png", 1100, 900, 3, false, false, 1024, 838},
      {"small-interlaced.png", 1500, 900, 4, true, false, 1024, 614},
      {"large-interlaced.png", 2600, 2000, 4, true, false, 1024, 788},
      {"photo.jpg", 4000, 3000, 3, false, true, 1024, 768},
      {"small.jpg", 300, 200, 3, false, true, 300, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / c.name).string();
    const auto pixel = [&](int x, int y) { return halves(x, y, c.width); };
    if (c.jpeg)
      picture_files::write_jpeg(path, c.width, c.height, pixel);
    else
      picture_files::write_png(path, c.width, c.height, c.channels, pixel, c.adam7);
    const maker::Image image = decode_picture_file(path);
    ASSERT_EQ(image.width(), c.out_width);
    ASSERT_EQ(image.height(), c.out_height);
    // Both samples lie a quarter of the width from the edge and well below the top rows, where
    // neither the blending of shrinking nor JPEG's blur across the middle reaches.
    const maker::Rgba left = image.at(image.width() / 4, image.height() - 1);
    const maker::Rgba right = image.at(image.width() * 3 / 4, image.height() / 2);
    // A grey picture takes the red value for all its colours, so the red half is white and the
    // blue half black, and blue is expected the other way round.
    const bool grey = c.channels == 1;  // the grey picture's channel is red's
    EXPECT_NEAR(left.r, 1.0f, 0.05f);
    EXPECT_NEAR(left.b, grey ? 1.0f : 0.0f, 0.05f);
    EXPECT_NEAR(right.b, grey ? 0.0f : 1.0f, 0.05f);
    EXPECT_EQ(right.a, 1.0f);
    // Only the small RGBA picture gets here, since shrinking would mix the transparent rows with
    // opaque ones. Full red at alpha 128 is stored as 128 / 255, about 0.502, and not as 1.
    if (c.channels == 4 && c.height == c.out_height) {
      EXPECT_NEAR(image.at(0, 0).a, 128 / 255.0f, 1e-5);
      EXPECT_NEAR(image.at(0, 0).r, 128 / 255.0f, 1e-5);  // premultiplied
    }
  }
}

TEST(PictureDecoder, TheLargerSideFollowsTheAskedLimit) {
  TempFolder dir;
  const std::string path = (dir.path() / "p.jpg").string();
  picture_files::write_jpeg(path, 2000, 1000, [](int x, int y) { return halves(x, y, 2000); });
  // With a limit of 300 the 2000 x 1000 picture comes down to 300 x 150.
  const maker::Image image = decode_picture_file(path, 300);
  EXPECT_EQ(image.width(), 300);
  EXPECT_EQ(image.height(), 150);
}

TEST(PictureDecoder, RefusesWhatIsNoPictureInOneLine) {
  TempFolder dir;
  const auto good_png = dir.path() / "good.png", good_jpeg = dir.path() / "good.jpg";
  const auto stripes = [](int x, int y) {
    return Pixel{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90, 255};
  };
  picture_files::write_png(good_png.string(), 300, 300, 4, stripes);
  picture_files::write_jpeg(good_jpeg.string(), 300, 300, stripes);
  const std::vector<char> png = read_bytes(good_png), jpeg = read_bytes(good_jpeg);
  // Overwrites two neighbouring big-endian numbers in a copy of the file, 32 bits each for PNG and
  // 16 for JPEG. The PNG header's checksum is not renewed, so the expected reasons also need the
  // size to be judged before a checksum fault is reported.
  auto with_size = [](std::vector<char> bytes, int at, std::uint32_t w, std::uint32_t h,
                      bool big_endian_32) {
    for (int i = 0; i < (big_endian_32 ? 4 : 2); ++i) {
      // The highest byte comes first: shifts of 24, 16, 8, 0 for PNG and 8, 0 for JPEG, where
      // 65000 becomes FD E8.
      const int shift = 8 * ((big_endian_32 ? 3 : 1) - i);
      bytes[at + i] = static_cast<char>(w >> shift);
      bytes[at + (big_endian_32 ? 4 : 2) + i] = static_cast<char>(h >> shift);
    }
    return bytes;
  };
  // A JPEG's frame header: FF C0, length, precision, then height and width.
  std::size_t sof = 0;
  // Stops at the first baseline frame marker and relies on the written JPEG having one. The casts
  // matter where char is signed: 0xFF would otherwise read as -1 and not match.
  while (!(static_cast<unsigned char>(jpeg[sof]) == 0xFF &&
           static_cast<unsigned char>(jpeg[sof + 1]) == 0xC0))
    ++sof;
  std::vector<char> damaged_png = png;
  // XOR with a value other than zero changes each of the 16 bytes and leaves the length alone, so
  // the file is damaged but not cut short.
  for (std::size_t i = png.size() / 2; i < png.size() / 2 + 16; ++i) damaged_png[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::vector<char> bytes;
    const char* reason;
  };
  // A PNG's width is at byte 16, after the signature (8), the chunk's length (4) and its type (4);
  // a JPEG's sizes follow 5 bytes after the marker's start. The 12 bytes kept for the signature
  // case end before the chunk's type, so the file is known as a PNG but has no header.
  const Case cases[] = {
      {"text",
       {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
       "not a PNG or JPEG picture"},
      {"empty", {}, "not a PNG or JPEG picture"},
      {"half a PNG", {png.begin(), png.begin() + png.size() / 2}, "the picture is cut short"},
      {"a PNG signature alone", {png.begin(), png.begin() + 12}, "the picture is cut short"},
      {"half a JPEG", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}, "the picture is cut short"},
      {"a PNG of no width", with_size(png, 16, 0, 300, true), "the picture has no pixels"},
      {"an absurd PNG", with_size(png, 16, 100000, 100000, true), "the picture is too large"},
      {"an absurd JPEG", with_size(jpeg, static_cast<int>(sof) + 5, 65000, 65000, false),
       "the picture is too large"},
      {"a damaged PNG", damaged_png, "the picture is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name has no extension, so the kind of picture has to be told from the bytes.
    const auto path = dir.path() / "case";
    write_bytes(path, c.bytes);
    try {
      decode_picture_file(path.string());
      ADD_FAILURE() << "decoded";
    } catch (const maker::MakerError& e) {
      // Searching backwards from position 0 matches only at the very start, so the message must
      // begin with the reason but may say more after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read is refused with the same exception type, so callers need to catch
  // just one.
  EXPECT_THROW(decode_picture_file((dir.path() / "missing.png").string()), maker::MakerError);
}

}  // namespace
}  // namespace shardsight::engine

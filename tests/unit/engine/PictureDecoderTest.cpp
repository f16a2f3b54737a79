// Desktop picture decoding: PNG, JPEG, WebP, HEIC and GIF of every kind come out shrunk,
// premultiplied and standing up as their EXIF data says; files that are not pictures, cut short,
// damaged, of absurd size or made to take long are refused in one line that says which.
#include "PictureFiles.hpp"
#include "TempFolder.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace shardsight::engine {
namespace {

using picture_files::Bytes;
using picture_files::Pixel;

// Stream buffer iterators skip no whitespace, so the bytes arrive exactly as stored. A file that
// does not open gives an empty vector.
Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Red on the left half, blue on the right, the top rows half transparent.
Pixel halves(int x, int y, int width) {
  // 128 is the lowest alpha that write_gif keeps opaque, so these rows come back solid from a GIF
  // and half transparent from a PNG or a lossless WebP.
  const std::uint8_t a = y < 4 ? 128 : 255;
  return x < width / 2 ? Pixel{255, 0, 0, a} : Pixel{0, 0, 255, a};
}

enum class Kind { Png, Jpeg, WebpLossy, WebpLossless, Heic, Gif, GifInterlaced };

// Only PNG heeds the channel count and adam7; the other kinds take the pixel function as it is,
// and their interlacing or losslessness comes from the kind.
void write_picture(Kind kind, const std::string& path, int width, int height, int channels,
                   const picture_files::PixelAt& pixel, bool adam7 = false) {
  switch (kind) {
    case Kind::Png:
      return picture_files::write_png(path, width, height, channels, pixel, adam7);
    case Kind::Jpeg:
      return picture_files::write_jpeg(path, width, height, pixel);
    case Kind::WebpLossy:
    case Kind::WebpLossless:
      return picture_files::write_bytes(
          path, picture_files::webp_bytes(width, height, pixel, kind == Kind::WebpLossless));
    case Kind::Heic:
      // Without an encoder the test fails with this message rather than passing over the HEIC
      // cases unnoticed.
      if (!picture_files::write_heic(path, width, height, pixel))
        throw std::runtime_error("this libheif has no HEVC encoder to make the test's HEIC");
      return;
    case Kind::Gif:
    case Kind::GifInterlaced:
      return picture_files::write_gif(path, width, height, pixel,
                                      {.interlaced = kind == Kind::GifInterlaced});
  }
}

// No limit is passed, so this pins the default of 1024 for the larger side. The other side keeps
// the proportion, rounded to the nearest pixel: 500 × 2500 gives 204.8, so 205, and 1500 × 900
// gives 614.4, so 614. Pictures already within the limit keep their size and are not enlarged.
TEST(PictureDecoder, ReadsEveryKindOfPictureShrunkToTheLargerSide) {
  TempFolder dir;
  // The channels and adam7 steer the writer only for PNG, but the channels also steer the checks:
  // 1 expects grey and 4 expects alpha to have survived.
  struct Case {
    const char* name;
    Kind kind;
    int width, height, channels;
    bool adam7;
    int out_width, out_height;
  };
  const Case cases[] = {
      {"small.png", Kind::Png, 40, 30, 4, false, 40, 30},
      {"wide.png", Kind::Png, 3000, 1500, 4, false, 1024, 512},
      {"tall-grey.png", Kind::Png, 500, 2500, 1, false, 205, 1024},
      {"rgb.png", Kind::Png, 1100, 900, 3, false, 1024, 838},
      {"small-interlaced.png", Kind::Png, 1500, 900, 4, true, 1024, 614},
      {"large-interlaced.png", Kind::Png, 2600, 2000, 4, true, 1024, 788},
      {"photo.jpg", Kind::Jpeg, 4000, 3000, 3, false, 1024, 768},
      {"small.jpg", Kind::Jpeg, 300, 200, 3, false, 300, 200},
      {"photo.webp", Kind::WebpLossy, 3000, 2000, 3, false, 1024, 683},
      {"small.webp", Kind::WebpLossless, 40, 30, 4, false, 40, 30},
      {"logo.webp", Kind::WebpLossless, 2048, 1024, 4, false, 1024, 512},
      {"photo.heic", Kind::Heic, 1600, 1200, 3, false, 1024, 768},
      {"small.heic", Kind::Heic, 64, 48, 3, false, 64, 48},
      {"small.gif", Kind::Gif, 40, 30, 4, false, 40, 30},
      {"wide.gif", Kind::Gif, 2400, 1200, 4, false, 1024, 512},
      {"interlaced.gif", Kind::GifInterlaced, 1500, 900, 4, false, 1024, 614},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / c.name).string();
    write_picture(
        c.kind, path, c.width, c.height, c.channels,
        [&](int x, int y) { return halves(x, y, c.width); }, c.adam7);
    const maker::Image image = decode_picture_file(path);
    ASSERT_EQ(image.width(), c.out_width);
    ASSERT_EQ(image.height(), c.out_height);
    // Both samples lie well below the four half-transparent rows and a quarter of the width from
    // the sides, far from the middle edge where lossy coding or shrinking mixes red with blue.
    const maker::Rgba left = image.at(image.width() / 4, image.height() - 1);
    const maker::Rgba right = image.at(image.width() * 3 / 4, image.height() / 2);
    const bool grey = c.channels == 1;  // the grey picture's channel is red's
    EXPECT_NEAR(left.r, 1.0f, 0.05f);
    // write_png stores the first channel for grey, so red becomes white and blue becomes black:
    // the left half reads 1 in every colour and the right half 0.
    EXPECT_NEAR(left.b, grey ? 1.0f : 0.0f, 0.05f);
    EXPECT_NEAR(right.b, grey ? 0.0f : 1.0f, 0.05f);
    EXPECT_EQ(right.a, 1.0f);
    // Shrinking can blend neighbouring rows, so the exact alpha of the top row is checked only
    // where the picture kept its size, as in small.png, small.webp and small.gif.
    if (c.channels == 4 && c.height == c.out_height) {
      // A GIF has no half transparency: below half it is clear.
      const bool gif = c.kind == Kind::Gif || c.kind == Kind::GifInterlaced;
      EXPECT_NEAR(image.at(0, 0).a, gif ? 1.0f : 128 / 255.0f, 1e-5);
      EXPECT_NEAR(image.at(0, 0).r, gif ? 1.0f : 128 / 255.0f, 1e-5);  // premultiplied
    }
  }
}

TEST(PictureDecoder, AGifFrameSitsOnItsCanvasAndItsTransparentColourIsClear) {
  TempFolder dir;
  const std::string path = (dir.path() / "frame.gif").string();
  // A 20 × 10 frame at (30, 40) of a 100 × 60 canvas, its right half the transparent colour.
  picture_files::write_gif(path, 20, 10,
                           [](int x, int) {
                             // Alpha 0 becomes the transparent palette entry; the green, met
                             // first, becomes entry 0, which the file also names as its background
                             // colour.
                             return x < 10 ? Pixel{0, 200, 0, 255} : Pixel{0, 0, 0, 0};
                           },
                           {.canvas_width = 100, .canvas_height = 60, .left = 30, .top = 40});
  const maker::Image image = decode_picture_file(path);
  ASSERT_EQ(image.width(), 100);
  ASSERT_EQ(image.height(), 60);
  // The frame covers x 30 to 49 and y 40 to 49. So (35, 45) is its pixel (5, 5), in the green
  // half, and (45, 45) is its pixel (15, 5), in the transparent half.
  EXPECT_EQ(image.at(35, 45).a, 1.0f);
  EXPECT_NEAR(image.at(35, 45).g, 200 / 255.0f, 1e-5);
  EXPECT_EQ(image.at(45, 45).a, 0.0f);  // the transparent colour
  // The background index names green, yet the bare canvas must come out clear and not filled with
  // it.
  EXPECT_EQ(image.at(5, 5).a, 0.0f);    // the canvas beyond the frame
}

TEST(PictureDecoder, TheLargerSideFollowsTheAskedLimit) {
  TempFolder dir;
  const std::string path = (dir.path() / "p.jpg").string();
  picture_files::write_jpeg(path, 2000, 1000, [](int x, int y) { return halves(x, y, 2000); });
  // The sides shrink by the same factor: 2000 to 300 is 0.15, which takes 1000 to 150.
  const maker::Image image = decode_picture_file(path, {.max_side = 300});
  EXPECT_EQ(image.width(), 300);
  EXPECT_EQ(image.height(), 150);
}

// Four quadrants of their own colours, stored as a camera stores a photo it took on its side.
Pixel quadrants(int x, int y) {
  // The edges at 32 and 16 are the middle of a 64 × 32 picture, so every caller must write that
  // size.
  const bool right = x >= 32, bottom = y >= 16;
  if (!bottom) return right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255};
  return right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255};
}

TEST(PictureDecoder, APhotoStandsUpAsItsExifOrientationSays) {
  TempFolder dir;
  // The order matters: each name is also the index of its colour in the table of colours below.
  enum Colour { R, G, B, W };
  // What shows at the corners once upright (top left, top right, bottom left, bottom right),
  // for the stored R G / B W, by the definition of each EXIF orientation.
  const std::array<Colour, 4> expected[9] = {
      {},           {R, G, B, W}, {G, R, W, B}, {W, B, G, R}, {B, W, R, G},
      {R, B, G, W}, {B, R, W, G}, {W, G, B, R}, {G, W, R, B},
  };
  const maker::Rgba colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  struct Container {
    const char* name;
    std::function<void(const std::string& path, int orientation)> write;
  };
  // Each entry stores the same picture with the same orientation in another way, so one table of
  // expected corners serves them all. The two JPEG entries differ only in the byte order of the
  // EXIF block.
  const Container containers[] = {
      {"JPEG, big-endian EXIF",
       [](const std::string& path, int o) {
         picture_files::write_jpeg(path, 64, 32, quadrants, {.exif = picture_files::exif_block(o)});
       }},
      {"JPEG, little-endian EXIF",
       [](const std::string& path, int o) {
         picture_files::write_jpeg(path, 64, 32, quadrants,
                                   {.exif = picture_files::exif_block(o, false)});
       }},
      {"PNG eXIf",
       [](const std::string& path, int o) {
         // An eXIf chunk holds the TIFF data alone, so the six bytes of "Exif\0\0" are dropped
         // here. webp_bytes drops them itself.
         const Bytes exif = picture_files::exif_block(o);
         picture_files::write_png(
             path, 64, 32, 3, quadrants,
             picture_files::PngOptions{.exif = {exif.begin() + 6, exif.end()}});
       }},
      {"WebP EXIF",
       [](const std::string& path, int o) {
         picture_files::write_bytes(path, picture_files::webp_bytes(64, 32, quadrants, true,
                                                                    picture_files::exif_block(o)));
       }},
  };
  for (const Container& container : containers) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::string(container.name) + ", orientation " + std::to_string(orientation));
      // One name without an extension serves every container, so the decoder has to tell the
      // format from the contents. Each round overwrites the file of the one before.
      const std::string path = (dir.path() / "photo").string();
      container.write(path, orientation);
      const maker::Image image = decode_picture_file(path);
      // Orientations 5 to 8 include a quarter turn, which swaps the sides: 64 × 32 shows as 32 ×
      // 64.
      const bool turned = orientation >= 5;
      ASSERT_EQ(image.width(), turned ? 32 : 64);
      ASSERT_EQ(image.height(), turned ? 64 : 32);
      const int w = image.width(), h = image.height();
      // The middle of each quadrant, in the order of the expected table: for 64 × 32 these are
      // (16, 8), (48, 8), (16, 24) and (48, 24). Being away from the edges and allowing 0.1 leaves
      // room for JPEG's loss.
      const int corners[4][2] = {
          {w / 4, h / 4}, {w * 3 / 4, h / 4}, {w / 4, h * 3 / 4}, {w * 3 / 4, h * 3 / 4}};
      for (int corner = 0; corner < 4; ++corner) {
        const maker::Rgba got = image.at(corners[corner][0], corners[corner][1]);
        const maker::Rgba want = colours[expected[orientation][corner]];
        EXPECT_NEAR(got.r, want.r, 0.1f) << "corner " << corner;
        EXPECT_NEAR(got.g, want.g, 0.1f) << "corner " << corner;
        EXPECT_NEAR(got.b, want.b, 0.1f) << "corner " << corner;
      }
    }
  }
}

// Bad EXIF must not cost the user the picture: it still decodes, only without turning. The three
// cases are no block at all, a block whose directory is missing, and an orientation outside 1 to
// 8.
TEST(PictureDecoder, BrokenOrAbsentExifLeavesThePictureAsStored) {
  TempFolder dir;
  Bytes broken = picture_files::exif_block(6);
  // Six bytes of prefix and eight of TIFF header remain. The header still points to a directory at
  // offset 8, which is now the end of the data.
  broken.resize(14);  // the directory cut off
  Bytes out_of_range = picture_files::exif_block(9);
  for (const Bytes& exif : {Bytes{}, broken, out_of_range}) {
    const std::string path = (dir.path() / "p.jpg").string();
    picture_files::write_jpeg(path, 64, 32, quadrants, {.exif = exif});
    const maker::Image image = decode_picture_file(path);
    // Had the 6 of the cut block been believed, the width would be 32.
    EXPECT_EQ(image.width(), 64);
    EXPECT_NEAR(image.at(8, 8).r, 1.0f, 0.1f);  // red stays at the top left
  }
}

// The segments of a JPEG file, as (marker, offset of the marker, length with the marker).
struct Segment {
  unsigned char marker;
  std::size_t at, size;
};

// Walks from marker to marker, starting after the two bytes that open every JPEG. It stops at the
// end marker, at a byte that is not 0xFF where a marker is due, or when fewer than the four bytes
// of a marker and its length remain.
std::vector<Segment> segments(const Bytes& jpeg) {
  std::vector<Segment> found;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const unsigned char marker = jpeg[at + 1];
    if (marker == 0xD9) break;
    // The stored length counts its own two bytes but not the marker's two, hence the 2: a stored
    // 17 makes a segment of 19 bytes.
    std::size_t size = 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    if (marker == 0xDA) {  // the scan's data runs to the next marker that is no stuffing
      std::size_t end = at + size;
      // Inside a scan, 0xFF followed by 0 is a data byte and 0xD0 to 0xD7 are restart markers, so
      // neither ends it. A scan's size thus covers its header and all its data.
      while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 &&
                                        (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
        ++end;
      size = end - at;
    }
    found.push_back({marker, at, size});
    at += size;
  }
  return found;
}

// Makes one good file of each kind, derives the bad ones by cutting or altering its bytes, and
// expects for each the kind of refusal and the start of its message. Since the good bytes come
// from real encoders, each bad file differs from a readable one only in the way its case names.
TEST(PictureDecoder, RefusesWhatIsNoPictureOrTakesBeyondAnyPhotoSayingWhy) {
  TempFolder dir;
  // The casts wrap around, so x = 37 gives 259 and is stored as 3. The steep jumps give the
  // encoders plenty of data to cut into and damage.
  const auto stripes = [](int x, int y) {
    return Pixel{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90, 255};
  };
  const auto good_png = dir.path() / "good.png", good_jpeg = dir.path() / "good.jpg",
             progressive = dir.path() / "progressive.jpg", cmyk = dir.path() / "cmyk.jpg",
             good_gif = dir.path() / "good.gif";
  picture_files::write_png(good_png.string(), 300, 300, 4, stripes);
  picture_files::write_jpeg(good_jpeg.string(), 300, 300, stripes);
  picture_files::write_jpeg(progressive.string(), 300, 300, stripes, {.progressive = true});
  picture_files::write_jpeg(cmyk.string(), 300, 300, stripes, {.cmyk = true});
  // Blocks of 8 × 8 pixels in 8 by 8 shades make 64 colours, within the 256 that write_gif takes.
  picture_files::write_gif(good_gif.string(), 64, 64, [](int x, int y) {
    return Pixel{std::uint8_t(x / 8 * 32), std::uint8_t(y / 8 * 32), 0, 255};
  });
  const Bytes png = read_bytes(good_png), jpeg = read_bytes(good_jpeg), gif = read_bytes(good_gif),
              webp = picture_files::webp_bytes(300, 300, stripes, false);
  // Works on a copy, writing w and then h at the given offset, high byte first: as four bytes
  // each, 100000 becomes 00 01 86 A0. In the two-byte form JPEG wants the height first and GIF the
  // low byte first, so it suits them only while both sides are equal and, for GIF, both bytes too,
  // as in the cases below.
  auto with_size = [](Bytes bytes, std::size_t at, std::uint32_t w, std::uint32_t h,
                      bool big_endian_32) {
    for (int i = 0; i < (big_endian_32 ? 4 : 2); ++i) {
      const int shift = 8 * ((big_endian_32 ? 3 : 1) - i);
      bytes[at + i] = static_cast<std::uint8_t>(w >> shift);
      bytes[at + (big_endian_32 ? 4 : 2) + i] = static_cast<std::uint8_t>(h >> shift);
    }
    return bytes;
  };
  // A JPEG written with the default options is baseline, so it has a 0xC0 frame header and a 0xDA
  // scan, and both searches below find one. A progressive file would have no 0xC0.
  const std::vector<Segment> parts = segments(jpeg);
  const auto sof =
      std::find_if(parts.begin(), parts.end(), [](const Segment& s) { return s.marker == 0xC0; });
  const auto sos =
      std::find_if(parts.begin(), parts.end(), [](const Segment& s) { return s.marker == 0xDA; });
  // Cut inside the scan, and an end marker added, as a broken download or copy leaves it.
  Bytes cut_with_end(jpeg.begin(),
                     jpeg.begin() + static_cast<std::ptrdiff_t>(sos->at + sos->size / 2));
  cut_with_end.insert(cut_with_end.end(), {0xFF, 0xD9});
  // The frame header says 600 rows; the data holds 300.
  Bytes claims_more = jpeg;
  // After the marker (2), the length (2) and the precision (1), the height sits at offset 5, high
  // byte first: 600 is 2 and 88.
  claims_more[sof->at + 5] = 600 >> 8;
  claims_more[sof->at + 6] = 600 & 0xFF;
  // One scan of a progressive JPEG again and again.
  const Bytes progressive_bytes = read_bytes(progressive);
  const std::vector<Segment> scans_of = segments(progressive_bytes);
  // Searching from the back finds the last scan. The copies repeat only the scan itself and rely
  // on the tables defined before it, which stay in force.
  const Segment last_scan = *std::find_if(scans_of.rbegin(), scans_of.rend(),
                                          [](const Segment& s) { return s.marker == 0xDA; });
  Bytes repeated(
      progressive_bytes.begin(),
      progressive_bytes.begin() + static_cast<std::ptrdiff_t>(last_scan.at + last_scan.size));
  // With the scans already there this is far above 100, yet the case expects Damaged: going over
  // the same coefficients again is not lawful, unlike the many scans of the next test, which get
  // TooSlow.
  for (int i = 0; i < 150; ++i)
    repeated.insert(
        repeated.end(), progressive_bytes.begin() + static_cast<std::ptrdiff_t>(last_scan.at),
        progressive_bytes.begin() + static_cast<std::ptrdiff_t>(last_scan.at + last_scan.size));
  repeated.insert(repeated.end(), {0xFF, 0xD9});
  Bytes damaged_png = png;
  // XOR with a value other than zero changes every byte it touches, so the damage is certain
  // whatever the encoder wrote.
  for (std::size_t i = png.size() / 2; i < png.size() / 2 + 16; ++i) damaged_png[i] ^= 0x5A;
  Bytes damaged_webp = webp;
  // Starting at 40 leaves the RIFF and chunk headers whole, so the file is still recognised as a
  // WebP and the fault lies in its image data.
  for (std::size_t i = 40; i < webp.size() - 8; i += 7) damaged_webp[i] ^= 0xA5;
  Bytes damaged_gif = gif;
  // The last two bytes, the empty block that ends the data and the file's trailer, stay, so the
  // file is damaged and not merely cut short.
  for (std::size_t i = gif.size() / 2; i < gif.size() - 2; ++i) damaged_gif[i] = 0xFF;

  struct Case {
    const char* what;
    Bytes bytes;
    Refusal refusal;
    const char* reason;
  };
  // The offsets given to with_size are those of the width and height fields: 16 in a PNG, after 8
  // bytes of signature and 8 of chunk length and type; 5 past the frame header's marker in a JPEG;
  // 6 in a GIF. The 12 bytes of the bare PNG are its signature and the first chunk's length.
  const Case cases[] = {
      {"text",
       {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
       Refusal::NotAPicture,
       "not a PNG, JPEG, WebP, HEIC or GIF picture"},
      {"empty", {}, Refusal::NotAPicture, "the file is empty"},
      {"half a PNG",
       {png.begin(), png.begin() + png.size() / 2},
       Refusal::CutShort,
       "the picture is cut short"},
      {"a PNG signature alone",
       {png.begin(), png.begin() + 12},
       Refusal::CutShort,
       "the picture is cut short"},
      {"half a JPEG",
       {jpeg.begin(), jpeg.begin() + jpeg.size() / 2},
       Refusal::CutShort,
       "the picture is cut short"},
      {"half a WebP",
       {webp.begin(), webp.begin() + webp.size() / 2},
       Refusal::CutShort,
       "the picture is cut short"},
      {"half a GIF",
       {gif.begin(), gif.begin() + gif.size() / 2},
       Refusal::CutShort,
       "the picture is cut short"},
      {"a JPEG cut short with an end marker added", cut_with_end, Refusal::Damaged,
       "the picture is damaged"},
      {"a JPEG whose header claims more rows than it holds", claims_more, Refusal::Damaged,
       "the picture is damaged"},
      {"a PNG of no width", with_size(png, 16, 0, 300, true), Refusal::Damaged,
       "the picture has no pixels"},
      {"an absurd PNG", with_size(png, 16, 100000, 100000, true), Refusal::TooLarge,
       "the picture is too large"},
      {"an absurd JPEG", with_size(jpeg, sof->at + 5, 65000, 65000, false), Refusal::TooLarge,
       "the picture is too large"},
      {"an absurd GIF", with_size(gif, 6, 0xFFFF, 0xFFFF, false), Refusal::TooLarge,
       "the picture is too large"},
      {"a damaged PNG", damaged_png, Refusal::Damaged, "the picture is damaged"},
      {"a damaged WebP", damaged_webp, Refusal::Damaged, "the picture is damaged"},
      {"a damaged GIF", damaged_gif, Refusal::Damaged, "the picture is damaged"},
      {"a CMYK JPEG", read_bytes(cmyk), Refusal::Cmyk, "a CMYK JPEG picture cannot be read"},
      {"a progressive JPEG repeating a scan", repeated, Refusal::Damaged, "the picture is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir.path() / "case";
    picture_files::write_bytes(path.string(), c.bytes);
    try {
      // A different exception type is not caught here and fails the test, so every refusal has to
      // be a RefusedError.
      decode_picture_file(path.string());
      ADD_FAILURE() << "decoded";
    } catch (const RefusedError& e) {
      EXPECT_EQ(e.refusal(), c.refusal) << e.what();
      // Finding the reason at position 0 means the message starts with it; more may follow, as
      // long as it stays on one line.
      EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
  // The second path is the folder itself: it exists, but must be refused just like a missing file.
  for (const auto& missing : {dir.path() / "missing.png", dir.path()}) {
    try {
      decode_picture_file(missing.string());
      ADD_FAILURE() << missing << " decoded";
    } catch (const RefusedError& e) {
      EXPECT_EQ(e.refusal(), Refusal::CannotOpen) << e.what();
    }
  }
}

TEST(PictureDecoder, AProgressiveJpegOfMoreScansThanAnyPhotoNeedsIsRefused) {
  TempFolder dir;
  // Every coefficient of every colour in a scan of its own: 190 scans, each one lawful.
  std::vector<jpeg_scan_info> one_by_one;
  // The first scan carries the DC coefficients of all three components, which a progressive JPEG
  // needs before any AC scan of the same component. The loop then adds 3 × 63 scans, which makes
  // the 190.
  one_by_one.push_back(
      {.comps_in_scan = 3, .component_index = {0, 1, 2}, .Ss = 0, .Se = 0, .Ah = 0, .Al = 0});
  for (int component = 0; component < 3; ++component)
    for (int k = 1; k < 64; ++k)
      one_by_one.push_back(
          {.comps_in_scan = 1, .component_index = {component}, .Ss = k, .Se = k, .Ah = 0, .Al = 0});
  const auto gradient = [](int x, int y) {
    return Pixel{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128, 255};
  };
  const std::string many = (dir.path() / "many.jpg").string(),
                    few = (dir.path() / "few.jpg").string();
  picture_files::write_jpeg(many, 64, 64, gradient, {.scans = one_by_one});
  picture_files::write_jpeg(few, 64, 64, gradient, {.progressive = true});
  // An ordinary progressive JPEG of the same picture must still decode, which shows that the
  // number of scans is what gets the other refused.
  EXPECT_EQ(decode_picture_file(few).width(), 64);
  try {
    decode_picture_file(many);
    ADD_FAILURE() << "decoded";
  } catch (const RefusedError& e) {
    EXPECT_EQ(e.refusal(), Refusal::TooSlow) << e.what();
    EXPECT_STREQ(e.what(), "the picture is made of more than 100 scans; no photo needs so many");
  }
}

}  // namespace
}  // namespace shardsight::engine

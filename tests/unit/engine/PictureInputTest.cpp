// A picture arriving through a FIFO or a pipe reads as from a file, nothing read twice; a FIFO
// that nobody writes, or a writer that sends nothing, is given up within the time asked, and a
// reading called off stops at once.
#include "PictureFiles.hpp"
#include "TempFolder.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stop_token>
#include <thread>

namespace shardsight::engine {
namespace {

using picture_files::Bytes;
using picture_files::Pixel;

Pixel gradient(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 40, 255};
}

Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `bytes` into the descriptor in small pieces, as a slow program would, and closes it.
void send(int fd, const Bytes& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n =
        ::write(fd, bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at));
    if (n > 0) at += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

RefusedError refusal_of(const std::string& path, const PictureLimits& limits) {
  try {
    decode_picture_file(path, limits);
  } catch (const RefusedError& e) {
    return e;
  }
  ADD_FAILURE() << path << " decoded";
  return RefusedError(Refusal::NotKept, "decoded");
}

TEST(PictureInput, EveryKindOfPictureReadsThroughAPipeAndAFifo) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  const Case cases[] = {
      {"p.png", [](const std::string& p) { picture_files::write_png(p, 300, 200, 3, gradient); }},
      {"p.jpg", [](const std::string& p) { picture_files::write_jpeg(p, 300, 200, gradient); }},
      {"p.gif",
       [](const std::string& p) {
         picture_files::write_gif(p, 100, 100, [](int x, int) {
           return Pixel{std::uint8_t(x), 0, 0, 255};
         });
       }},
      {"p.webp",
       [](const std::string& p) {
         picture_files::write_bytes(p, picture_files::webp_bytes(300, 200, gradient, false));
       }},
      {"p.heic",
       [](const std::string& p) { ASSERT_TRUE(picture_files::write_heic(p, 128, 96, gradient)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / c.name;
    c.write(file.string());
    const Bytes bytes = read_bytes(file);
    const maker::Image direct = decode_picture_file(file.string());

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer(send, ends[1], bytes);
    const maker::Image piped = decode_picture_file("/dev/fd/" + std::to_string(ends[0]));
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(piped.width(), direct.width());
    EXPECT_EQ(piped.height(), direct.height());
    EXPECT_EQ(piped.at(10, 10).r, direct.at(10, 10).r);

    // A FIFO whose writer comes only after the game opened it.
    const auto fifo = dir.path() / "fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread late_writer([&] { send(::open(fifo.c_str(), O_WRONLY), bytes); });
    const maker::Image through_fifo = decode_picture_file(fifo.string());
    late_writer.join();
    EXPECT_EQ(through_fifo.width(), direct.width());
  }
}

TEST(PictureInput, AFifoThatSendsNothingIsGivenUpInTheTimeAsked) {
  TempFolder dir;
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const PictureLimits limits{.seconds = 0.2};

  // Nobody ever opens it to write.
  RefusedError unwritten = refusal_of(fifo.string(), limits);
  EXPECT_EQ(unwritten.refusal(), Refusal::TooSlow);
  EXPECT_STREQ(unwritten.what(), "nothing came through the pipe in 0.2 s");

  // A writer holds it open and sends half a picture, then nothing more.
  picture_files::write_png((dir.path() / "p.png").string(), 64, 64, 3, gradient);
  const Bytes png = read_bytes(dir.path() / "p.png");
  const int writer = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, png.data(), png.size() / 2), static_cast<ssize_t>(png.size() / 2));
  RefusedError stalled = refusal_of(fifo.string(), limits);
  EXPECT_EQ(stalled.refusal(), Refusal::TooSlow);
  EXPECT_EQ(std::string(stalled.what()).rfind("the picture takes too long to read", 0), 0u)
      << stalled.what();

  // A writer that came and went without a byte: an empty file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // drains what is left
  char drain[4096];
  while (::read(reader, drain, sizeof drain) > 0) {
  }
  ::close(writer);
  ::close(reader);
  std::thread quick([&] { ::close(::open(fifo.c_str(), O_WRONLY)); });
  RefusedError empty = refusal_of(fifo.string(), {.seconds = 30});
  quick.join();
  EXPECT_EQ(empty.refusal(), Refusal::NotAPicture);
  EXPECT_STREQ(empty.what(), "the file is empty");
}

TEST(PictureInput, AReadingCalledOffStopsWithoutWaitingForItsTime) {
  TempFolder dir;
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR);  // open, and silent
  std::stop_source stop;
  std::thread caller([&] { stop.request_stop(); });
  caller.join();
  RefusedError called_off = refusal_of(fifo.string(), {.seconds = 3600, .stop = stop.get_token()});
  EXPECT_EQ(called_off.refusal(), Refusal::TooSlow);
  EXPECT_STREQ(called_off.what(), "the reading was called off");
  ::close(writer);
}

TEST(PictureInput, AFileBeyondTheByteLimitIsRefusedAsTooLarge) {
  TempFolder dir;
  const auto file = dir.path() / "big.png";
  // Noise, so that the file stays about as large as its pixels (3 MB).
  picture_files::write_png(file.string(), 1000, 1000, 3, [](int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return Pixel{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                 static_cast<std::uint8_t>(h >> 16), 255};
  });
  RefusedError big = refusal_of(file.string(), {.max_bytes = 1 << 20});
  EXPECT_EQ(big.refusal(), Refusal::TooLarge);
  EXPECT_STREQ(big.what(), "the file is larger than 1 MB");
}

}  // namespace
}  // namespace shardsight::engine

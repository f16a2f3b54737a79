// A player's own level from a photo file: decoding memory for huge pictures, the time from the
// file's bytes to a level mesh, and the share link's length at each difficulty.
//
//   bench_own_level make DIR [--small]   the test photos (50 MP PNG and JPEG, a 12 MP JPEG)
//   bench_own_level decode FILE          one decode: size, time, peak resident memory
//   bench_own_level level FILE           file to level mesh at 200/400/800 triangles, link length
//                                        (faces found, the first square chosen, as the game does)
#include "bench/BenchCascade.hpp"
#include "bench/ProcessStats.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"
#include "tests/unit/engine/PictureFiles.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace shardsight;
using Clock = std::chrono::steady_clock;

// Something like a photo of an object on a table: a lit backdrop, a round subject with a
// highlight and a shadow, and sensor noise.
picture_files::Pixel photo_pixel(int x, int y, int width, int height) {
  const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
  const float dx = u - 0.52f, dy = (v - 0.55f) * height / width;
  const float r = std::sqrt(dx * dx + dy * dy);
  const unsigned noise =
      (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) % 9;
  float red = 0.75f - 0.3f * v, green = 0.72f - 0.25f * v, blue = 0.68f - 0.1f * u;
  if (r < 0.22f) {
    const float light = std::clamp(1.2f - 3.0f * std::hypot(dx + 0.06f, dy + 0.06f), 0.2f, 1.0f);
    red = 0.85f * light, green = 0.25f * light + 0.1f * u, blue = 0.15f * light;
  } else if (r < 0.26f && dy > 0) {
    red *= 0.6f, green *= 0.6f, blue *= 0.6f;
  }
  auto byte = [&](float c) {
    return static_cast<std::uint8_t>(
        std::clamp(c * 255.0f + static_cast<float>(noise) - 4.0f, 0.0f, 255.0f));
  };
  return {byte(red), byte(green), byte(blue), 255};
}

void make(const std::filesystem::path& dir, bool small) {
  std::filesystem::create_directories(dir);
  struct File {
    const char* name;
    int width, height;
  };
  // 50 MP at 3:2; 12 MP at 4:3, as phones take them.
  const File files[] = {{"photo-50mp.png", 8660, 5774},
                        {"photo-50mp.jpg", 8660, 5774},
                        {"photo-12mp.jpg", 4000, 3000}};
  for (const File& f : files) {
    const int w = small ? f.width / 20 : f.width, h = small ? f.height / 20 : f.height;
    const auto pixel = [&](int x, int y) { return photo_pixel(x, y, w, h); };
    const std::string path = (dir / f.name).string();
    if (path.ends_with(".png"))
      picture_files::write_png(path, w, h, 3, pixel);
    else
      picture_files::write_jpeg(path, w, h, pixel);
    std::printf("%s: %d x %d, %ju bytes\n", f.name, w, h,
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
  }
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void decode(const std::string& path) {
  const auto start = Clock::now();
  const maker::Image image = engine::decode_picture_file(path);
  const double took = seconds_since(start);
  std::printf("%s: decoded to %d x %d in %.3f s, peak resident %.1f MB\n", path.c_str(),
              image.width(), image.height(), took, bench::peak_resident_bytes() / 1e6);
}

void level(const std::string& path) {
  const maker::FaceCascade cascade = bench::build_face_cascade();
  for (const int triangles : maker::kOwnLevelTriangles) {
    std::vector<double> times;
    std::size_t link_chars = 0, made = 0;
    for (int run = 0; run < 3; ++run) {
      const auto start = Clock::now();
      const maker::Image picture = engine::decode_picture_file(path);
      const std::vector<maker::Box> faces = maker::find_faces(picture, cascade);
      const maker::FrameOptions options{.crop = maker::important_square(picture, faces)};
      const maker::LevelMesh mesh =
          maker::make_own_level(maker::frame_picture(picture, options), triangles, 1,
                                maker::framed_boxes(picture, options, faces));
      times.push_back(seconds_since(start));
      link_chars = maker::encode_level_link(mesh).size();
      made = mesh.triangle_count();
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "%d triangles (made %zu): file to level mesh %.3f s (median of 3), link %zu characters\n",
        triangles, made, times[1], link_chars);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 2 ? argv[1] : "";
    if (command == "make")
      make(argv[2], argc > 3 && std::strcmp(argv[3], "--small") == 0);
    else if (command == "decode")
      decode(argv[2]);
    else if (command == "level")
      level(argv[2]);
    else {
      std::fprintf(stderr,
                   "usage: bench_own_level make DIR [--small] | decode FILE | level FILE\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_own_level: %s\n", e.what());
    return 1;
  }
  return 0;
}

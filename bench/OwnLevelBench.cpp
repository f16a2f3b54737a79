// A player's own level from a photo file: decoding memory for huge pictures, the time from the
// file's bytes to a level mesh, and the share link's length at each difficulty.
//
//   bench_own_level make DIR [--small]   the test photos (50 MP PNG and JPEG, a 12 MP JPEG)
//   bench_own_level decode FILE          one decode: size, time, peak resident memory
//   bench_own_level level FILE           file to level mesh at 200/400/800 triangles, link length
//                                        (faces found, the first square chosen, as the game does)
//   bench_own_level links RECIPE|FILE... the share links of the pictures as own levels (the
//                                        recipe's sources, or photo files) at 200/400/800
//                                        triangles: per picture, then median and largest, beside
//                                        the first link form's length for the same level
#include "bench/BenchCascade.hpp"
#include "bench/ProcessStats.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"
#include "polyize/EmojiFont.hpp"
#include "polyize/LevelBuilder.hpp"
#include "polyize/Recipe.hpp"
#include "tests/unit/engine/PictureFiles.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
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

// A photo's level as the game first makes it: faces found, the square where they are.
maker::LevelMesh photo_level(const maker::Image& picture, const maker::FaceCascade& cascade,
                             int triangles) {
  const std::vector<maker::Box> faces = maker::find_faces(picture, cascade);
  const maker::FrameOptions options{.crop = maker::important_square(picture, faces)};
  return maker::make_own_level(maker::frame_picture(picture, options), triangles, 1,
                               maker::framed_boxes(picture, options, faces));
}

void level(const std::string& path) {
  const maker::FaceCascade cascade = bench::build_face_cascade();
  for (const int triangles : maker::kOwnLevelTriangles) {
    std::vector<double> times;
    std::size_t link_chars = 0, made = 0;
    for (int run = 0; run < 3; ++run) {
      const auto start = Clock::now();
      const maker::LevelMesh mesh =
          photo_level(engine::decode_picture_file(path), cascade, triangles);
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

// The first form's length from the level's counts: 40 bits of header, 24 a point, three indices
// a triangle at the width the points need, three colour bytes; base64url without padding.
std::size_t first_form_chars(const maker::LevelMesh& mesh) {
  std::set<std::pair<float, float>> points;
  for (std::size_t v = 0; v < mesh.vertex_count(); ++v)
    points.insert({mesh.positions[v * 3], mesh.positions[v * 3 + 1]});
  const std::size_t width = std::max<std::size_t>(1, std::bit_width(points.size() - 1));
  const std::size_t bytes = (40 + points.size() * 24 + mesh.triangle_count() * 3 * width + 7) / 8 +
                            mesh.triangle_count() * 3;
  return (bytes * 4 + 2) / 3;
}

// The pictures to share: a recipe's sources (emoji and PNG files), or picture files.
std::vector<std::pair<std::string, maker::Image>> link_pictures(int count, char** paths) {
  std::vector<std::pair<std::string, maker::Image>> pictures;
  const std::string first = paths[0];
  if (first.ends_with(".recipe")) {
    const tools::EmojiFont font(tools::EmojiFont::default_path);
    const std::string base = std::filesystem::path(first).parent_path().string();
    for (const tools::RecipeLevel& level : tools::read_recipe(first))
      pictures.emplace_back(level.name, tools::load_source(level.source, base, font));
    return pictures;
  }
  for (int i = 0; i < count; ++i)
    pictures.emplace_back(std::filesystem::path(paths[i]).filename().string(),
                          engine::decode_picture_file(paths[i]));
  return pictures;
}

void links(int count, char** paths) {
  const auto pictures = link_pictures(count, paths);
  // A recipe's sources are cut-outs, framed whole; photo files go the game's way for photos.
  const bool photos = !std::string(paths[0]).ends_with(".recipe");
  const maker::FaceCascade cascade = bench::build_face_cascade();
  std::vector<std::vector<std::size_t>> lengths(3), before(3);
  for (const auto& [name, picture] : pictures) {
    std::printf("%-24s", name.c_str());
    const maker::Image framed = maker::frame_picture(picture, {});
    for (int d = 0; d < 3; ++d) {
      const int triangles = maker::kOwnLevelTriangles[d];
      const maker::LevelMesh mesh = photos ? photo_level(picture, cascade, triangles)
                                           : maker::make_own_level(framed, triangles);
      lengths[d].push_back(maker::encode_level_link(mesh).size());
      before[d].push_back(first_form_chars(mesh));
      std::printf("  %4d: %5zu (%5zu)", triangles, lengths[d].back(), before[d].back());
    }
    std::printf("\n");
  }
  for (int d = 0; d < 3; ++d) {
    std::sort(lengths[d].begin(), lengths[d].end());
    std::sort(before[d].begin(), before[d].end());
    std::printf(
        "%d triangles: median %zu characters, largest %zu (first form: median %zu, largest %zu)\n",
        maker::kOwnLevelTriangles[d], lengths[d][lengths[d].size() / 2], lengths[d].back(),
        before[d][before[d].size() / 2], before[d].back());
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
    else if (command == "links")
      links(argc - 2, argv + 2);
    else {
      std::fprintf(stderr,
                   "usage: bench_own_level make DIR [--small] | decode FILE | level FILE | "
                   "links RECIPE|FILE...\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_own_level: %s\n", e.what());
    return 1;
  }
  return 0;
}

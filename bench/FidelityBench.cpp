// How faithful a player's level is to the part of the photo it was made from, on real photos:
// today's evenly spread points beside the placement by error and importance, at each
// difficulty, each scored against the same crop.
//
//   bench_fidelity [--sheet PNG] PHOTO...
//
// One JSON line per photo, triangle count and placement; --sheet also writes a contact sheet
// at the middle difficulty, a photo a row: the photo with its first square | today's level (the
// centre square, evenly spread points, colours averaged in linear light) | the new level, as
// the player gets each.
#include "bench/BenchCascade.hpp"
#include "bench/Fidelity.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "maker/ColourMatch.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"
#include "maker/Polyizer.hpp"
#include "polyize/FlatRenderer.hpp"
#include "polyize/PngFile.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace shardsight;
using maker::Image;
using maker::PolyPicture;
using Clock = std::chrono::steady_clock;

// Pixels a side of the pictures compared and shown.
constexpr int kSide = 512;
// Opaque, so a rendering over it can be compared without any transparent pixels.
const maker::Rgba kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The framed crop at the compared size.
Image shrunk(const Image& framed) {
  // Takes the whole of `framed`, so nothing more is cut away; only the size changes, to match what
  // `render` draws.
  return maker::frame(framed, {0, 0, framed.width(), framed.height()}, kSide, 0);
}

// The flat picture drawn over grey where the framed crop lies at the compared size.
Image render(const PolyPicture& picture, const Image& framed) {
  // Corners go from the picture's own coordinates to pixels of the framed crop, then to the
  // compared size: with a crop 1024 wide the scale is 0.5, and a corner at 300 lands on 150. The
  // width sets the scale for both axes, which relies on the crop being square.
  const double scale = static_cast<double>(kSide) / framed.width();
  std::vector<tools::FlatTriangle> flat;
  for (const maker::PolyTriangle& t : picture.triangles) {
    tools::FlatTriangle f{};
    for (int k = 0; k < 3; ++k) {
      const maker::Vec2 p = picture.framing.to_source(t.p[k]);
      f.x[k] = static_cast<float>(p.x * scale);
      f.y[k] = static_cast<float>(p.y * scale);
    }
    // The triangles hold linear light, while the crop and the comparison work in sRGB.
    f.r = maker::linear_to_srgb(t.colour[0]);
    f.g = maker::linear_to_srgb(t.colour[1]);
    f.b = maker::linear_to_srgb(t.colour[2]);
    flat.push_back(f);
  }
  return tools::render_flat(flat, kSide, kSide, kGrey, 2);
}

// The whole photo fitted into a cell over grey, the square outlined in white on black.
Image photo_cell(const Image& picture, const maker::Square& square) {
  const Image fitted = maker::frame(picture, {0, 0, picture.width(), picture.height()}, kSide, 0);
  Image cell(kSide, kSide);
  // Centres the fitted photo: one of 512 by 384 gets left 0 and top 64, with grey bands above and
  // below.
  const int left = (kSide - fitted.width()) / 2, top = (kSide - fitted.height()) / 2;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int fx = x - left, fy = y - top;
      const bool on = fx >= 0 && fy >= 0 && fx < fitted.width() && fy < fitted.height();
      cell.at(x, y) = on ? fitted.at(fx, fy) : kGrey;
    }
  // From photo pixels to cell pixels; the offsets added below account for the grey bands.
  const double scale = static_cast<double>(fitted.width()) / picture.width();
  const int x0 = left + static_cast<int>(square.x * scale),
            y0 = top + static_cast<int>(square.y * scale);
  const int side = static_cast<int>(square.side * scale);
  // `i` runs along each side and `w` inwards from it, so the outer two pixels are white and the
  // inner two black, visible on light and dark photos alike. With x0 = 10 and a side of 100, the
  // right edge starts at x = 109.
  for (int i = 0; i < side; ++i)
    for (int w = 0; w < 4; ++w) {
      const maker::Rgba ink = w < 2 ? maker::Rgba{1, 1, 1, 1} : maker::Rgba{0, 0, 0, 1};
      const int in = w, points[4][2] = {{x0 + i, y0 + in},
                                        {x0 + i, y0 + side - 1 - in},
                                        {x0 + in, y0 + i},
                                        {x0 + side - 1 - in, y0 + i}};
      // Points outside the cell are skipped, so a square that touches the border is drawn in part.
      for (const auto& [px, py] : points)
        if (px >= 0 && py >= 0 && px < kSide && py < kSide) cell.at(px, py) = ink;
    }
  return cell;
}

// Copies without clipping: the cell must lie wholly inside the sheet.
void paste(Image& sheet, const Image& cell, int left, int top) {
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) sheet.at(left + x, top + y) = cell.at(x, y);
}

}  // namespace

// Each photo is searched for faces, framed once, then made and scored at every triangle count with
// both placements. Returns 2 when no photo is given and 1 when an exception ends the run; lines
// already printed stay valid, as each is flushed.
int main(int argc, char** argv) {
  std::string sheet_path;
  std::vector<std::string> photos;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sheet" && i + 1 < argc)
      sheet_path = argv[++i];
    else
      photos.push_back(arg);
  }
  if (photos.empty()) {
    std::fprintf(stderr, "usage: bench_fidelity [--sheet PNG] PHOTO...\n");
    return 2;
  }
  constexpr int kGap = 8;
  // Three columns with a gap on every side, 1568 pixels wide; two photos make it 2 × 520 + 8 =
  // 1048 high.
  Image sheet(3 * kSide + 4 * kGap, static_cast<int>(photos.size()) * (kSide + kGap) + kGap);
  // Painted white first, so the gaps between cells show as white lines.
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet.at(x, y) = {1, 1, 1, 1};
  try {
    const maker::FaceCascade cascade = bench::build_face_cascade();
    for (std::size_t row = 0; row < photos.size(); ++row) {
      const std::string& path = photos[row];
      const std::string name = std::filesystem::path(path).stem().string();
      const Image picture = engine::decode_picture_file(path);
      // The search is timed and reported on stderr, which leaves stdout to the JSON lines.
      const auto found_at = Clock::now();
      const std::vector<maker::Box> faces = maker::find_faces(picture, cascade);
      std::fprintf(stderr, "%s: %zu faces in %.3f s:", name.c_str(), faces.size(),
                   std::chrono::duration<double>(Clock::now() - found_at).count());
      for (const maker::Box& f : faces)
        std::fprintf(stderr, " (%.0f %.0f %.0f %.0f)", f.x0, f.y0, f.width(), f.height());
      std::fprintf(stderr, "\n");
      // The same options frame the picture and move the face boxes, so that the boxes match the
      // pixels of `framed`.
      const maker::FrameOptions options{.crop = maker::important_square(picture, faces)};
      const Image framed = maker::frame_picture(picture, options);
      const std::vector<maker::Box> framed_faces = maker::framed_boxes(picture, options, faces);
      // Shared by every count and placement of this photo, so their scores can be compared with
      // one another.
      const Image crop = shrunk(framed);
      // The first row starts at 8, the second at 528.
      const int top = kGap + static_cast<int>(row) * (kSide + kGap);
      for (const int triangles : maker::kOwnLevelTriangles) {
        struct Placement {
          const char* name;
          std::function<PolyPicture()> make;
        };
        // Both placements start from the same framed crop, so a difference in score comes from how
        // the triangles are made. The lambdas hold references to this turn's variables and are
        // called only within it.
        const Placement placements[] = {
            {"even", [&] { return maker::polyize(framed, {.triangles = triangles}); }},
            {"error",
             [&] { return maker::own_level_picture(framed, triangles, 1, framed_faces); }}};
        for (const Placement& placement : placements) {
          // Times the making alone; drawing and scoring come after the clock is read.
          const auto start = Clock::now();
          const PolyPicture made = placement.make();
          const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
          const Image drawn = render(made, framed);
          const bench::Fidelity f = bench::compare(crop, drawn);
          // Lifting works on a copy, so the scores describe the picture before it. The name is
          // tested first, so an "even" picture is never lifted and its outline luminance is that
          // of `made`.
          PolyPicture lifted = made;
          const bool lifts =
              placement.name == std::string("error") && maker::lift_if_dark(lifted, framed);
          // `triangles` is the number asked for and `made` the number obtained, so a shortfall
          // shows in the line.
          nlohmann::json line = {{"lifted", lifts},
                                 {"outline_luminance", maker::outline_luminance(lifted)},
                                 {"mode", "fidelity"},
                                 {"photo", name},
                                 {"triangles", triangles},
                                 {"placement", placement.name},
                                 {"made", made.triangles.size()},
                                 {"seconds", seconds},
                                 {"ssim", f.ssim},
                                 {"psnr", f.psnr},
                                 {"delta_e", f.delta_e},
                                 {"saturation", f.saturation},
                                 {"contrast", f.contrast}};
          std::printf("%s\n", line.dump().c_str());
          std::fflush(stdout);
          // The third column, at 8 + 2 × 520 = 1048, shows the lifted picture when lifting took
          // place, though the scores belong to the unlifted one. Otherwise the drawing already
          // made is reused.
          if (triangles == maker::kOwnLevelTriangles[1] && lifts)
            paste(sheet, render(lifted, framed), kGap + 2 * (kSide + kGap), top);
          else if (triangles == maker::kOwnLevelTriangles[1] &&
                   placement.name != std::string("even"))
            paste(sheet, drawn, kGap + 2 * (kSide + kGap), top);
        }
      }
      // With default options the faces play no part in the framing, so this crop can differ from
      // the one scored above.
      const Image centred = maker::frame_picture(picture, {});
      paste(sheet,
            photo_cell(picture,
                       maker::fitted_square(picture.width(), picture.height(), *options.crop)),
            kGap, top);
      // Drawn against `centred`, the crop these triangles were made from, since `render` takes its
      // scale from that picture.
      paste(sheet,
            render(maker::polyize(centred, {.triangles = maker::kOwnLevelTriangles[1]}), centred),
            kGap + kSide + kGap, top);
    }
    // Written once all rows are filled; an exception on any photo skips it.
    if (!sheet_path.empty()) tools::save_png(sheet, sheet_path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_fidelity: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Making a player's level: polyize, lay out, then snap to the link's grid and colour bytes.
#include "maker/OwnLevel.hpp"

#include "maker/ColourMatch.hpp"
#include "maker/ErrorPolyizer.hpp"
#include "maker/LevelLink.hpp"

#include <utility>

namespace shardsight::maker {
namespace {

// Points that share a grid step become one point, so a sliver may flatten or turn over: flat
// ones go (they would show nothing), turned ones are wound back.
LevelMesh snap_to_link(const LevelMesh& mesh) {
  LevelMesh snapped;
  for (std::size_t t = 0; t < mesh.triangle_count(); ++t) {
    int step[3][2];
    for (int k = 0; k < 3; ++k)
      for (int axis = 0; axis < 2; ++axis)
        step[k][axis] = link_step(mesh.positions[(t * 3 + k) * 3 + axis]);
    const long long area =
        static_cast<long long>(step[1][0] - step[0][0]) * (step[2][1] - step[0][1]) -
        static_cast<long long>(step[1][1] - step[0][1]) * (step[2][0] - step[0][0]);
    if (area == 0) continue;
    int order[3] = {0, 1, 2};
    if (area < 0) std::swap(order[1], order[2]);
    const float* colour = &mesh.colours[t * 3 * 4];
    for (const int k : order) {
      snapped.positions.insert(snapped.positions.end(),
                               {link_coordinate(step[k][0]), link_coordinate(step[k][1]), 0.0f});
      snapped.normals.insert(snapped.normals.end(), {0.0f, 0.0f, 1.0f});
      snapped.colours.insert(snapped.colours.end(),
                             {link_colour(link_srgb(colour[0])), link_colour(link_srgb(colour[1])),
                              link_colour(link_srgb(colour[2])), 1.0f});
    }
  }
  return snapped;
}

}  // namespace

PolyPicture own_level_picture(const Image& framed, int triangles, std::uint32_t seed,
                              std::span<const Box> faces) {
  // The polyizer's own reading of "something there": a pixel at least a quarter opaque.
  if (alpha_box(framed, 0.25f).width() == 0) throw MakerError("there is nothing in this picture");
  PolyPicture picture =
      polyize_by_error(framed, {.triangles = triangles,
                                .seed = seed,
                                .faces = std::vector<Box>(faces.begin(), faces.end())});
  match_colour(picture, pixel_stats(framed));
  return picture;
}

bool lift_if_dark(PolyPicture& picture, const Image& framed) {
  if (pixel_stats(framed).lightness >= kDarkLightness) return false;
  return lift_dark_outline(picture);
}

LevelMesh make_own_level(const Image& framed, int triangles, std::uint32_t seed,
                         std::span<const Box> faces) {
  PolyPicture picture = own_level_picture(framed, triangles, seed, faces);
  lift_if_dark(picture, framed);
  if (picture.triangles.empty()) throw MakerError("there is nothing in this picture");
  LevelMesh mesh = snap_to_link(to_level_mesh(picture));
  if (mesh.triangle_count() == 0) throw MakerError("there is nothing in this picture");
  if (mesh.triangle_count() > kMaxLinkTriangles)
    throw MakerError("this picture makes too many triangles for a level");
  return in_link_form(mesh);
}

}  // namespace shardsight::maker

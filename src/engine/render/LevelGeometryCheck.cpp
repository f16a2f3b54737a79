// What a level's mesh must be to make a picture.
#include "engine/render/LevelGeometryCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

// Tests a mesh in two passes and throws a runtime_error at the first fault, so a normal return
// means that every test passed. The first pass takes each vertex on its own, in the mesh's and in
// scaled coordinates; the second sums the triangles' areas and bounds in the xy plane. The order
// matters: the sums rely on finite, bounded coordinates, and the last division on the area test
// before it.
[[noreturn]] void fail(const std::string& why) {
  throw std::runtime_error(why);
}

template <class V>
bool finite(const V& v) {
  for (int i = 0; i < V::length(); ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// Six significant digits at most: 1234567 comes out as 1.23457e+06.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string point(glm::dvec3 p) {
  return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

}  // namespace

void check_level_geometry(const Mesh& mesh, Vec3 scale) {
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const std::string vertex = "vertex " + std::to_string(v);
    if (!finite(mesh.positions[v])) fail(vertex + " has a position that is not a finite number");
    // A shorter or empty normal array passes; only the entries present are tested, and colours
    // likewise.
    if (v < mesh.normals.size() && !finite(mesh.normals[v])) {
      fail(vertex + " has a normal that is not a finite number");
    }
    if (v < mesh.colors.size() && !finite(mesh.colors[v])) {
      fail(vertex + " has a colour that is not a finite number");
    }
    const glm::dvec3 p{mesh.positions[v]};
    const glm::dvec3 shown = p * glm::dvec3{scale};
    for (int axis = 0; axis < 3; ++axis) {
      // Both places count, since a scale below 1 could bring a far vertex back within the limit.
      if (std::abs(p[axis]) > kLevelCoordinateLimit ||
          std::abs(shown[axis]) > kLevelCoordinateLimit) {
        fail(vertex + " lies at " + point(std::abs(p[axis]) > kLevelCoordinateLimit ? p : shown) +
             "; a level's vertices lie within " + std::to_string(int(kLevelCoordinateLimit)) +
             " units of the origin");
      }
    }
  }
  if (mesh.triangle_count() == 0) fail("has no triangles: a level is a picture made of them");

  // Twice the area as seen along z, and the extent, at the level's scale.
  double area = 0.0;
  // Only vertices that triangles use widen these bounds, so a stray vertex does not enlarge the
  // picture.
  glm::dvec2 low{INFINITY}, high{-INFINITY};
  const glm::dvec2 s{scale.x, scale.y};
  for (const auto& indices : mesh.submeshes) {
    // Leftover indices are ignored: seven make two triangles.
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
      const glm::dvec2 a = glm::dvec2(mesh.positions.at(indices[k])) * s;
      const glm::dvec2 b = glm::dvec2(mesh.positions.at(indices[k + 1])) * s;
      const glm::dvec2 c = glm::dvec2(mesh.positions.at(indices[k + 2])) * s;
      // The absolute value keeps opposite windings from cancelling out, and overlaps count again.
      area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      low = glm::min(low, glm::min(a, glm::min(b, c)));
      high = glm::max(high, glm::max(a, glm::max(b, c)));
    }
  }
  const glm::dvec2 size = high - low;
  const double extent = std::max(size.x, size.y);
  // A millionth of the square around it: nothing a player could see.
  if (!(extent > 0.0) || area * 0.5 <= 1e-6 * extent * extent) {
    fail(
        "has no area as the player sees it: its vertices lie on one point or one line, or its "
        "triangles are edge-on to the view");
  }
  if (extent < kLevelSizeMinimum) {
    fail("is " + number(extent) + " units across; a level's picture is at least " +
         number(kLevelSizeMinimum) + " units across");
  }
  // Neither side is zero here, as a flat picture has no area. One triangle (0,0), (2,0), (0,2)
  // gives 2 / 4 = 0.5.
  const double cover = area * 0.5 / (size.x * size.y);
  if (cover > kLevelCoverLimit) {
    fail("has triangles that cover its picture " + number(cover) +
         " times over; a level's may cover it " + number(kLevelCoverLimit) + " times at most");
  }
}

}  // namespace shardsight::engine
